#pragma once

// An amount of more digits than a DecimalAmount holds, settled from its
// leading digits wherever they settle it: its first 19 significant digits
// and whether any digit after them is not zero, scanned from an item whose
// end is known, and converted to the nearest double where those digits
// and the same plus one in the last give the same double. What they leave
// in doubt goes to the library's exact conversion.

#include <cstddef>
#include <cstdint>

#include "items/amount_scan.h"
#include "items/decimal_amount.h"

namespace items {

// Every integer of this many decimal digits fits 64 bits, and so does one
// more than the largest of them.
inline constexpr std::size_t most_leading_digits = 19;

struct LongAmount {
  // The first most_leading_digits significant digits, as one integer.
  std::uint64_t digits;
  // The power of ten of the last of them.
  std::int32_t exponent;
  bool negative;
  // A digit after them is not zero: the amount lies between `digits` and
  // `digits` + 1, times ten to the power `exponent`.
  bool truncated;
  // How many digits `digits` holds: up to most_leading_digits.
  std::size_t count;

  // The same amount cut to its first most_digits digits, which the limits
  // of a read of many turns compare: true where digits were cut that are
  // not all zero, or were already.
  bool cut_to_decimal(DecimalAmount& amount) const;
};

// The exponent written after the letter at `letter` of the `length` bytes
// at `item`, whose digits are the bits of `digits`, a bit a byte: perhaps
// a sign, then 1 to most_exponent_digits digits, which end the item.
// False for any other bytes there. Reads up to eight bytes from the
// letter on. The reads of many turns take it too, from their own classes.
bool exponent_after_letter(const char* item, std::size_t length, std::size_t letter,
                           std::uint64_t digits, std::int64_t& exponent);

// The longest item scan_long_amount takes: a bit for each of its bytes in
// a word.
inline constexpr std::size_t longest_long_amount = 64;

// The bytes past an item that its scan may read: it reads sixteen at a
// time from the item's first.
inline constexpr std::size_t long_scan_past = 16 - 1;

// The bytes past an item that scan_leading_amount may read: its digits'
// two words from the first significant one, and a byte further on for
// those past the point.
inline constexpr std::size_t leading_scan_past = 16;

// The bytes from an item's start that long_item_length reads.
inline constexpr std::size_t long_item_reach = longest_long_amount + 16;

// The length of the item at `item` as an amount's read takes it: its bytes
// up to the first outside byte_masks::amount_item_range, up to one past
// longest_long_amount, which no long amount is. Reads long_item_reach
// bytes.
std::size_t long_item_length(const char* item);

// The parts of the `length` bytes at `item`, all of them, where they are
// one whole amount as read_amount takes it, of at most
// longest_long_amount bytes and most_exponent_digits digits of an
// exponent; false for anything else. Reads up to long_scan_past bytes
// past the item.
bool scan_long_amount(const char* item, std::size_t length, LongAmount& amount);

// The parts of the `length` bytes at `item` as scan_long_amount takes
// them, cut to their first most_digits significant digits, as
// LongAmount::cut_to_decimal cuts them, and `cut` as it says; false where
// scan_long_amount is. Reads up to leading_scan_past bytes past the item.
bool scan_leading_amount(const char* item, std::size_t length, DecimalAmount& amount, bool& cut);

// The nearest double to `amount`, where its leading digits settle it and
// its exponent is among those the converter holds powers of five for;
// false where they leave it in doubt, or it is beyond them.
bool nearest_double(const LongAmount& amount, double& value);

// The nearest double to the amount at `item`, which scan_long_amount took
// whole and which a byte that no amount holds follows, by the C library's
// exact conversion (as converted_magnitude), for what nearest_double
// leaves.
double nearest_by_library(const char* item);

}  // namespace items
