#pragma once

// The paths a read of many turns goes by: the item reads alone (none), or
// lanes of vector words that take several turns side by side. One table
// lists the paths with lanes; the path a dialogue reads by, the names
// that the build and the tests ask for, and the paths the tests run are
// all found from it.

#include <algorithm>
#include <array>
#include <string_view>

#include "turns/turn_lanes.h"

namespace turns {

// Each path's own file defines its getter: the path, or null where the
// processor cannot run it or the build cannot target it. The processor is
// asked once.
const LanePath* sse4_path();
const LanePath* avx2_path();

struct PathRow {
  std::string_view name;
  const LanePath* (*on_this_processor)();
};

// The paths with lanes, narrowest first: the fastest path a processor runs
// is the last of them that it runs, or none.
inline constexpr std::array lane_paths = {
    PathRow{"sse4", &sse4_path},
    PathRow{"avx2", &avx2_path},
};

// The path without lanes, on which no read of many turns takes a turn,
// and the request for the fastest path the processor runs.
inline constexpr std::string_view no_lanes = "none";
inline constexpr std::string_view fastest = "fastest";

// Whether `request` asks for a path: fastest, none, or a row's name.
constexpr bool is_path_request(std::string_view request) {
  return request == fastest || request == no_lanes ||
         std::ranges::any_of(lane_paths,
                             [request](const PathRow& row) { return row.name == request; });
}

// The path that `request` settles on here: the row of its name where the
// processor runs it, the last row it runs for fastest; null for none, for
// a path the processor cannot run, and for no path.
const LanePath* settled_path(std::string_view request);

}  // namespace turns
