#include "console/many_turns.h"

#include <array>
#include <string_view>
#include <utility>

namespace console {
namespace {

constexpr ManyTurns::Path no_path = {nullptr, nullptr};

ManyTurns::Path lanes_of(PathRequest request) {
  switch (request) {
    case PathRequest::portable:
      return {turn_lanes::take_turns_portable, turn_lanes::pick_turns_portable};
    case PathRequest::sse4:
      return {turn_lanes::take_turns_sse4(), turn_lanes::pick_turns_sse4()};
    case PathRequest::avx2:
      return {turn_lanes::take_turns_avx2(), turn_lanes::pick_turns_avx2()};
    case PathRequest::fastest:
    case PathRequest::none:
      break;
  }
  return no_path;
}

// The widest lanes the processor runs. The scalar lanes are slower than
// the item reads alone, so without vectors the quickest path is none.
ManyTurns::Path path_for(PathRequest request) {
  if (request != PathRequest::fastest) {
    return lanes_of(request);
  }
  for (const PathRequest widest_first : {PathRequest::avx2, PathRequest::sse4}) {
    if (const ManyTurns::Path path = lanes_of(widest_first); path.take != nullptr) {
      return path;
    }
  }
  return no_path;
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
  static const auto runs = [] {
    std::array<PathRequest, 4> requests{};
    std::size_t count = 0;
    for (const PathRequest request :
         {PathRequest::none, PathRequest::portable, PathRequest::sse4, PathRequest::avx2}) {
      if (request == PathRequest::none || lanes_of(request).take != nullptr) {
        requests[count++] = request;
      }
    }
    return std::pair(requests, count);
  }();
  return std::span(runs.first).first(runs.second);
}

}  // namespace console
