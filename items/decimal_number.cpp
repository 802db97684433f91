#include "items/decimal_number.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <span>

namespace console {
namespace {

// The nearest double to the digits in `text` before `digits_end`, times
// ten to the power `exponent`, written after them: the C library's strtod
// rounds them correctly (glibc's, and MinGW-w64's own, never msvcrt's),
// to infinity or zero beyond the range of doubles, in the "C" locale that
// the programs never leave.
double nearest_by_library(std::span<char> text, char* digits_end, std::int64_t exponent) {
  char* out = digits_end;
  *out++ = 'e';
  out = std::to_chars(out, text.data() + text.size() - 1, exponent).ptr;
  *out = '\0';
  return std::strtod(text.data(), nullptr);
}

// Room for a 64-bit integer written out with its sign.
constexpr std::size_t integer_text = std::numeric_limits<std::int64_t>::digits10 + 2;

}  // namespace

double converted_magnitude(std::int64_t digits, std::int32_t exponent) {
  // The digits, "e", the exponent and the end.
  std::array<char, 2 * integer_text + 2> text;
  return nearest_by_library(
      text, std::to_chars(text.data(), text.data() + integer_text, digits).ptr, exponent);
}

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
  return nearest_by_library(text, out, exponent);
}

}  // namespace console
