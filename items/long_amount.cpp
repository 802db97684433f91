#include "items/long_amount.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "items/byte_masks.h"
#include "items/powers_of_five.h"

namespace console {
namespace {

using byte_masks::is_digit;
using byte_masks::is_sign;

// The exponents the converter holds powers of five for
// (powers_of_five.h): those of the leading digits of amounts written with
// up to about sixty digits on either side of the point. Others go to the
// library.
constexpr std::int32_t lowest_power = powers_of_five::lowest;
constexpr std::int32_t highest_power = powers_of_five::highest;

// ---- the conversion ------------------------------------------------------

struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

Product product(std::uint64_t a, std::uint64_t b) {
  const __uint128_t full = static_cast<__uint128_t>(a) * b;
  return {static_cast<std::uint64_t>(full >> 64), static_cast<std::uint64_t>(full)};
}

constexpr int explicit_bits = 52;
constexpr int exponent_bias = 1023;

// The bits of the nearest double to `digits` (not zero) times 10^q, q
// among the powers held, by the product of the digits with the top bits
// of 5^q, which always has bits enough past the double's to round it:
// the method of Eisel and Lemire, with the bound of Mushtak and Lemire.
// No amount of 19 digits at these exponents is beyond the range of
// normal doubles.
std::uint64_t nearest_bits(std::uint64_t digits, std::int32_t q) {
  const powers_of_five::TopBits& power =
      powers_of_five::top_bits[static_cast<std::size_t>(q - lowest_power)];
  const int leading_zeros = std::countl_zero(digits);
  const std::uint64_t normal = digits << leading_zeros;
  Product first = product(normal, power.high);
  // The bits that decide the rounding all ones: the low half of the power
  // may carry into them.
  constexpr std::uint64_t below_rounding = ~std::uint64_t{0} >> (explicit_bits + 3);
  if ((first.high & below_rounding) == below_rounding) {
    const Product second = product(normal, power.low);
    first.low += second.high;
    first.high += static_cast<std::uint64_t>(second.high > first.low);
  }
  const int upper_bit = static_cast<int>(first.high >> 63);
  const int shift = upper_bit + 64 - explicit_bits - 3;
  std::uint64_t mantissa = first.high >> shift;
  // floor(q * log2(10)) + 63, by a fixed-point product.
  std::int32_t power2 = ((217706 * q) >> 16) + 63 + upper_bit - leading_zeros + exponent_bias;
  // Halfway between two doubles, which only an exact product can be:
  // rounded to the even one.
  constexpr std::int32_t lowest_tie = -4;
  constexpr std::int32_t highest_tie = 23;
  if (first.low <= 1 && q >= lowest_tie && q <= highest_tie && (mantissa & 3) == 1 &&
      mantissa << shift == first.high) {
    mantissa &= ~std::uint64_t{1};
  }
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= std::uint64_t{2} << explicit_bits) {
    mantissa = std::uint64_t{1} << explicit_bits;
    ++power2;
  }
  mantissa &= ~(std::uint64_t{1} << explicit_bits);
  return mantissa | static_cast<std::uint64_t>(power2) << explicit_bits;
}

// Adds a significant digit, or marks one past those kept.
struct LeadingDigits {
  std::uint64_t digits = 0;
  std::size_t kept = 0;
  bool truncated = false;

  // False for a leading zero, which is no significant digit.
  bool add(int digit) {
    if (kept == 0 && digit == 0) {
      return false;
    }
    if (kept < most_leading_digits) {
      digits = digits * 10 + static_cast<std::uint64_t>(digit);
      ++kept;
    } else {
      truncated = truncated || digit != 0;
    }
    return true;
  }
};

}  // namespace

bool scan_long_amount(const char* item, std::size_t length, LongAmount& amount) {
  const char* at = item;
  const char* const end = item + length;
  const bool negative = at != end && *at == '-';
  if (at != end && is_sign(*at)) {
    ++at;
  }
  LeadingDigits leading;
  // The place of the point after the first significant digit.
  std::int64_t point = 0;
  bool seen_digit = false;
  for (; at != end && is_digit(*at); ++at) {
    seen_digit = true;
    point += static_cast<std::int64_t>(leading.add(*at - '0'));
  }
  if (at != end && *at == byte_masks::point) {
    for (++at; at != end && is_digit(*at); ++at) {
      seen_digit = true;
      point -= static_cast<std::int64_t>(!leading.add(*at - '0'));
    }
  }
  if (!seen_digit) {
    return false;
  }
  std::int64_t exponent = 0;
  if (at != end && (*at | byte_masks::case_bit) == byte_masks::exponent_letter) {
    ++at;
    const bool negative_exponent = at != end && *at == '-';
    if (at != end && is_sign(*at)) {
      ++at;
    }
    const char* const digits = at;
    for (; at != end && is_digit(*at) &&
           static_cast<std::size_t>(at - digits) < most_exponent_digits;
         ++at) {
      exponent = exponent * 10 + (*at - '0');
    }
    if (at == digits) {
      return false;
    }
    exponent = negative_exponent ? -exponent : exponent;
  }
  if (at != end) {
    return false;
  }
  amount = {leading.digits,
            static_cast<std::int32_t>(point - static_cast<std::int64_t>(leading.kept) + exponent),
            negative, leading.truncated};
  return true;
}

bool nearest_double(const LongAmount& amount, double& value) {
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(amount.negative) << 63;
  if (amount.digits == 0) {
    value = std::bit_cast<double>(sign_bit);
    return true;
  }
  if (amount.exponent < lowest_power || amount.exponent > highest_power) {
    return false;
  }
  const std::uint64_t bits = nearest_bits(amount.digits, amount.exponent);
  if (amount.truncated && nearest_bits(amount.digits + 1, amount.exponent) != bits) {
    return false;
  }
  value = std::bit_cast<double>(bits | sign_bit);
  return true;
}

double nearest_by_library(const char* item) { return std::strtod(item, nullptr); }

bool LongAmount::cut_to_decimal(DecimalAmount& amount) const {
  std::uint64_t kept = digits;
  std::int32_t power = exponent;
  bool cut = truncated;
  while (kept >= powers_of_ten[most_digits]) {
    cut = cut || kept % 10 != 0;
    kept /= 10;
    ++power;
  }
  amount = {static_cast<std::int64_t>(kept), power, negative};
  return cut;
}

}  // namespace console
