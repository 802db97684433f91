#pragma once

// The classes of bytes the reader tells apart: one byte at a time, and eight
// looked at together as a word that holds the first in its lowest place on
// every byte order. A mask has the high bit set in every byte of its class,
// worked out for all eight without one byte's result depending on another's.
// The digits of 16 bytes also come as 16 bits, one a byte.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console::byte_masks {

// Tab, line feed, vertical tab, form feed, carriage return and space.
inline constexpr std::array<bool, 256> white_space_bytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) {
    table[c] = true;
  }
  return table;
}();

// The eight bytes at `at` as a word, the first in the lowest place, on any
// byte order.
inline std::uint64_t little_endian_word(const char* at) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, at, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) {
    bytes = __builtin_bswap64(bytes);
  }
  return bytes;
}

inline bool is_white_space(char c) { return white_space_bytes[static_cast<unsigned char>(c)]; }

// `byte` is a byte as an unsigned char, or -1 where the input has none.
inline bool is_sign(int byte) { return byte == '+' || byte == '-'; }
// 1 for a sign, else 0: the bytes a leading sign takes.
inline std::size_t sign_length(char c) {
  return static_cast<std::size_t>(is_sign(static_cast<unsigned char>(c)));
}

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;

// The bytes from `lowest` to `highest`, both below 128; bytes of 128 and
// more never. Each byte's low seven bits are compared by two additions
// that carry into its high bit, which no other byte can reach.
constexpr std::uint64_t in_range(std::uint64_t bytes, std::uint64_t lowest, std::uint64_t highest) {
  const std::uint64_t low7 = bytes & (ones * 127);
  const std::uint64_t not_above = ones * (127 + highest + 1) - low7;   // high bit: byte <= highest
  const std::uint64_t not_below = low7 + ones * (127 - (lowest - 1));  // high bit: byte >= lowest
  return not_above & ~bytes & not_below & high_bits;
}

// The same bytes as is_white_space, eight at a time.
constexpr std::uint64_t white_space(std::uint64_t bytes) {
  return in_range(bytes, '\t', '\r') | in_range(bytes, ' ', ' ');
}

// The bytes '0' to '9'.
constexpr std::uint64_t digits(std::uint64_t bytes) { return in_range(bytes, '0', '9'); }

// The first byte below `limit`, at most 128, and perhaps some after it:
// where the subtraction borrows, the byte above may be marked wrongly. Half
// the work of an exact mask when only the first byte counts.
constexpr std::uint64_t first_below(std::uint64_t bytes, std::uint64_t limit) {
  return (bytes - ones * limit) & ~bytes & high_bits;
}

// The bytes not marked in `mask`.
constexpr std::uint64_t unmarked(std::uint64_t mask) { return ~mask & high_bits; }

// The place of the first byte marked in `mask`, or 8 when none is.
constexpr std::size_t first_marked(std::uint64_t mask) {
  return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

// A mask as eight bits, one a byte, the first byte in the lowest bit.
constexpr std::uint32_t mask_bits(std::uint64_t mask) {
  // Each byte's bit lands in its own place of the top byte, with no carry.
  return static_cast<std::uint32_t>(((mask >> 7) * 0x0102040810204080) >> 56);
}

// The number that digits at the top of `value` spell, behind zeros, each
// byte its digit's value: added up pairwise, two digits to a number of 0 to
// 99 in each 16 bits, two of those in each 32, then one.
constexpr std::uint64_t value_of_top_digits(std::uint64_t value) {
  value = (value * (10 * 256 + 1)) >> 8;
  value = ((value & 0x00FF00FF00FF00FF) * (100 * 65536 + 1)) >> 16;
  return ((value & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The number the first `count` bytes of `bytes` spell, 0 to 8 of them, all
// digits; 0 for none.
constexpr std::uint64_t value_of_digits(std::uint64_t bytes, std::size_t count) {
  // Tested rather than masked: codes mostly have eight digits or fewer, so
  // the test for none predicts well and takes fewer steps than the mask.
  if (count == 0) {
    return 0;
  }
  return value_of_top_digits((bytes << (64 - 8 * count)) & (ones * 0x0F));
}

}  // namespace console::byte_masks
