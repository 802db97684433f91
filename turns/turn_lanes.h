#pragma once

// The steps under ManyTurns (many_turns.h): whole turns of a word and an
// amount taken from buffered bytes, written once as a lane algorithm
// (turn_lanes_generic.h) and built for each lane type: 128-bit SSE4.2
// vectors, two turns side by side (turn_lanes_sse4.cpp), and 256-bit AVX2
// vectors, four turns side by side (turn_lanes_avx2.cpp).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "items/amount_scan.h"
#include "items/byte_masks.h"
#include "items/decimal_amount.h"
#include "turns/ranked_limits.h"

namespace turns {

// Not constexpr: a call to either in a constant evaluation is not a
// constant expression, so a list of known words that breaks a limit does
// not compile, and the error names the limit.
void more_known_words_than_a_reader_holds();
void a_known_word_must_have_1_to_7_bytes();

// The bytes of one item that a lane holds: its first word. Longer amounts
// go to scan_amount, longer words match no known word.
inline constexpr std::size_t lane_bytes = 8;

// Words that a reader of many turns recognises, so that a turn's word
// comes back as a number: its place among them counted from 1, or 0 for
// any other word. A word matches when it has exactly the same bytes.
class KnownWords {
 public:
  static constexpr std::size_t most = 8;
  // Its length goes in a key's top byte.
  static constexpr std::size_t longest = lane_bytes - 1;

  // At most `most` words of 1 to `longest` bytes each, known when the
  // program is compiled; others do not compile.
  consteval explicit KnownWords(std::span<const std::string_view> words) : count_(words.size()) {
    if (words.size() > most) {
      more_known_words_than_a_reader_holds();
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].empty() || words[i].size() > longest) {
        a_known_word_must_have_1_to_7_bytes();
      }
      std::uint64_t head = 0;
      for (std::size_t at = 0; at < words[i].size(); ++at) {
        head |= std::uint64_t{static_cast<unsigned char>(words[i][at])} << (8 * at);
      }
      keys_[i] = key_of(head, words[i].size());
    }
  }

  // The key of a word from its first lane_bytes bytes, the first in the
  // lowest place, and its length: its bytes up to `longest`, and its
  // length in the top byte, so that two words have the same key exactly
  // when they are the same. A longer word's key has 8 there and matches
  // none. No word has the key 0. The lanes build it the same way.
  static constexpr std::uint64_t key_of(std::uint64_t head, std::size_t length) {
    const std::size_t kept = std::min(length, longest);
    return (head & ~(~std::uint64_t{0} << (8 * kept))) |
           std::uint64_t{std::min(length, longest + 1)} << 56;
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
  // The key of the word at `place`, below `most`: 0 past count().
  std::uint64_t key(std::size_t place) const { return keys_[place]; }

 private:
  std::size_t count_;
  std::array<std::uint64_t, most> keys_{};
};

// Turns taken at once, a column for each part, so that lanes store a
// part of all their turns at once.
struct Columns {
  // The most turns a call takes: enough that what a call pays once, and
  // the mispredicted ends of its loops, weigh little on each turn.
  static constexpr std::size_t most = 128;

  void set_amount(std::size_t turn, const items::DecimalAmount& amount) {
    digits[turn] = amount.digits;
    exponents[turn] = amount.exponent;
    negatives[turn] = -static_cast<std::int64_t>(amount.negative);
  }

  // Each word's place among the known words, as KnownWords::place_of.
  std::array<std::int64_t, most> words;
  // Each amount's parts; a negative one has all bits set.
  std::array<std::int64_t, most> digits;
  std::array<std::int64_t, most> exponents;
  std::array<std::int64_t, most> negatives;
};

// The turns taken, and where the last one's amount ends.
struct Taken {
  std::size_t count;
  std::size_t end;
};

// The bytes that a call looks at past the end of an item of its window,
// which it takes or reads ahead: the blocks it classifies end at least
// these before `buffered`, and every item of the window ends within them.
// The scan reads scan_reach bytes from an item's start; a long amount's
// settling reads up to amount_reach - 1 bytes past its end.
inline constexpr std::size_t block_bytes = 64;
inline constexpr std::size_t amount_reach = std::max(items::scan_reach, lane_bytes);
inline constexpr std::size_t shortest_input = block_bytes + amount_reach;

// Where the items of a reader's held bytes start and end, found a block of
// 64 bytes at a time ahead of the turns that take them and kept from call
// to call: a call that stops at a turn it declines leaves the items after
// it here, and the next call, after the item reads have taken that turn,
// goes on from them, so that no byte is classified twice. The places count
// from the first byte held; where the reader moves its unread bytes to the
// front, they are moved with them.
class ItemWindow {
 public:
  // Room for the changes of twice the most turns a call takes, and those
  // of a block more, so that the changes still to take are moved to the
  // front once in every few calls, not in each.
  static constexpr std::size_t room = 8 * Columns::most + 2 * block_bytes;

  // Goes on from the byte at `from`, the next the item reads would read,
  // with the held bytes' first byte preceded by `dropped` of the input:
  // the items that end before it are passed, an item it is inside of
  // starts at it, as an item read starting there would take it, and what
  // was classified from a first byte since moved is moved with it. Starts
  // afresh at `from` where nothing kept reaches it.
  void go_on_from(std::uint64_t dropped, std::size_t from) {
    const std::uint64_t moved = dropped - dropped_;
    const std::uint64_t at = from + moved;
    if (at >= classified_) {
      first_ = count_ = 0;
      classified_ = static_cast<std::uint32_t>(from);
      white_before_ = 1;
      dropped_ = dropped;
      return;
    }
    while (first_ + 1 < count_ && changes_[first_ + 1] <= at) {
      first_ += 2;
    }
    if (first_ < count_ && changes_[first_] < at) {
      changes_[first_] = static_cast<std::uint32_t>(at);
    }
    if (moved != 0) {
      for (std::size_t change = first_; change < count_; ++change) {
        changes_[change] -= static_cast<std::uint32_t>(moved);
      }
      classified_ -= static_cast<std::uint32_t>(moved);
      dropped_ = dropped;
    }
  }

  // Whole items found and not taken yet.
  std::size_t items() const { return (count_ - first_) / 2; }
  // The place past the blocks classified.
  std::size_t classified() const { return classified_; }
  // Where the first of them starts: the changes from white space to an
  // item and back, in turn.
  const std::uint32_t* changes() const { return changes_.data() + first_; }
  // Passes the first `count` whole items, taken.
  void take(std::size_t count) { first_ += 2 * count; }

  // Classifies the blocks after those classified, while the window holds
  // fewer than `most_items` whole items and the next block ends at
  // `last_end` at the latest: `white_space(place)` gives the mask of
  // white space of the block at `place`, a bit a byte, and
  // `write_places(out, offset, bits)` writes the places of a mask's set
  // bits, `offset` added, and says how many, with up to `room_past` more
  // written past them. The window's own counts are kept in locals, which
  // the writes of places could otherwise change, for all the compiler
  // knows.
  template <typename WhiteSpace, typename WritePlaces>
  void classify_ahead(std::size_t most_items, std::size_t last_end, std::size_t room_past,
                      WhiteSpace white_space, WritePlaces write_places) {
    std::uint32_t at = classified_;
    std::uint64_t before = white_before_;
    std::size_t first = first_;
    std::size_t count = count_;
    // The loop adds a block's changes while fewer than those of
    // `most_items` are held: room for them and a block more, made once
    // here rather than asked at each block.
    const std::size_t most_changes = 2 * most_items;
    if (first + most_changes + block_bytes + room_past > room) {
      std::copy(changes_.data() + first, changes_.data() + count, changes_.data());
      count -= first;
      first = 0;
    }
    while (count - first < most_changes && at + block_bytes <= last_end) {
      const std::uint64_t white = white_space(at);
      count += write_places(changes_.data() + count, at, white ^ (white << 1 | before));
      before = white >> 63;
      at += block_bytes;
    }
    classified_ = at;
    white_before_ = before;
    first_ = first;
    count_ = count;
  }

 private:
  std::uint64_t dropped_ = 0;
  std::uint32_t classified_ = 0;
  std::uint64_t white_before_ = 1;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::array<std::uint32_t, room> changes_;
};

// Whole turns from the bytes at `held`, of which `buffered` (at least
// `from` + shortest_input) may be read, starting at `from`, into `turns`
// from its start, each taken as reading a word and then an amount would
// take it from there, with the items found in `window`, which the call
// classifies further as the turns need, and which has gone on from
// `from`. Stops before a word that begins with `stop` (a byte below 128),
// before an amount that is no number or that `limits` leave in doubt
// even by its nearest double (settled_long_amount, settled_doubt), and
// before a turn that may run past the bytes looked at; the items after
// those stay in `window`.
using TakeTurns = Taken (*)(const char* held, std::size_t from, std::size_t buffered,
                            ItemWindow& window, const KnownWords& words, const RankedLimits& limits,
                            Columns& turns, char stop);

// The parts of an amount of more digits than the lanes and the scan hold,
// the `length` bytes at `item`, for the word at `place`, as the pick
// compares them with `limits`: its first most_digits digits, which pick
// as the whole amount does unless digits that are not zero were cut off
// and a limit of its row is the integer just below the whole amount's
// digits, which leaves the pick in doubt: settled_doubt then. False where
// that leaves it in doubt, and where the bytes are no whole amount: the
// item reads take that turn, with the exact conversion.
bool settled_long_amount(const char* item, std::size_t length, std::int64_t place,
                         const RankedLimits& limits, items::DecimalAmount& amount);

// The doubt above settled, where the first digits, negated for a negative
// amount as `low`, stand at the limits of the ranks of `ranks` (a bit
// each): the whole amount at `item` passes them where its nearest double,
// from its first 19 digits (items::nearest_double), is at least each
// rank's least passing double. Left in doubt where those digits leave the
// nearest double in doubt too, or it passes some of the ranks and not
// others: the item reads take that turn, with the exact conversion.
enum class Doubt { passes_none, passes, left };
Doubt settled_doubt(const char* item, std::size_t length, std::int64_t place,
                    const RankedLimits& limits, unsigned ranks);
static_assert(RankedLimits::ranks <= 32, "a bit of an unsigned for each rank");

// `amount`, the first digits of an amount in doubt, as `doubt` settles it;
// false where it is left in doubt. A positive amount's digits are `low`,
// which pass no limit at `low`, and a negative one's, negated, `low` + 1,
// which pass it: each takes one more digit in the last place where that
// puts it on the side that the nearest double falls on (which may give it
// a digit more than a DecimalAmount otherwise holds).
inline bool settled_as(Doubt doubt, items::DecimalAmount& amount) {
  amount.digits += static_cast<std::int64_t>((doubt == Doubt::passes) != amount.negative);
  return doubt != Doubt::left;
}

// The pick of each of the first `count` turns, as RankedLimits says, into
// `picks`, which has room for Columns::most; the picks past `count` mean
// nothing. The columns hold turns taken with the known words that the
// limits have rows for, or zeros.
using PickTurns = void (*)(const Columns& turns, std::size_t count, const RankedLimits& limits,
                           std::size_t* picks);

// The steps of a path with lanes, built from the one lane algorithm over
// its lane type.
struct LanePath {
  // The fewest turns for which a call pays what it costs once: fewer are
  // quicker for the item reads.
  std::size_t turns_that_pay;
  TakeTurns take;
  PickTurns pick;
};

}  // namespace turns
