#pragma once

// The classes of bytes the reader tells apart: one byte at a time, and eight
// looked at together, the first in the lowest place. A mask has the high bit
// set in every byte of its class, worked out for all eight without one
// byte's result depending on another's. The digits of 16 bytes also come as
// 16 bits, one a byte.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace console::byte_masks {

// Tab, line feed, vertical tab, form feed, carriage return and space.
inline constexpr std::array<bool, 256> white_space_bytes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) {
    table[c] = true;
  }
  return table;
}();

inline bool is_white_space(char c) { return white_space_bytes[static_cast<unsigned char>(c)]; }

// `byte` is a byte as an unsigned char, or -1 where the input has none.
inline bool is_sign(int byte) { return byte == '+' || byte == '-'; }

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

// The digits among the 16 bytes at `at`, one bit a byte, the first byte in
// the lowest bit: from two eight-byte masks, or with SSE2 all at once.
inline std::uint32_t digit_bits_by_words(const char* at) {
  std::array<std::uint64_t, 2> words{};
  std::memcpy(words.data(), at, sizeof words);
  return mask_bits(digits(words[0])) | mask_bits(digits(words[1])) << 8;
}

#if defined(__SSE2__)
inline std::uint32_t digit_bits_at_once(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  // Moved so that '0' is the smallest signed byte and the digits the ten
  // smallest.
  const __m128i from_zero = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  const __m128i digit = _mm_cmplt_epi8(from_zero, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(digit));
}
inline std::uint32_t digit_bits(const char* at) { return digit_bits_at_once(at); }
#else
inline std::uint32_t digit_bits(const char* at) { return digit_bits_by_words(at); }
#endif

}  // namespace console::byte_masks
