#pragma once

// For the tests and fuzz targets that run every path of ManyTurns: the
// paths and lane families this processor runs, and the turns a read took.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "items/decimal_amount.h"
#include "turns/many_turns.h"
#include "turns/turn_lanes.h"

namespace console {

// The requests this processor runs, none first: each names a path of its
// own, and `fastest` one of them.
std::span<const PathRequest> runnable_paths();
// The lane families this processor runs.
std::span<const turn_lanes::LaneFamily* const> runnable_lanes();

// The name of `path`, as the lane family of its name calls itself.
inline const char* path_name(PathRequest path) {
  switch (path) {
    case PathRequest::fastest:
      return "fastest";
    case PathRequest::none:
      return "none";
    case PathRequest::sse4:
      return "sse4";
    case PathRequest::avx2:
      return "avx2";
  }
  return "?";
}

// Limits that no amount's digits equal, for every place of known words:
// a read by them leaves no amount in doubt.
inline const RankedLimits& limits_of_no_doubt() {
  static constexpr std::size_t places = turn_lanes::KnownWords::most + 1;
  static const std::array<RankedLimits::Row, places> rows = [] {
    std::array<RankedLimits::Row, places> filled{};
    for (RankedLimits::Row& row : filled) {
      row.fill(std::numeric_limits<std::int64_t>::min());
    }
    return filled;
  }();
  static const std::array<std::size_t, places> firsts{};
  static const RankedLimits limits{0, 0, rows.data(), firsts.data()};
  return limits;
}

// Whole turns from the `buffered` bytes at `bytes` by `family`, from the
// first byte and with nothing classified before, as a first read takes
// them.
inline turn_lanes::Taken take_fresh(const turn_lanes::LaneFamily& family, const char* bytes,
                                    std::size_t buffered, const turn_lanes::KnownWords& words,
                                    turn_lanes::Columns& turns, char stop,
                                    const RankedLimits& limits = limits_of_no_doubt()) {
  turn_lanes::ItemWindow window;
  window.go_on_from(0, 0);
  return family.take(bytes, 0, buffered, window, words, limits, turns, stop);
}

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
