#include "console/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace console {
namespace {

// Beyond these decimal exponents every non-zero number overflows or
// underflows a double.
constexpr std::int64_t overflow_exponent = 310;
constexpr std::int64_t underflow_exponent = -325;

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> exact_powers_of_ten = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

}  // namespace

// A mantissa and a power of ten that are both exact doubles give the
// correctly rounded result in a single multiplication or division.
bool DecimalNumber::exact_by_one_operation(std::int64_t exponent, double& value) const {
  if (dropped_non_zero_ || count_ > exact_mantissa_digits) {
    return false;
  }
  const std::int64_t scale = exponent - static_cast<std::int64_t>(count_);
  const auto powers = static_cast<std::int64_t>(exact_powers_of_ten.size());
  if (scale <= -powers || scale >= powers) {
    return false;
  }
  const auto m = static_cast<double>(mantissa_);
  value = scale >= 0 ? m * exact_powers_of_ten[scale] : m / exact_powers_of_ten[-scale];
  return true;
}

double DecimalNumber::to_double(bool negative) const {
  const double sign = negative ? -1.0 : 1.0;
  const std::int64_t exponent = point_ + (exponent_negative_ ? -exponent_ : exponent_);
  if (count_ == 0 || exponent < underflow_exponent) {
    return sign * 0.0;
  }
  if (exponent > overflow_exponent) {
    return sign * std::numeric_limits<double>::infinity();
  }
  double value = 0.0;
  if (!exact_by_one_operation(exponent, value)) {
    value = nearest_by_conversion(exponent);
  }
  return sign * value;
}

// Writes the number out as "0.<digits>[1]e<exponent>", where the marker digit
// stands for what was cut, and lets the library round it.
double DecimalNumber::nearest_by_conversion(std::int64_t exponent) const {
  std::array<char, kept_digits + 32> text;
  char* out = text.data();
  *out++ = '0';
  *out++ = '.';
  // The mantissa's first digit is not zero, so it prints as all its digits.
  out = std::to_chars(out, text.data() + text.size(), mantissa_).ptr;
  if (count_ > exact_mantissa_digits) {
    out = std::copy(digits_.data() + exact_mantissa_digits, digits_.data() + count_, out);
  }
  if (dropped_non_zero_) {
    *out++ = '1';
  }
  *out++ = 'e';
  out = std::to_chars(out, text.data() + text.size(), exponent).ptr;
  double value = 0.0;
  const auto result = std::from_chars(text.data(), out, value);
  if (result.ec == std::errc::result_out_of_range) {
    value = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace console
