#include "console/prepared_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "console/texts.h"

namespace {

std::string printf_8_2(double value) {
  std::array<char, 400> text{};
  const int length = std::snprintf(text.data(), text.size(), "%8.2f", value);
  return {text.data(), static_cast<std::size_t>(length)};
}

// The C library's "%8.2f" is the reference, rounding and widening included.
TEST(FixedPoint, WritesWhatPrintfWrites) {
  for (const double value :
       {0.0, -0.0, 148.0, 6.7, 3125.4, 0.005, 0.015, 2.675, 1e-300, 99999.995, 12345678.9, -1234.5,
        1e22, 1.7976931348623157e308, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(console::fixed_point_8_2(value).view(), printf_8_2(value)) << value;
  }
}

TEST(FixedPoint, FillsThePatternField) {
  EXPECT_EQ(console::fill_fixed_point("=%8.2f \n", 3125.4).view(), "= 3125.40 \n");
}

TEST(AnswerTable, GivesTheMessageForMinusOneAndZeroOutsideTheCodes) {
  const std::array<double, 2> totals = {1.5, 2.25};
  const auto answers = console::total_answers(totals, "t=%8.2f\n", "none\n", "> ");
  EXPECT_EQ(answers.alone(-1).view(), "none\nt=    0.00\n");
  EXPECT_EQ(answers.alone(0).view(), "t=    1.50\n");
  EXPECT_EQ(answers.then_prompt(1).view(), "t=    2.25\n> ");
  for (const std::int32_t other : {2, -2, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(answers.then_prompt(other).view(), "t=    0.00\n> ") << other;
  }
}

}  // namespace
