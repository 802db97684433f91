#include "items/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

namespace items {
namespace {

// Room for a 64-bit integer written out with its sign.
constexpr std::size_t integer_text = std::numeric_limits<std::int64_t>::digits10 + 2;

}  // namespace

double DecimalNumber::to_double(bool negative) const {
  const std::int64_t exponent =
      point_ + (exponent_negative_ ? -exponent_ : exponent_) - static_cast<std::int64_t>(count_);
  // Digits cut off leave kept_digits kept, more than an amount holds.
  if (count_ > most_digits) {
    const double sign = negative ? -1.0 : 1.0;
    return sign * nearest_by_conversion(exponent);
  }
  // No digits, or zeros alone, are zero of the sign.
  return DecimalAmount{static_cast<std::int64_t>(mantissa_),
                       static_cast<std::int32_t>(
                           std::clamp(exponent, -amount_exponent_limit, amount_exponent_limit)),
                       negative}
      .value();
}

// The digits kept, and a marker digit after them that stands for those cut
// off, which the library rounds.
double DecimalNumber::nearest_by_conversion(std::int64_t exponent) const {
  // The digits, the marker, "e", the exponent and the end.
  std::array<char, kept_digits + 3 + integer_text> text;
  // The mantissa's first digit is not zero, so it prints as all its digits.
  char* out = std::to_chars(text.data(), text.data() + integer_text, mantissa_).ptr;
  out = std::copy(digits_.data() + most_digits, digits_.data() + count_, out);
  if (dropped_non_zero_) {
    *out++ = '1';
    --exponent;
  }
  return nearest_to_digits(text, out, exponent);
}

}  // namespace items
