#include "console/many_turns.h"

#include <array>
#include <string_view>

namespace console {
namespace {

// The scalar lanes are slower than the item reads alone, so the quickest
// path without AVX2 is none.
turn_lanes::TakeTurns take_turns_for(PathRequest request) {
  switch (request) {
    case PathRequest::fastest:
    case PathRequest::avx2:
      return turn_lanes::take_turns_avx2();
    case PathRequest::portable:
      return turn_lanes::take_turns_portable;
    case PathRequest::none:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

ManyTurns::ManyTurns(BufferedBytes& bytes, const KnownWords& words, char stop)
    : bytes_(bytes), words_(words), stop_(stop), take_(take_turns_for(bytes.path_request())) {}

std::size_t ManyTurns::read() {
  const std::string_view unread = bytes_.unread();
  if (take_ == nullptr || unread.size() < turn_lanes::shortest_input) {
    return 0;
  }
  const turn_lanes::Taken taken = take_(unread.data(), unread.size(), words_, turns_, stop_);
  bytes_.take(taken.end);
  return taken.count;
}

std::span<const PathRequest> ManyTurns::runnable() {
  static constexpr std::array<PathRequest, 3> all = {PathRequest::none, PathRequest::portable,
                                                     PathRequest::avx2};
  return std::span(all).first(turn_lanes::take_turns_avx2() != nullptr ? 3 : 2);
}

}  // namespace console
