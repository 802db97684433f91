#include "console/many_turns.h"

#include <array>
#include <string_view>

namespace console {
namespace {

// The scalar lanes are slower than the item reads alone, so the quickest
// path without AVX2 is none. A path picks by its own lanes too.
ManyTurns::Path path_for(PathRequest request) {
  const ManyTurns::Path portable = {turn_lanes::take_turns_portable,
                                    turn_lanes::pick_turns_portable};
  const ManyTurns::Path avx2 = {turn_lanes::take_turns_avx2(), turn_lanes::pick_turns_avx2()};
  switch (request) {
    case PathRequest::fastest:
    case PathRequest::avx2:
      return avx2;
    case PathRequest::portable:
      return portable;
    case PathRequest::none:
      break;
  }
  return {nullptr, nullptr};
}

}  // namespace

ManyTurns::ManyTurns(BufferedBytes& bytes, const KnownWords& words, char stop)
    : bytes_(bytes), words_(words), stop_(stop), path_(path_for(bytes.path_request())) {}

std::size_t ManyTurns::read() {
  const std::string_view unread = bytes_.unread();
  if (path_.take == nullptr || unread.size() < turn_lanes::shortest_input) {
    return 0;
  }
  const turn_lanes::Taken taken = path_.take(unread.data(), unread.size(), words_, turns_, stop_);
  bytes_.take(taken.end);
  taken_ = taken.count;
  return taken.count;
}

std::span<const PathRequest> ManyTurns::runnable() {
  static constexpr std::array<PathRequest, 3> all = {PathRequest::none, PathRequest::portable,
                                                     PathRequest::avx2};
  return std::span(all).first(turn_lanes::take_turns_avx2() != nullptr ? 3 : 2);
}

}  // namespace console
