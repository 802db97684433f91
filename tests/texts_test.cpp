/*
 * Checks each stored text in both encodings against its Korean, written out again here as UTF-8.
 * One table of cases feeds three parameterized tests: the Korean converted to EUC-KR must give the
 * stored bytes, those bytes converted back must give the stored UTF-8, and the text the build
 * selects must be the one of its encoding. Where no converter can be opened, the two conversion
 * tests skip.
 */
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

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
                      TextCase{TEXT(key_closes_window), "아무 키나 누르면 창이 닫힙니다.\n", 32}),
    [](const auto& info) { return std::string(info.param.name); });

#undef TEXT

}  // namespace
