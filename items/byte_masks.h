#pragma once

// The classes of bytes the reader tells apart, each said once as the byte
// values it holds: tested one byte at a time, and eight looked at together
// as a word that holds the first in its lowest place on every byte order.
// A mask has the high bit set in every byte of its class, worked out for
// all eight without one byte's result depending on another's.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace items::byte_masks {

// The byte values from `lowest` to `highest`, both below 128.
struct ByteRange {
  int lowest;
  int highest;

  constexpr bool holds(int byte) const { return byte >= lowest && byte <= highest; }
};

// How vectors of signed bytes tell the bytes of a range in one addition
// and one comparison, which x86 has for signed bytes only: with `add`
// added, which moves the range's highest to the highest signed byte, the
// range's bytes are exactly those above `above`. The lanes and the SSE2
// scans both classify by it. A range up to 127 takes no addition.
struct SignedRangeTest {
  unsigned char add;
  signed char above;
};
constexpr SignedRangeTest signed_range_test(ByteRange range) {
  return {static_cast<unsigned char>(0x7F - range.highest),
          static_cast<signed char>(0x7F - 1 - (range.highest - range.lowest))};
}

// Tab, line feed, vertical tab, form feed and carriage return; space.
inline constexpr std::array<ByteRange, 2> white_space_ranges = {{{'\t', '\r'}, {' ', ' '}}};
inline constexpr ByteRange digit_range{'0', '9'};
// Every white-space byte is below this one, and besides them only control
// bytes.
inline constexpr int above_white_space = '!';
static_assert(std::ranges::all_of(white_space_ranges, [](ByteRange range) {
  return range.highest < above_white_space;
}));
// The bytes an amount's item runs over. Every other byte ends it: white
// space, and bytes that no number holds and that a number's read leaves
// where they are, as it leaves white space.
inline constexpr ByteRange amount_item_range{above_white_space, 127};

// The signs that may lead a number and its exponent.
inline constexpr char minus = '-';
inline constexpr char plus = '+';
inline constexpr char point = '.';
// The letter of an exponent, of either case: the case bit folds the
// capital to it.
inline constexpr char exponent_letter = 'e';
inline constexpr char capital_exponent_letter = 'E';
inline constexpr int case_bit = 0x20;
static_assert((capital_exponent_letter | case_bit) == exponent_letter);

// ---- one byte at a time ----------------------------------------------------

// The tests that take an int take a byte as an unsigned char, or -1 where
// the input has none.

inline constexpr std::array<bool, 256> white_space_bytes = [] {
  std::array<bool, 256> table{};
  for (const ByteRange range : white_space_ranges) {
    for (int byte = range.lowest; byte <= range.highest; ++byte) {
      table[static_cast<std::size_t>(byte)] = true;
    }
  }
  return table;
}();

// The ranges as a table, which tests a byte in one load.
inline bool is_white_space(char c) { return white_space_bytes[static_cast<unsigned char>(c)]; }
inline bool is_digit(int byte) { return digit_range.holds(byte); }

inline bool is_sign(int byte) { return byte == plus || byte == minus; }
// 1 for a sign, else 0: the bytes a leading sign takes.
inline std::size_t sign_length(char c) {
  return static_cast<std::size_t>(is_sign(static_cast<unsigned char>(c)));
}

// ---- eight at a time -------------------------------------------------------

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

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;
// A digit's value in each byte, once the rest of the byte is masked out.
inline constexpr std::uint64_t low_nibbles = ones * 0x0F;
inline constexpr std::uint64_t case_fold = ones * case_bit;

// The bytes of `range`; bytes of 128 and more never. Each byte's low seven
// bits are compared by two additions that carry into its high bit, which no
// other byte can reach.
constexpr std::uint64_t in_range(std::uint64_t bytes, ByteRange range) {
  const auto lowest = static_cast<std::uint64_t>(range.lowest);
  const auto highest = static_cast<std::uint64_t>(range.highest);
  const std::uint64_t low7 = bytes & (ones * 127);
  const std::uint64_t not_above = ones * (127 + highest + 1) - low7;   // high bit: byte <= highest
  const std::uint64_t not_below = low7 + ones * (127 - (lowest - 1));  // high bit: byte >= lowest
  return not_above & ~bytes & not_below & high_bits;
}

// The bytes equal to `byte`, below 128.
constexpr std::uint64_t equal_to(std::uint64_t bytes, char byte) {
  return in_range(bytes, {byte, byte});
}

constexpr std::uint64_t white_space(std::uint64_t bytes) {
  return std::accumulate(
      white_space_ranges.begin(), white_space_ranges.end(), std::uint64_t{0},
      [bytes](std::uint64_t mask, ByteRange range) { return mask | in_range(bytes, range); });
}

constexpr std::uint64_t digits(std::uint64_t bytes) { return in_range(bytes, digit_range); }

constexpr std::uint64_t exponent_letters(std::uint64_t bytes) {
  return equal_to(bytes | case_fold, exponent_letter);
}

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

// The number that the digits at the top of `value` spell, behind zeros,
// each byte its digit's value: added up pairwise, two digits to a number of
// 0 to 99 in each 16 bits, two of those in each 32, then, in a word of 64
// bits, one. A 32-bit word, as an exponent's digits fit, takes a step
// fewer.
template <typename Word>
constexpr Word value_of_top_digits(Word value) {
  static_assert(std::is_same_v<Word, std::uint64_t> || std::is_same_v<Word, std::uint32_t>);
  value = (value * (10 * 256 + 1)) >> 8;
  value = ((value & static_cast<Word>(0x00FF00FF00FF00FF)) * (100 * 65536 + 1)) >> 16;
  if constexpr (sizeof(Word) == 8) {
    return ((value & 0x0000FFFF0000FFFF) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
  } else {
    return value;
  }
}

// The number that the first `count` bytes of `word` spell, 1 to all of
// them, all digits: moved to the top, which leaves no byte after them.
template <typename Word>
constexpr Word value_of_first_digits(Word word, std::size_t count) {
  return value_of_top_digits((word << (8 * sizeof(Word) - 8 * count)) &
                             static_cast<Word>(low_nibbles));
}

}  // namespace items::byte_masks
