#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace console {

// Every integer of this many decimal digits is an exact double.
inline constexpr std::size_t exact_mantissa_digits = 15;

// A number 0.d1d2... times ten to a power beyond these overflows or
// underflows a double.
inline constexpr std::int64_t overflow_exponent = 310;
inline constexpr std::int64_t underflow_exponent = -325;

// The powers of ten that a double holds exactly.
inline constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
inline constexpr auto largest_exact_power =
    static_cast<std::int64_t>(exact_powers_of_ten.size()) - 1;

// A scale's factor and divisor, by scale from -largest_exact_power - 1 to
// largest_exact_power + 1: one of them is 1 and the other an exact power of
// ten, or infinity at either end, which takes any mantissa beyond the range
// of doubles to infinity or zero.
struct ScaleFactors {
  double factor;
  double divisor;
};
inline constexpr std::array<ScaleFactors, 2 * largest_exact_power + 3> scale_factors = [] {
  std::array<ScaleFactors, 2 * largest_exact_power + 3> factors{};
  for (std::int64_t scale = 0; scale <= largest_exact_power + 1; ++scale) {
    const double power = scale <= largest_exact_power
                             ? exact_powers_of_ten[static_cast<std::size_t>(scale)]
                             : std::numeric_limits<double>::infinity();
    factors[largest_exact_power + 1 + scale] = {power, 1.0};
    factors[largest_exact_power + 1 - scale] = {1.0, power};
  }
  return factors;
}();

// The nearest double to `mantissa` times ten to the power `scale`, for a
// mantissa of at most exact_mantissa_digits digits, where it is quick to
// find: zero, beyond the range of doubles, or the result of one exact
// multiplication or division, which rounds correctly. False where it takes
// the full conversion; `value` is then of no use. It takes no branch: the
// mix of scales in an input is hard to predict.
inline bool quick_double(std::uint64_t mantissa, std::int64_t scale, double& value) {
  const bool zero = mantissa == 0;
  const bool overflows = scale + 1 > overflow_exponent;
  const bool underflows =
      scale + static_cast<std::int64_t>(exact_mantissa_digits) < underflow_exponent;
  const bool exact = scale >= -largest_exact_power && scale <= largest_exact_power;
  const ScaleFactors& factors = scale_factors[static_cast<std::size_t>(
      std::clamp(scale, -largest_exact_power - 1, largest_exact_power + 1) + largest_exact_power +
      1)];
  const double scaled = static_cast<double>(mantissa) * factors.factor / factors.divisor;
  // Zero times infinity is not a number; a mantissa of zero gives zero.
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(scaled) &
                                (std::uint64_t{0} - static_cast<std::uint64_t>(!zero)));
  // Or rather than ||, which would branch on each.
  return (static_cast<unsigned>(zero) | static_cast<unsigned>(overflows) |
          static_cast<unsigned>(underflows) | static_cast<unsigned>(exact)) != 0;
}

// The digits of a decimal number as they are read, kept to a bounded count
// that still decides the nearest double.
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
  // Far beyond any double's exponent and far from overflowing the sums.
  static constexpr std::int64_t exponent_limit = 1'000'000'000'000;

  // The first digits, all a short number has, go into mantissa_ only;
  // digits_ holds those after them.
  void keep(int digit) {
    if (count_ < exact_mantissa_digits) {
      mantissa_ = mantissa_ * 10 + static_cast<std::uint64_t>(digit);
      ++count_;
    } else if (count_ < kept_digits) {
      digits_[count_++] = static_cast<char>('0' + digit);
    } else if (digit != 0) {
      dropped_non_zero_ = true;
    }
  }
  double nearest_by_conversion(std::int64_t exponent) const;

  // Digits exact_mantissa_digits to count_ - 1; the rest is never read.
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
