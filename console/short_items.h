#pragma once

// Items read straight from the buffer, eight or sixteen bytes at a time, for
// the usual case of an item that ends well before the buffer does: no test
// for the buffer's end and no branch per byte. Each function reads the
// `reach` bytes from where it starts and none after them, and either takes
// what the general read would or declines with 0 and leaves the item to it.
// The masks see the first byte in the lowest place, so these are used on
// little-endian machines only.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/byte_masks.h"
#include "console/decimal_number.h"

namespace console::short_items {

inline constexpr std::size_t reach = 32;

inline std::uint64_t eight_bytes_at(const char* at) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// How many digits `bytes` starts with, up to 8.
inline std::size_t leading_digits(std::uint64_t bytes) {
  return byte_masks::first_marked(byte_masks::unmarked(byte_masks::digits(bytes)));
}

// The number that digits at the top of `bytes` spell, behind zeros, each
// byte its digit's value: added up pairwise, two digits to a number of 0 to
// 99 in each 16 bits, two of those in each 32, then one.
inline std::uint64_t value_of_top_digits(std::uint64_t value) {
  value = (value * (10 * 256 + 1)) >> 8;
  value = ((value & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
  return ((value & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The number the first `count` bytes spell, up to 8, all of them digits.
inline std::uint64_t value_of_digits(std::uint64_t bytes, std::size_t count) {
  if (count == 0) {
    return 0;
  }
  return value_of_top_digits((bytes << (64 - 8 * count)) & (byte_masks::ones * 0x0F));
}

// Every power of ten up to the largest below 2^53.
inline constexpr std::array<std::uint64_t, 16> powers_of_ten = [] {
  std::array<std::uint64_t, 16> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 10;
  }
  return powers;
}();

inline std::size_t sign_length(char c) {
  return static_cast<std::size_t>(byte_masks::is_sign(static_cast<unsigned char>(c)));
}

// A word of up to seven bytes: its length.
inline std::size_t word_length(const char* item) {
  const std::uint64_t bytes = eight_bytes_at(item);
  // White space is below '!'; so are only control bytes besides, rare in
  // a word.
  const std::size_t length = byte_masks::first_marked(byte_masks::first_below(bytes, '!'));
  if (length < 8 && byte_masks::is_white_space(item[length])) {
    return length;
  }
  const std::size_t exact = byte_masks::first_marked(byte_masks::white_space(bytes));
  return exact < 8 ? exact : 0;
}

// A sign and up to 16 digits: its length, and in `magnitude` its digits'
// value, which fits 64 bits.
inline std::size_t code_at(const char* item, std::uint64_t& magnitude) {
  const std::size_t sign = sign_length(item[0]);
  const std::uint64_t first = eight_bytes_at(item + sign);
  const std::uint64_t second = eight_bytes_at(item + sign + 8);
  const std::size_t first_digits = leading_digits(first);
  const std::size_t second_digits = first_digits == 8 ? leading_digits(second) : 0;
  if (first_digits == 0 || second_digits == 8) {
    return 0;
  }
  magnitude = value_of_digits(first, first_digits) * powers_of_ten[second_digits] +
              value_of_digits(second, second_digits);
  return sign + first_digits + second_digits;
}

// The number the first `count` bytes spell, up to 7, all of them digits;
// 0 for none.
inline std::uint64_t value_of_up_to_seven_digits(std::uint64_t bytes, std::size_t count) {
  // Two shifts, so that a count of 0 shifts every byte out.
  return value_of_top_digits(((bytes << 1) << (63 - 8 * count)) & (byte_masks::ones * 0x0F));
}

// How many digits the bits of `digits` start with from `place` on.
inline std::size_t digits_from(std::uint32_t digits, std::size_t place) {
  // The bits above the 16 bytes count as no digits.
  return static_cast<std::size_t>(std::countr_zero(~(digits >> place)));
}

// A sign, digits with a point among them, 7 at most, and an exponent of up
// to 7 digits, where its value comes quickly: its length. Only an exponent
// takes a branch: the mix of other forms in an input is hard to predict.
inline std::size_t amount_at(const char* item, double& amount) {
  const std::uint32_t digits = byte_masks::digit_bits(item);
  const std::size_t sign = sign_length(item[0]);
  const std::size_t integer_digits = digits_from(digits, sign);
  const std::size_t point_at = sign + integer_digits;
  const bool point = item[point_at] == '.';
  // Masked rather than chosen: the branch would be hard to predict.
  const std::size_t fraction_digits =
      digits_from(digits, point_at + 1) & (std::size_t{0} - static_cast<std::size_t>(point));
  const std::size_t mantissa_digits = integer_digits + fraction_digits;
  if (mantissa_digits - 1 > 6) {  // none, or more than 7
    return 0;
  }
  // The fraction's digits put after the integer's, in one word.
  const std::uint64_t integer_bytes = (std::uint64_t{1} << (8 * integer_digits)) - 1;
  const std::uint64_t mantissa =
      value_of_up_to_seven_digits((eight_bytes_at(item + sign) & integer_bytes) |
                                      (eight_bytes_at(item + point_at + 1) << (8 * integer_digits)),
                                  mantissa_digits);
  std::size_t end = point_at + static_cast<std::size_t>(point) + fraction_digits;
  // Seven digits and a power of ten up to the seventh are exact doubles, so
  // the one division rounds correctly.
  double value = static_cast<double>(mantissa) / exact_powers_of_ten[fraction_digits];
  // As in the general read, the letter only counts with digits after it.
  if (item[end] == 'e' || item[end] == 'E') {
    const char exponent_sign = item[end + 1];
    const std::size_t exponent_at = end + 1 + sign_length(exponent_sign);
    const std::size_t exponent_digits = digits_from(digits, exponent_at);
    // Digits up to the 16th byte may go on after it.
    if (exponent_digits > 7 || exponent_at + exponent_digits == 16) {
      return 0;
    }
    if (exponent_digits > 0) {
      const auto exponent = static_cast<std::int64_t>(
          value_of_digits(eight_bytes_at(item + exponent_at), exponent_digits));
      const std::int64_t scale = (exponent_sign == '-' ? -exponent : exponent) -
                                 static_cast<std::int64_t>(fraction_digits);
      if (!quick_double(mantissa, scale, value)) {
        return 0;
      }
      end = exponent_at + exponent_digits;
    }
  }
  // The sign bit set rather than a branch on the sign.
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(item[0] == '-') << 63;
  amount = std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) | sign_bit);
  return end;
}

}  // namespace console::short_items
