#pragma once

namespace console {

// How a reader of many turns at once is asked to go over the bytes. The
// request is settled once, by the processor the reader runs on.
enum class PathRequest {
  fastest,  // the quickest path this processor runs
  none,     // never: every item by the item reads
  sse4,     // lanes of 128-bit vectors, where the processor has SSE4.2
  avx2,     // lanes of 256-bit vectors, where the processor has AVX2
};

// When a reader of many turns reads again after a read that took fewer
// turns than pay for it.
enum class ReadPacing {
  paying,      // after a stretch of bytes that grows while reads do not pay
  every_turn,  // at the next turn: the lanes read every turn they may
};

}  // namespace console
