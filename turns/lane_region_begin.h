// Opens the region of a path's file whose functions are built for the
// instructions its lanes use, LANE_TARGET (a target string such as
// "sse4.2,popcnt"), up to lane_region_end.h, and includes what the
// lanes' steps are written with. No include guard: each path's file opens
// one region, outside any namespace, after the processor's headers.

#if !defined(LANE_TARGET)
#error "a lane region is built for LANE_TARGET, which the path's file defines"
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "items/byte_masks.h"
#include "items/decimal_amount.h"
#include "items/long_amount.h"
#include "turns/paths.h"
#include "turns/set_bit_places.h"
#include "turns/turn_lanes.h"

#define LANE_REGION_PRAGMA_TEXT(...) _Pragma(#__VA_ARGS__)
#define LANE_REGION_PRAGMA(...) LANE_REGION_PRAGMA_TEXT(__VA_ARGS__)
#if defined(__clang__)
LANE_REGION_PRAGMA(clang attribute push(__attribute__((target(LANE_TARGET))), apply_to = function))
#else
#pragma GCC push_options
LANE_REGION_PRAGMA(GCC target(LANE_TARGET))
#endif
