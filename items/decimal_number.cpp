#include "items/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace console {

// The digits are written out as "<digits>e<exponent>" and the library
// rounds them, as the general read does for long numbers.
double converted_magnitude(std::int64_t digits, std::int32_t exponent) {
  // At most most_digits digits, then "e" and a sign and ten digits.
  std::array<char, 32> text;
  char* out = std::to_chars(text.data(), text.data() + 16, digits).ptr;
  *out++ = 'e';
  out = std::to_chars(out, text.data() + text.size(), exponent).ptr;
  double magnitude = 0.0;
  if (std::from_chars(text.data(), out, magnitude).ec == std::errc::result_out_of_range) {
    magnitude = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return magnitude;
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
  if (!dropped_non_zero_ && count_ <= most_digits) {
    // Within the bounds above, the scale fits the amount's exponent.
    return DecimalAmount{static_cast<std::int64_t>(mantissa_),
                         static_cast<std::int32_t>(exponent - static_cast<std::int64_t>(count_)),
                         negative}
        .value();
  }
  return sign * nearest_by_conversion(exponent);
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
  if (count_ > most_digits) {
    out = std::copy(digits_.data() + most_digits, digits_.data() + count_, out);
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
