#pragma once

// Whole turns of a word and an amount, taken many at a time from the bytes
// a reader has buffered, for a dialogue whose turns come in bulk from a
// file or a pipe. Turns come back as plain records: the word's place among
// known words, and the amount's parts.

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/buffered_bytes.h"
#include "console/decimal_amount.h"
#include "console/turn_lanes.h"

namespace console {

using turn_lanes::KnownWords;
using turn_lanes::RankedLimits;

class ManyTurns {
 public:
  static constexpr std::size_t most = turn_lanes::Columns::most;

  // Turns from the bytes of `bytes`, by the path it was asked for, settled
  // here once: a path the processor cannot run reads none. Words beginning
  // with `stop`, a byte below 128, end the turns a read takes.
  ManyTurns(BufferedBytes& bytes, const KnownWords& words, char stop);

  // As many whole turns as the buffered bytes hold, up to `most`, each
  // taken as reading a word and then an amount would take it; how many.
  // Never reads from the source, so no output waits for it. Stops before
  // a word that begins with `stop`, before an amount that scan_amount
  // declines, and where the buffered bytes run short; the item reads go on
  // from there, and the next call from where they stop.
  std::size_t read();

  // Turn `turn` of the last read: its word's place among the known words,
  // from 1, or 0 for any other word; and its amount.
  std::int64_t word(std::size_t turn) const { return turns_.words[turn]; }
  DecimalAmount amount(std::size_t turn) const { return turns_.amount(turn); }

  // The pick of each turn of the last read, as RankedLimits says, into
  // `picks` from the first, several turns at a time by the path's lanes;
  // `picks` has room for `most`, and the limits rows for every place of
  // the known words.
  void pick(const RankedLimits& limits, std::size_t* picks) const {
    lanes_->pick(turns_, taken_, limits, picks);
  }

  // False when no read ever takes a turn: on the path none, and where the
  // processor cannot run the path asked for.
  bool reads_any() const { return lanes_ != nullptr; }

  // The requests this processor can run, for the tests that run each.
  static std::span<const PathRequest> runnable();
  // The lane families this processor runs, the portable one first, for
  // the tests that hold each to the bytes.
  static std::span<const turn_lanes::LaneFamily* const> runnable_lanes();

 private:
  BufferedBytes& bytes_;
  const KnownWords& words_;
  char stop_;
  // Null on the path none.
  const turn_lanes::LaneFamily* lanes_;
  // Kept from call to call: filling them anew would cost as much as a turn.
  turn_lanes::Columns turns_{};
  std::size_t taken_ = 0;
};

}  // namespace console
