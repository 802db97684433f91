#pragma once

// The one scanner that turns an item's bytes into an amount's parts. Every
// quick read of an amount either finds the item's bounds and hands them to
// scan_amount, or keeps within these limits and says so.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "items/byte_classes_sse2.h"
#include "items/byte_masks.h"
#include "items/decimal_amount.h"

namespace items {

// The most digits of an exponent a scan takes, leading zeros counted.
inline constexpr std::size_t most_exponent_digits = 4;
// The longest item a scan takes: two words of byte classes.
inline constexpr std::size_t longest_scanned = 16;
// The bytes a scan may read from an item's start, whatever its length.
inline constexpr std::size_t scan_reach = 2 * longest_scanned;

// ---- the scanner -----------------------------------------------------------

// The classes of the longest_scanned bytes at an item, one bit a byte, the
// first byte in the lowest bit.
struct ScannedBits {
  std::uint32_t digits;
  std::uint32_t points;
  std::uint32_t letters_e;  // 'e' or 'E'
  // Every byte outside byte_masks::amount_item_range.
  std::uint32_t ends;
};

// Two words of byte masks, on any machine and byte order: the twin that
// the tests hold the SSE2 classes to.
inline ScannedBits scanned_bits_portable(const char* item) {
  namespace masks = byte_masks;
  ScannedBits bits{};
  for (std::size_t word = 0; word < longest_scanned / 8; ++word) {
    const std::uint64_t bytes = masks::little_endian_word(item + 8 * word);
    const std::size_t place = 8 * word;
    bits.digits |= masks::mask_bits(masks::digits(bytes)) << place;
    bits.points |= masks::mask_bits(masks::equal_to(bytes, masks::point)) << place;
    bits.letters_e |= masks::mask_bits(masks::exponent_letters(bytes)) << place;
    bits.ends |= masks::mask_bits(masks::unmarked(masks::in_range(bytes, masks::amount_item_range)))
                 << place;
  }
  return bits;
}

#if defined(__SSE2__)
// All 16 bytes at once, where every x86-64 processor has the instructions:
// the same classes, in signed comparisons of bytes.
inline ScannedBits scanned_bits_at_once(const char* item) {
  static_assert(longest_scanned == 16, "the bytes of one vector");
  namespace classes = byte_classes_sse2;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item));
  // The bits of the item's bytes turned over in a word, which takes one
  // step fewer than in the vector.
  return {classes::bits_of(classes::in_range(bytes, byte_masks::digit_range)),
          classes::bits_of(classes::equal_to(bytes, byte_masks::point)),
          classes::bits_of(classes::exponent_letters(bytes)),
          classes::bits_of(classes::in_range(bytes, byte_masks::amount_item_range)) ^
              ((std::uint32_t{1} << longest_scanned) - 1)};
}
inline ScannedBits scanned_bits(const char* item) { return scanned_bits_at_once(item); }
#else
inline ScannedBits scanned_bits(const char* item) { return scanned_bits_portable(item); }
#endif

namespace scan_steps {

constexpr std::uint32_t low_bits(std::size_t count) { return (std::uint32_t{1} << count) - 1; }

// The longest_scanned bytes of an item as one integer, the first byte in
// the lowest place.
using ScannedBytes = __uint128_t;

// All ones in the first `count` bytes, by count up to longest_scanned.
inline constexpr std::array<ScannedBytes, longest_scanned + 1> bytes_below = [] {
  std::array<ScannedBytes, longest_scanned + 1> masks{};
  for (std::size_t count = 1; count <= longest_scanned; ++count) {
    masks[count] = masks[count - 1] << 8 | 0xFF;
  }
  return masks;
}();

// The place of the lowest bit set in `bits`, which has one: without the
// test for none that std::countr_zero makes where the processor's
// instruction leaves it undefined.
inline std::size_t lowest_set(std::uint32_t bits) {
  assert(bits != 0);
  return static_cast<std::size_t>(__builtin_ctz(bits));
}

// The mantissa's digits as one integer, the point left out, from those
// after the sign, at `sign`, to the last, before `last` once the point at
// `point_at` is left out: the bytes before the point are taken from the
// item, those after it from a byte further on, which puts the fraction's
// digits right after the integer's. The last digit then goes to the top,
// where the digits are added up: in one word up to eight bytes, else in
// each of two words apart.
inline std::uint64_t mantissa_value(const char* item, std::size_t sign, std::size_t point_at,
                                    std::size_t last) {
  static_assert(longest_scanned == 16 && most_digits <= longest_scanned,
                "a mantissa's digits fit two words");
  // Word `word` of the bytes at `from` with the digits moved together,
  // where the point is `point` bytes on.
  const auto together = [](const char* from, std::size_t point, std::size_t word) {
    const std::uint64_t from_item = byte_masks::little_endian_word(from + 8 * word);
    const std::uint64_t past_point = byte_masks::little_endian_word(from + 8 * word + 1);
    const auto before_point = static_cast<std::uint64_t>(bytes_below[point] >> (64 * word));
    return past_point ^ ((from_item ^ past_point) & before_point);
  };
  if (last <= 8) {
    // Read from past the sign, so that no shift takes the sign out.
    return byte_masks::value_of_first_digits(together(item + sign, point_at - sign, 0),
                                             last - sign);
  }
  // A word at a time rather than as one 128-bit integer, which takes more
  // steps: the sign is in the first word, and the last digit, at byte 9 or
  // later, moves both up by less than a word. The first word's bytes that
  // pass to the second move down in two steps, as a shift by the whole
  // width would be undefined.
  const std::uint64_t low =
      together(item, point_at, 0) & ~static_cast<std::uint64_t>(bytes_below[sign]);
  const std::size_t up = 8 * (longest_scanned - last);
  const std::uint64_t high = together(item, point_at, 1) << up | (low >> 1) >> (63 - up);
  return byte_masks::value_of_top_digits((low << up) & byte_masks::low_nibbles) * powers_of_ten[8] +
         byte_masks::value_of_top_digits(high & byte_masks::low_nibbles);
}

}  // namespace scan_steps

// The parts of the `length` bytes at `item`, classified in `bits`, where
// they are one whole amount as read_amount takes it, of at most
// longest_scanned bytes, most_digits digits and most_exponent_digits
// exponent digits: true, and the parts. False for anything else, which the
// general read then takes. Reads scan_reach bytes at `item`.
inline bool scan_amount(const char* item, std::size_t length, const ScannedBits& bits,
                        DecimalAmount& amount) {
  using byte_masks::sign_length;
  using scan_steps::low_bits;
  using scan_steps::lowest_set;
  if (length > longest_scanned) {
    return false;
  }
  // The mantissa ends at the first letter e, if any, and its point is the
  // first one before that; a second point is then a byte of no class the
  // mantissa takes.
  const std::size_t end = lowest_set(bits.letters_e | std::uint32_t{1} << length);
  const std::size_t point_at = lowest_set(bits.points | std::uint32_t{1} << end);
  const std::size_t sign = sign_length(item[0]);
  const std::size_t point = static_cast<std::size_t>(point_at != end);
  // Past the last digit, once the point is left out.
  const std::size_t last = end - point;
  // Every byte a digit but the sign and the point, and digits enough. The
  // point's bit, where there is none, is the letter's or past the item.
  const std::uint32_t others = low_bits(end) & ~(bits.digits | static_cast<std::uint32_t>(sign) |
                                                 std::uint32_t{1} << point_at);
  if (others != 0 || last - sign - 1 >= most_digits) {
    return false;
  }
  // As in the general read, an exponent needs a digit after the letter
  // and its sign; a letter without one ends the amount before it, so not
  // where the item ends. Most amounts are written without one: its steps
  // are laid out of the way of the straight path through the others'.
  std::int64_t exponent = 0;
  if (end != length) [[unlikely]] {
    const std::size_t at = end + 1;
    const std::size_t exponent_sign = sign_length(item[at]);
    const std::size_t count = length - at - exponent_sign;
    static_assert(8 * most_exponent_digits <= std::numeric_limits<std::uint32_t>::digits,
                  "an exponent's digits fit 32 bits");
    if (count - 1 >= most_exponent_digits ||
        (bits.digits >> (at + exponent_sign) & low_bits(count)) != low_bits(count)) {
      return false;
    }
    const auto magnitude = static_cast<std::int64_t>(byte_masks::value_of_first_digits(
        static_cast<std::uint32_t>(byte_masks::little_endian_word(item + at + exponent_sign)),
        count));
    exponent = item[at] == byte_masks::minus ? -magnitude : magnitude;
  }
  amount.digits = static_cast<std::int64_t>(scan_steps::mantissa_value(item, sign, point_at, last));
  // The fraction's digits, from the point to the last.
  amount.exponent =
      static_cast<std::int32_t>(exponent - static_cast<std::int64_t>(last - point_at));
  amount.negative = item[0] == byte_masks::minus;
  return true;
}

// The length tested before the bytes are classified, which a longer item
// would not need.
inline bool scan_amount(const char* item, std::size_t length, DecimalAmount& amount) {
  return length <= longest_scanned && scan_amount(item, length, scanned_bits(item), amount);
}

}  // namespace items
