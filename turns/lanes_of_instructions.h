// A path's lanes built from its PathInstructions: the vector lane type over them
// (vector_lanes.h) and the lane algorithm over that (turn_lanes_generic.h),
// which ends in `path`, the path's LanePath. No include guard: each
// path's file includes it once, after its PathInstructions, in an unnamed namespace
// of its own within its lane region, so that each path has its own copy
// of the algorithm, built for its target and seen by no other file.

#include "turns/vector_lanes.h"

using Lanes = VectorLanes<PathInstructions>;

#include "turns/turn_lanes_generic.h"
