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

// When a reader of many turns reads again after a read that took fewer
// turns than pay for it.
enum class ReadPacing {
  paying,      // after a stretch of bytes that grows while reads do not pay
  every_turn,  // at the next turn: the lanes read every turn they may
};

class ManyTurns {
 public:
  static constexpr std::size_t most = Columns::most;

  // Turns from the bytes that `reader` has buffered, by the lanes of
  // `path` (turns/paths.h); none are taken where it is null. Words beginning
  // with `stop`, a byte below 128, end the turns a read takes. Each turn's
  // answer is picked by `limits`, which have rows for every place of the
  // known words, and which an amount of many digits is settled by.
  ManyTurns(items::ItemReader& reader, const KnownWords& words, char stop, const LanePath* path,
            const RankedLimits& limits, ReadPacing pacing = ReadPacing::paying);

  // As many whole turns as the buffered bytes hold, up to `most`, each
  // taken as reading a word and then an amount would take it; how many.
  // Never reads from the source, so no output waits for it. Stops before
  // a word that begins with `stop`, before an amount that is no number or
  // that the limits leave in doubt, and where the buffered bytes run
  // short; the item reads go on from there, and the next call from where
  // they stop.
  std::size_t read() {
    // The turn a read stopped before is the item reads' to take: until
    // they have, and for the wait after reads that did not pay, a read
    // takes none (resume_at_).
    const std::size_t from = bytes_.taken();
    return bytes_.dropped() + from < resume_at_ ? 0 : read_from(from);
  }

  // The pick of each turn of the last read, as the limits say, into
  // `picks` from the first, several turns at a time by the path's lanes;
  // `picks` has room for `most`.
  void pick(std::size_t* picks) const { lanes_->pick(turns_, taken_, limits_, picks); }

  // The turns of the last read, from the first: each word's place among
  // the known words and each amount's parts.
  const Columns& turns() const { return turns_; }

  // False when no read ever takes a turn: on the path without lanes.
  bool reads_any() const { return lanes_ != nullptr; }

 private:
  std::size_t read_from(std::size_t from);

  items::BufferedBytes& bytes_;
  const KnownWords& words_;
  char stop_;
  // Null on the path without lanes.
  const LanePath* lanes_;
  RankedLimits limits_;
  ReadPacing pacing_;
  // What a read found ahead of the turns it took, for the next.
  ItemWindow window_;
  // Where the next read may start, in bytes of the input: past the place
  // where the last read that took fewer than the most turns stopped, which
  // is before a turn it declined or where the bytes ran short, and neither
  // changes until the item reads move on. After reads that take fewer
  // turns than pay for a call (LanePath::turns_that_pay), which cost
  // more than the item reads would spend on their turns, as where many
  // turns are declined, by a stretch of bytes that doubles with each such
  // read and halves with each that pays, up to longest_wait, so that such
  // input costs about what the item reads spend on it.
  static constexpr std::uint64_t longest_wait = 65535;
  std::uint64_t resume_at_ = 0;
  std::uint64_t wait_bytes_ = 0;
  // Kept from call to call: filling them anew would cost as much as a turn.
  Columns turns_{};
  std::size_t taken_ = 0;
};

}  // namespace turns
