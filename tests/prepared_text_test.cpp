#include "console/prepared_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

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
    EXPECT_EQ(console::fill_fixed_point(console::fixed_point_field, value).view(),
              printf_8_2(value))
        << value;
  }
}

// The prepared answers are sized for the widest number there is.
TEST(FixedPoint, NoFiniteNumberIsWiderThanTheWidest) {
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(console::fill_fixed_point(console::fixed_point_field, -largest).size(),
            console::widest_fixed_point);
  EXPECT_EQ(printf_8_2(-largest).size(), console::widest_fixed_point);
}

TEST(FixedPoint, FillsThePatternField) {
  EXPECT_EQ(console::fill_fixed_point("=%8.2f \n", 3125.4).view(), "= 3125.40 \n");
}

// A text that would not fit is never cut: the program stops and says why.
TEST(PreparedTextDeathTest, StopsRatherThanCutAText) {
  const std::string longest(console::PreparedText::capacity, 'x');
  EXPECT_EQ(console::PreparedText::joined({longest}).size(), longest.size());
  EXPECT_DEATH(console::PreparedText::joined({longest, "y"}), "longer than PreparedText::capacity");
}

}  // namespace
