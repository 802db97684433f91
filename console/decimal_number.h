#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// The digits of a decimal number as they are read, kept to a bounded count
// that still decides the nearest double.
class DecimalNumber {
 public:
  // Each takes a run of the digits '0' to '9'.
  void add_integer_digits(std::string_view digits);
  void add_fraction_digits(std::string_view digits);
  void add_exponent_digits(std::string_view digits);
  void make_exponent_negative() { exponent_negative_ = true; }

  bool has_digits() const { return seen_digit_; }
  // The nearest double, ties to even; infinity or zero of the sign when the
  // magnitude is beyond the range of a double.
  double to_double(bool negative) const;

 private:
  // Every double and every midpoint between two neighbours has at most 767
  // significant digits. Cutting after 800 and marking any non-zero digit cut
  // off therefore never moves the number across one of them.
  static constexpr std::size_t kept_digits = 800;
  // Far beyond any double's exponent and far from overflowing the sums.
  static constexpr std::int64_t exponent_limit = 1'000'000'000'000;

  // Short numbers, the usual kind, are also gathered as an integer.
  static constexpr std::size_t exact_mantissa_digits = 15;

  void keep(int digit) {
    if (count_ < exact_mantissa_digits) {
      mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(digit);
    }
    if (count_ < kept_digits) {
      digits_[count_++] = static_cast<char>('0' + digit);
    } else if (digit != 0) {
      dropped_non_zero_ = true;
    }
  }
  bool exact_by_one_operation(std::int64_t exponent, double& value) const;
  double nearest_by_conversion(std::int64_t exponent) const;

  // Only the first count_ digits are ever read.
  std::array<char, kept_digits> digits_;
  std::size_t count_ = 0;
  std::uint64_t mantissa_ = 0;
  bool dropped_non_zero_ = false;
  bool seen_digit_ = false;
  // The number is 0.digits times ten to the power point_ + exponent.
  std::int64_t point_ = 0;
  std::int64_t exponent_ = 0;
  bool exponent_negative_ = false;
};

}  // namespace console
