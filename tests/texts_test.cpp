#include "console/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

// The Korean as the texts are written, in UTF-8, encoded by the C
// library's converter rather than by hand.
std::string encode_euc_kr(const std::string& utf8) {
  iconv_t converter = ::iconv_open("EUC-KR", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    ADD_FAILURE() << "no UTF-8 to EUC-KR converter";
    return {};
  }
  std::string in = utf8;
  std::string out(in.size() * 2, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const std::size_t result = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  ::iconv_close(converter);
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8;
  out.resize(out.size() - out_left);
  return out;
}

struct TextCase {
  const char* name;
  std::string_view stored;
  std::string korean;
  std::size_t byte_count;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class StoredText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredText, IsTheEucKrEncodingOfItsKorean) {
  const TextCase& text = GetParam();
  EXPECT_EQ(text.stored, encode_euc_kr(text.korean));
  EXPECT_EQ(text.stored.size(), text.byte_count);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(TextCase{"code_prompt", texts::code_prompt, "대륙코드를 입력하시오> ", 23},
                      TextCase{"name_prompt", texts::name_prompt, "대륙이름을 입력하시오> ", 23},
                      TextCase{"amount_prompt", texts::amount_prompt, "강수량을 입력하시오> ", 21},
                      TextCase{"no_such_continent", texts::no_such_continent,
                               "그런 대륙은 존재하지 않습니다. \n", 32},
                      TextCase{"bad_value", texts::bad_value, "값을 잘못 입력하셨습니다. \n", 27},
                      TextCase{"population_total", texts::population_total, "총 인구수=%8.2f \n",
                               17},
                      TextCase{"rainfall_total", texts::rainfall_total, "총 강수량=%8.2f \n", 17},
                      TextCase{"country_found", texts::country_found, "국가=%s\n", 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
