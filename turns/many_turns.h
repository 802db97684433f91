#pragma once

// Whole turns of a word and an amount, taken many at a time from the bytes
// a reader has buffered, for a dialogue whose turns come in bulk from a
// file or a pipe. Turns come back as plain records: the word's place among
// known words, and the amount's parts.

#include <cstddef>
#include <cstdint>

#include "items/decimal_amount.h"
#include "items/item_reader.h"
#include "turns/ranked_limits.h"
#include "turns/turn_lanes.h"

namespace turns {

class ManyTurns {
 public:
  static constexpr std::size_t most = Columns::most;

  // Turns from the bytes that `reader` has buffered, by the lanes of
  // `path` (turns/paths.h); none are taken where it is null. Words beginning
  // with `stop`, a byte below 128, end the turns a read takes. Each turn's
  // answer is picked by `limits`, which have rows for every place of the
  // known words, and which an amount of many digits is settled by.
  ManyTurns(items::ItemReader& reader, const KnownWords& words, char stop, const LanePath* path,
            const RankedLimits& limits);

  // As many whole turns as the buffered bytes hold, up to `most`, each
  // taken as reading a word and then an amount would take it; how many.
  // Never reads from the source, so no output waits for it. Stops before
  // a word that begins with `stop`, before an amount that is no number or
  // that the limits leave in doubt, and where the buffered bytes run
  // short; the item reads go on from there, and the next call from where
  // they stop. After a read that took fewer than `most`, the item reads
  // take a turn before the next, and turns_to_wait() more.
  std::size_t read();

  // The turns the item reads take, after the one a read stopped before,
  // before the next read pays: 0 after a read that paid, more after reads
  // that took fewer turns than pay for a call, which cost more than the
  // item reads would spend on them, as where many turns are declined; on
  // the path without lanes, more than any input has.
  std::size_t turns_to_wait() const { return wait_turns_; }

  // The pick of each turn of the last read, as the limits say, into
  // `picks` from the first, several turns at a time by the path's lanes;
  // `picks` has room for `most`.
  void pick(std::size_t* picks) const { lanes_->pick(turns_, taken_, limits_, picks); }

  // The turns of the last read, from the first: each word's place among
  // the known words and each amount's parts.
  const Columns& turns() const { return turns_; }

 private:
  items::BufferedBytes& bytes_;
  const KnownWords& words_;
  char stop_;
  // Null on the path without lanes.
  const LanePath* lanes_;
  RankedLimits limits_;
  // What a read found ahead of the turns it took, for the next.
  ItemWindow window_;
  // After reads that take fewer turns than pay for a call
  // (LanePath::turns_that_pay), a stretch of turns that doubles with each
  // such read and halves with each that pays, up to longest_wait, so that
  // such input costs about what the item reads spend on it. The dialogue
  // counts the turns, so that a turn that waits costs it a count.
  static constexpr std::size_t longest_wait = 4095;
  std::size_t wait_turns_ = 0;
  // Kept from call to call: filling them anew would cost as much as a turn.
  Columns turns_{};
  std::size_t taken_ = 0;
};

}  // namespace turns
