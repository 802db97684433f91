#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "items/decimal_amount.h"

namespace items {

// The digits of a decimal number as the general read takes them, byte by
// byte and of any length, kept to a bounded count that still decides the
// nearest double: as a DecimalAmount for the converter while they fit one,
// and written out for the library's conversion otherwise. Its exponent is
// an amount's: that of its digits kept as one integer, the point's place
// and the exponent written, less the count of digits kept.
class DecimalNumber {
 public:
  void add_integer_digit(int digit) {
    seen_digit_ = true;
    if (count_ == 0 && digit == 0) {
      return;  // a leading zero changes nothing
    }
    keep(digit);
    point_ = std::min(point_ + 1, exponent_limit);
  }

  void add_fraction_digit(int digit) {
    seen_digit_ = true;
    if (count_ == 0 && digit == 0) {
      point_ = std::max(point_ - 1, -exponent_limit);
      return;
    }
    keep(digit);
  }

  void add_exponent_digit(int digit) {
    exponent_ = std::min(exponent_ * 10 + digit, exponent_limit);
  }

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
  static_assert(kept_digits > most_digits, "a number with digits cut off is never an amount");
  // Far beyond any double's exponent and far from overflowing the sums.
  static constexpr std::int64_t exponent_limit = 1'000'000'000'000;
  // An amount's exponent, beyond which it is out of a double's range all
  // the same.
  static constexpr std::int64_t amount_exponent_limit = 1'000'000'000;
  static_assert(amount_exponent_limit <= std::numeric_limits<std::int32_t>::max() &&
                amount_exponent_limit > highest_finite_exponent &&
                -amount_exponent_limit < lowest_nonzero_exponent);

  // The first digits, all a short number has, go into mantissa_ only;
  // digits_ holds those after them.
  void keep(int digit) {
    if (count_ < most_digits) {
      mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(digit);
      ++count_;
    } else if (count_ < kept_digits) {
      digits_[count_++] = static_cast<char>('0' + digit);
    } else if (digit != 0) {
      dropped_non_zero_ = true;
    }
  }
  double nearest_by_conversion(std::int64_t exponent) const;

  // Digits most_digits to count_ - 1; the rest is never read.
  std::array<char, kept_digits> digits_;
  std::size_t count_ = 0;
  std::uint64_t mantissa_ = 0;
  bool dropped_non_zero_ = false;
  bool seen_digit_ = false;
  // The point's place, counted in digits after the first digit kept: the
  // integer digits, less the zeros that lead a fraction.
  std::int64_t point_ = 0;
  std::int64_t exponent_ = 0;
  bool exponent_negative_ = false;
};

}  // namespace items
