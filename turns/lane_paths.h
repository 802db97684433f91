#pragma once

// The lane families behind the paths of ManyTurns: the one a request
// settles on, and, for the tests, fuzz targets and benchmarks that run
// every path, those this processor runs and the turns a read took.

#include <cstddef>
#include <cstdint>
#include <span>

#include "items/decimal_amount.h"
#include "turns/many_turns.h"
#include "turns/turn_lanes.h"

namespace console {

namespace turn_lanes {

// The family that `request` runs on this processor; null for none, and
// where the processor cannot run the family asked for.
const LaneFamily* settled_lanes(PathRequest request);

}  // namespace turn_lanes

// The requests this processor runs, none first: each names a path of its
// own, and `fastest` one of them.
std::span<const PathRequest> runnable_paths();
// The lane families this processor runs.
std::span<const turn_lanes::LaneFamily* const> runnable_lanes();

// Turn `turn` of a read's last call: its word's place among the known
// words, from 1, or 0 for any other word; and its amount.
struct ManyTurnsSeen {
  static std::int64_t word(const ManyTurns& many, std::size_t turn) {
    return many.turns_.words[turn];
  }
  static DecimalAmount amount(const ManyTurns& many, std::size_t turn) {
    return many.turns_.amount(turn);
  }
};

}  // namespace console
