#include "texts/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/text_encoding.h"

namespace {

// Why a conversion test is skipped where the C library has no converter.
constexpr const char* no_converter =
    "the C library has no converter between EUC-KR and UTF-8 here; a program linked statically "
    "for another processor cannot load glibc's conversion modules";

// Converts with the C library's converter rather than by hand; nothing
// where it has none.
std::optional<std::string> convert(const char* to, const char* from, std::string_view text) {
  iconv_t converter = ::iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return std::nullopt;
  }
  std::string in(text);
  // Two bytes out for each byte in are enough both ways: a two-byte EUC-KR character becomes three
  // bytes of UTF-8, and the other way the text shrinks.
  std::string out(in.size() * 2, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const std::size_t result = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  ::iconv_close(converter);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << text;
  // iconv lowers out_left by what it wrote: 23 bytes in give 46 of room, and a 33-byte result
  // leaves 13 to cut off.
  out.resize(out.size() - out_left);
  return out;
}

struct TextCase {
  const char* name;
  std::string_view euc_kr;   // as stored for the console
  std::string_view utf8;     // as stored for UTF-8 terminals
  std::string_view written;  // what this build writes
  std::string korean;
  std::size_t euc_kr_bytes;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class StoredText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredText, IsTheEucKrEncodingOfItsKorean) {
  const TextCase& text = GetParam();
  // Compared before the conversion, so the length is checked even where the rest is skipped.
  EXPECT_EQ(text.euc_kr.size(), text.euc_kr_bytes);
  const std::optional<std::string> converted = convert("EUC-KR", "UTF-8", text.korean);
  if (!converted) {
    GTEST_SKIP() << no_converter;
  }
  EXPECT_EQ(text.euc_kr, *converted);
}

TEST_P(StoredText, HasTheSameWordsInUtf8) {
  const std::optional<std::string> converted = convert("UTF-8", "EUC-KR", GetParam().euc_kr);
  if (!converted) {
    GTEST_SKIP() << no_converter;
  }
  EXPECT_EQ(GetParam().utf8, *converted);
}

TEST_P(StoredText, IsWrittenInTheEncodingOfTheBuild) {
#ifdef TEXT_ENCODING_UTF8
  EXPECT_EQ(GetParam().written, GetParam().utf8);
#else
  EXPECT_EQ(GetParam().written, GetParam().euc_kr);
#endif
}

// Fills the first four members of TextCase, in their order, from one name, so a case's label and
// its texts cannot disagree.
#define TEXT(name) #name, texts::euc_kr::name, texts::utf8::name, texts::name

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(TextCase{TEXT(code_prompt), "대륙코드를 입력하시오> ", 23},
                      TextCase{TEXT(name_prompt), "대륙이름을 입력하시오> ", 23},
                      TextCase{TEXT(amount_prompt), "강수량을 입력하시오> ", 21},
                      TextCase{TEXT(no_such_continent), "그런 대륙은 존재하지 않습니다. \n", 32},
                      TextCase{TEXT(bad_value), "값을 잘못 입력하셨습니다. \n", 27},
                      TextCase{TEXT(population_total), "총 인구수=%8.2f \n", 17},
                      TextCase{TEXT(rainfall_total), "총 강수량=%8.2f \n", 17},
                      TextCase{TEXT(country_found), "국가=%s\n", 8},
                      TextCase{TEXT(key_closes_window), "아무 키나 누르면 창이 닫힙니다.\n", 32},
                      TextCase{TEXT(help_usage), "사용법: ", 8},
                      TextCase{TEXT(help_operand), " [파일]\n", 8},
                      TextCase{TEXT(popsum_about),
                               "대륙 코드를 묻고 그 대륙에 속한 나라들의 인구를 더한 합계를 "
                               "씁니다.\n코드가 음수인 동안 다시 묻습니다.\n",
                               102},
                      TextCase{TEXT(rainsum_about),
                               "대륙 이름을 묻고 그 대륙에 속한 나라들의 강수량을 더한 합계를 "
                               "씁니다.\n$로 시작하는 낱말의 차례가 끝날 때까지 되풀이합니다.\n",
                               123},
                      TextCase{TEXT(rainfind_about),
                               "대륙 이름과 강수량을 묻고 그 대륙에서 강수량이 그 양 이상인 "
                               "나라를 씁니다.\n$로 시작하는 낱말의 차례가 끝날 때까지 "
                               "되풀이합니다.\n",
                               128},
                      TextCase{TEXT(help_options),
                               "파일을 주면 키보드 대신 그 파일을 읽습니다. -는 표준 "
                               "입력입니다.\n  --help     이 도움말을 쓰고 끝냅니다.\n  "
                               "--version  버전을 쓰고 끝냅니다.\n",
                               140},
                      TextCase{TEXT(help_slash), "  /?         --help와 같습니다.\n", 32}),
    [](const auto& info) { return std::string(info.param.name); });

#undef TEXT

// The help's English half is written as it is stored, in either encoding.
TEST(HelpText, EnglishHalfIsAscii) {
  for (const std::string_view text :
       {texts::english::help_usage, texts::english::help_operand, texts::english::popsum_about,
        texts::english::rainsum_about, texts::english::rainfind_about, texts::english::help_options,
        texts::english::help_slash}) {
    for (const char c : text) {
      EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << text;
    }
  }
}

// Every line of the help fits a terminal of 80 columns, where a Korean
// letter takes two.
TEST(HelpText, FitsEightyColumns) {
  for (const auto& help : {texts::popsum_help, texts::rainsum_help, texts::rainfind_help}) {
    std::string whole;
    for (const std::string_view piece : help) {
      whole += piece;
    }
    std::size_t columns = 0;
    for (std::size_t at = 0; at < whole.size(); ++at) {
      const auto byte = static_cast<unsigned char>(whole[at]);
      if (whole[at] == '\n') {
        EXPECT_LE(columns, 80U) << whole;
        columns = 0;
      } else if (byte < 0x80) {
        ++columns;
      } else if (console::character_size(whole[at], console::text_encoding) > 1) {
        columns += 2;  // a Korean letter, whose other bytes follow
        at += console::character_size(whole[at], console::text_encoding) - 1;
      }
    }
  }
}

}  // namespace
