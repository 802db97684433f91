#pragma once

// Many turns read at once, for ItemReader::read_words_and_amounts: the
// buffered bytes are classified 64 at a time into a mask of white space,
// one bit a byte; the places where items start and end are read off the
// masks; and the turns' amounts are read from their items.
//
// There are two ways to do it, with the same results: with AVX2 on
// processors that have it, which looks the places up a byte of the mask at
// a time and reads four amounts side by side, one in each 64-bit lane; and
// a scalar twin that runs anywhere, eight bytes at a time and one turn
// after another, which the tests and fuzz targets hold the AVX2 path to.
// The masks see the first byte in the lowest place, so these are used on
// little-endian machines only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/decimal_amount.h"

namespace console::bulk_items {

// A turn of a word and an amount. The word points into the reader's buffer
// and is good until its next read.
struct WordAndAmount {
  std::string_view word;
  DecimalAmount amount;
};

// The turns taken, and where the last one's amount ends.
struct TakenTurns {
  std::size_t count;
  std::size_t end;
};

// The bytes that a call looks at past the start of the last item it
// takes: it takes no item that starts later than `buffered` less these.
inline constexpr std::size_t block_bytes = 64;
inline constexpr std::size_t amount_reach = 40;
inline constexpr std::size_t shortest_input = block_bytes + amount_reach;

// Whole turns from `bytes`, of which `buffered` (at least shortest_input)
// are buffered, into `turns` from its start, each taken as reading a word
// and then an amount would take it from there, as if white space came
// before `bytes`. Stops before a word that begins with `stop`, before an
// amount that amount_of declines, and before a turn that may run past the
// bytes looked at.
using TakeTurns = TakenTurns (*)(const char* bytes, std::size_t buffered,
                                 std::span<WordAndAmount> turns, char stop);

TakenTurns take_turns_by_words(const char* bytes, std::size_t buffered,
                               std::span<WordAndAmount> turns, char stop);
// Null where the processor lacks AVX2 or the build cannot target it.
TakeTurns take_turns_avx2();

// The steps on their own, for the tests that hold each path to its twin.

// Bit i set where byte i of the 64 at `block` is white space.
using WhiteSpaceMask = std::uint64_t (*)(const char* block);
std::uint64_t white_space_mask_by_words(const char* block);
WhiteSpaceMask white_space_mask_avx2();

// The amount that the `length` bytes at `item` spell, where those are one
// that reading an amount takes whole, so that a byte after them would end
// it, with at most DecimalAmount::most_digits digits, the sign, digits and
// point within 16 bytes, and an exponent of at most four digits: true, and
// the amount. False for anything else. Reads amount_reach bytes at `item`.
using AmountOf = bool (*)(const char* item, std::size_t length, DecimalAmount& amount);
bool amount_of_by_words(const char* item, std::size_t length, DecimalAmount& amount);
AmountOf amount_of_avx2();

}  // namespace console::bulk_items
