#pragma once

// Many turns read at once, for ItemReader::read_words_and_amounts: the
// buffered bytes are classified 64 at a time into a mask of white space,
// one bit a byte; the places where items start and end are read off the
// masks; and the turns' words are looked up among the known words and
// their amounts read from their items, into columns.
//
// There are two ways to do it, with the same results: with AVX2 on
// processors that have it, which looks the places up a byte of the mask at
// a time and reads four turns side by side, one in each 64-bit lane; and
// a scalar twin that runs anywhere, eight bytes at a time and one turn
// after another, which the tests and fuzz targets hold the AVX2 path to.
// The masks see the first byte in the lowest place, so these are used on
// little-endian machines only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "console/decimal_amount.h"

namespace console::bulk_items {

// Words that the bulk reads recognise, so that a turn's word comes back as
// a number, found four turns at a time: its place among them counted from
// 1, or 0 for any other word. A word matches when it has exactly the same
// bytes.
class KnownWords {
 public:
  static constexpr std::size_t most = 8;
  static constexpr std::size_t longest = 7;

  // At most `most` words of 1 to `longest` bytes each; others throw
  // std::invalid_argument, so that a constant one does not compile.
  constexpr explicit KnownWords(std::span<const std::string_view> words) : count_(words.size()) {
    if (words.size() > most) {
      throw std::invalid_argument("more known words than a reader holds");
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].empty() || words[i].size() > longest) {
        throw std::invalid_argument("a known word must have 1 to 7 bytes");
      }
      keys_[i] = key_of(words[i].data(), words[i].size());
    }
  }

  // The bytes of a word of up to `longest` bytes, the first in the lowest
  // place, and its length in the top byte: two words have the same key
  // exactly when they are the same. A longer word's key has 8 there and
  // matches none. No word has the key 0.
  static constexpr std::uint64_t key_of(const char* bytes, std::size_t length) {
    std::uint64_t packed = std::uint64_t{std::min(length, longest + 1)} << 56;
    for (std::size_t i = 0; i < std::min(length, longest); ++i) {
      packed |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return packed;
  }

  // 1 + the place of the word with `key`, or 0.
  std::int64_t place_of(std::uint64_t key) const {
    std::int64_t place = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      place |= static_cast<std::int64_t>(keys_[i] == key) * static_cast<std::int64_t>(i + 1);
    }
    return place;
  }

  std::size_t count() const { return count_; }
  std::uint64_t key(std::size_t place) const { return keys_[place]; }

 private:
  std::size_t count_;
  std::array<std::uint64_t, most> keys_{};
};

// Turns taken at once, a column for each part, so that four turns are
// stored with a store per part and read back alike.
struct TurnColumns {
  static constexpr std::size_t most = 64;

  DecimalAmount amount(std::size_t turn) const {
    return {digits[turn], static_cast<std::int32_t>(exponents[turn]), negatives[turn] != 0};
  }
  void set_amount(std::size_t turn, const DecimalAmount& amount) {
    digits[turn] = amount.digits;
    exponents[turn] = amount.exponent;
    negatives[turn] = -static_cast<std::int64_t>(amount.negative);
  }

  // Each word's place among the known words, as KnownWords::place_of.
  std::array<std::int64_t, most> known_words;
  // Each amount's DecimalAmount parts; a negative one has all bits set.
  std::array<std::int64_t, most> digits;
  std::array<std::int64_t, most> exponents;
  std::array<std::int64_t, most> negatives;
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
using TakeTurns = TakenTurns (*)(const char* bytes, std::size_t buffered, const KnownWords& words,
                                 TurnColumns& turns, char stop);

TakenTurns take_turns_by_words(const char* bytes, std::size_t buffered, const KnownWords& words,
                               TurnColumns& turns, char stop);
// Null where the processor lacks AVX2 (or the BMI and POPCNT that come
// with it), where the operating system does not keep its registers, or
// where the build cannot target it. The processor is asked on the first
// call of any of these, once.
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
