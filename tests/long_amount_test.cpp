// Amounts of many digits: the parts their scan gives at the limits of its
// grammar and its 64 bytes, and where their leading digits settle the
// nearest double, against strtod.

#include "items/long_amount.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct LongForm {
  std::string item;
  bool taken;
  std::uint64_t digits;
  std::int32_t exponent;
  bool truncated;
};

class LongForms : public ::testing::TestWithParam<LongForm> {};

// The item with the bytes after it that a scan may read.
std::string readable(const std::string& item) {
  return item + std::string(items::long_scan_past, ' ');
}

TEST_P(LongForms, ScanGivesTheFirstDigitsAndWhetherAnyCutIsNotZero) {
  const LongForm& form = GetParam();
  items::LongAmount amount{};
  ASSERT_EQ(items::scan_long_amount(readable(form.item).data(), form.item.size(), amount),
            form.taken)
      << form.item;
  if (form.taken) {
    EXPECT_EQ(amount.digits, form.digits) << form.item;
    EXPECT_EQ(amount.exponent, form.exponent) << form.item;
    EXPECT_EQ(amount.truncated, form.truncated) << form.item;
    EXPECT_EQ(amount.negative, form.item.front() == '-') << form.item;
  }
}

const std::string sixty_four = "0." + std::string(44, '0') + "638581815088984238";

INSTANTIATE_TEST_SUITE_P(
    Forms, LongForms,
    ::testing::Values(LongForm{"1234567890123456789", true, 1234567890123456789, 0, false},
                      LongForm{"12345678901234567890", true, 1234567890123456789, 1, false},
                      LongForm{"12345678901234567891", true, 1234567890123456789, 1, true},
                      LongForm{"-1534.70000000000015916", true, 1534700000000000159, -15, true},
                      LongForm{"000000000000000001534.7", true, 15347, -1, false},
                      LongForm{".000000000000000000001e-0001", true, 1, -22, false},
                      LongForm{"1234567.1234567890123E+12", true, 1234567123456789012, 0, true},
                      // Every byte of the 64 the scan takes, its last digit kept.
                      LongForm{sixty_four, true, 638581815088984238, -62, false},
                      LongForm{sixty_four + "1", false, 0, 0, false},
                      LongForm{"-000000000000000.00000", true, 0, 0, false},
                      // No whole amount: left to the general read.
                      LongForm{"1534.70000000000000001e", false, 0, 0, false},
                      LongForm{"1534.70000000000000001e+", false, 0, 0, false},
                      LongForm{"1534.70000000000000001e12345", false, 0, 0, false},
                      LongForm{"1534..70000000000000001", false, 0, 0, false},
                      LongForm{"1534.7000000000000000x1", false, 0, 0, false},
                      LongForm{"+-1534.7000000000000001", false, 0, 0, false}));

// Where the leading digits settle an amount, it is strtod's double; where
// it lies within a hair's breadth of the point halfway between two
// doubles, they leave it in doubt.
TEST(LongAmounts, LeadingDigitsSettleTheNearestDoubleOrLeaveItInDoubt) {
  for (const auto& [item, settled] :
       {std::pair<std::string, bool>{"1534.70000000000000000001", true},
        {"-675.899999999999999999999999", true},
        {"1234567890123456789012345678901234567890", true},
        {"0.1234567890123456789012345678901234567e-40", true},
        {"9007199254740993.0000000", true},
        {"9007199254740995.0000000", true},
        {"4503599627370497.5000000", true},
        {"1534.70000000000015916", false},
        {"1534.700000000000159161572810262441635", false},
        {"1" + std::string(20, '0') + "e-110", false}}) {
    items::LongAmount amount{};
    ASSERT_TRUE(items::scan_long_amount(readable(item).data(), item.size(), amount)) << item;
    double value = 0.0;
    ASSERT_EQ(items::nearest_double(amount, value), settled) << item;
    if (settled) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
                std::bit_cast<std::uint64_t>(std::strtod(item.c_str(), nullptr)))
          << item;
    }
  }
}

}  // namespace
