#include "items/decimal_amount.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace items {
namespace {

// Room for a 64-bit integer written out with its sign.
constexpr std::size_t integer_text = std::numeric_limits<std::int64_t>::digits10 + 2;

}  // namespace

double converted_magnitude(std::int64_t digits, std::int32_t exponent) {
  // The digits, "e", the exponent and the end.
  std::array<char, 2 * integer_text + 2> text;
  return nearest_to_digits(text, std::to_chars(text.data(), text.data() + integer_text, digits).ptr,
                           exponent);
}

// The C library's strtod rounds the digits correctly (glibc's, and
// MinGW-w64's own, never msvcrt's), to infinity or zero beyond the range
// of doubles, in the "C" locale that the programs never leave.
double nearest_to_digits(std::span<char> text, char* digits_end, std::int64_t exponent) {
  char* out = digits_end;
  *out++ = 'e';
  out = std::to_chars(out, text.data() + text.size() - 1, exponent).ptr;
  *out = '\0';
  return std::strtod(text.data(), nullptr);
}

}  // namespace items
