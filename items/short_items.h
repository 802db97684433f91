#pragma once

// Words and codes read straight from the buffer, eight or sixteen bytes at
// a time, for the usual case of an item that ends well before the buffer
// does: no test for the buffer's end and no branch per byte. Each function
// reads the `reach` bytes from where it starts and none after them, and
// either takes what the general read would or declines with 0 and leaves
// the item to it. Amounts go to scan_amount (amount_scan.h).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "items/amount_scan.h"
#include "items/byte_masks.h"
#include "items/decimal_amount.h"

namespace items::short_items {

inline constexpr std::size_t reach = 32;

using byte_masks::little_endian_word;
using byte_masks::sign_length;

// The most digits a code read here takes: those of two words, but for the
// byte that shows where they end.
inline constexpr std::size_t most_code_digits = 2 * 8 - 1;

// How many digits `bytes` starts with, up to 8.
inline std::size_t leading_digits(std::uint64_t bytes) {
  return byte_masks::first_marked(byte_masks::unmarked(byte_masks::digits(bytes)));
}

// A word of up to seven bytes: its length.
inline std::size_t word_length(const char* item) {
  const std::uint64_t bytes = little_endian_word(item);
  // Only control bytes are below white space's bound besides white space,
  // and they are rare in a word.
  const std::size_t length =
      byte_masks::first_marked(byte_masks::first_below(bytes, byte_masks::above_white_space));
  if (length < 8 && byte_masks::is_white_space(item[length])) {
    return length;
  }
  const std::size_t exact = byte_masks::first_marked(byte_masks::white_space(bytes));
  return exact < 8 ? exact : 0;
}

// The number the first `count` digits of `bytes` spell, 0 to 8 of them; 0
// for none. Tested rather than masked: codes mostly have eight digits or
// fewer, so the test for none predicts well and takes fewer steps than the
// mask.
inline std::uint64_t value_of_digits(std::uint64_t bytes, std::size_t count) {
  return count == 0 ? 0 : byte_masks::value_of_first_digits(bytes, count);
}

// A sign and up to most_code_digits digits: its length, and in `magnitude`
// its digits' value, which fits 64 bits.
inline std::size_t code_at(const char* item, std::uint64_t& magnitude) {
  const std::size_t sign = sign_length(item[0]);
  const std::uint64_t first = little_endian_word(item + sign);
  const std::uint64_t second = little_endian_word(item + sign + 8);
  const std::size_t first_digits = leading_digits(first);
  const std::size_t second_digits = first_digits == 8 ? leading_digits(second) : 0;
  if (first_digits == 0 || second_digits > most_code_digits - 8) {
    return 0;
  }
  magnitude = value_of_digits(first, first_digits) * powers_of_ten[second_digits] +
              value_of_digits(second, second_digits);
  return sign + first_digits + second_digits;
}

}  // namespace items::short_items
