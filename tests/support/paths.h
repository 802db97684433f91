#pragma once

// For the tests, fuzz targets and benchmarks that run every path of the
// reads of many turns: the paths this processor runs, found from the
// table of turns/paths.h; a read by a path's lanes as a first read takes
// it; and a dialogue that reads by the path it is given.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/conversation.h"
#include "items/decimal_amount.h"
#include "items/item_reader.h"
#include "turns/many_turns.h"
#include "turns/paths.h"
#include "turns/ranked_limits.h"
#include "turns/turn_lanes.h"

namespace test_support {

using turns::LanePath;

struct RunnablePath {
  std::string_view name;
  // Null for the path without lanes.
  const LanePath* lanes;
};

// The paths this processor runs: the one without lanes first, then the
// table's rows in order.
std::span<const RunnablePath> runnable_paths();
// The same without the path without lanes.
std::span<const RunnablePath> runnable_lane_paths();

// Limits that no amount's digits equal, for every place of known words:
// a read by them leaves no amount in doubt, and picks each turn's word
// place.
const turns::RankedLimits& limits_of_no_doubt();

// Whole turns from the `buffered` bytes at `bytes` by `lanes`, from the
// first byte and with nothing classified before, as a first read takes
// them.
turns::Taken take_fresh(const LanePath& lanes, const char* bytes, std::size_t buffered,
                        const turns::KnownWords& words, turns::Columns& turns, char stop,
                        const turns::RankedLimits& limits = limits_of_no_doubt());

// The amount of turn `turn` of `turns`, as its columns hold it.
items::DecimalAmount amount_of(const turns::Columns& turns, std::size_t turn);

// A dialogue that reads many turns at once by a path, as rainfind's does.
using DialogueByPath = void (*)(items::ItemReader& in, console::TextWriter& out,
                                const LanePath* path);

// When the reads of many turns read again after a read that took fewer
// turns than pay for it.
enum class ReadPacing {
  as_the_path_pays,  // after the wait the path's own figures ask for
  every_turn,        // at the next turn, so that the lanes read every turn they may
};

// `dialogue` by `path`, as a conversation to hold. Read at every turn, it
// reads by the same lanes with no turn too few to pay for a read.
class DialogueOnPath final : public console::Conversation {
 public:
  DialogueOnPath(DialogueByPath dialogue, const LanePath* path,
                 ReadPacing pacing = ReadPacing::as_the_path_pays);

  bool hold(console::ByteSource& input, console::TextWriter& output) const override;

 private:
  DialogueByPath dialogue_;
  const LanePath* path_;
  // The path's steps with nothing to pay for, read at every turn.
  LanePath paying_nothing_{};
  bool every_turn_;
};

}  // namespace test_support
