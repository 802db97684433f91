/*
 * Settles on one lane family when a ManyTurns is built, then has each read hand that family the
 * buffered bytes. A null family stands both for the path none and for lanes the processor lacks; a
 * read then returns 0 and consumes nothing. Otherwise the lanes fill turns_, and the end they
 * report moves the buffer on. The lists of runnable paths rest on the same null test.
 */
#include "console/many_turns.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace console {
namespace {

using turn_lanes::LaneFamily;

const LaneFamily* lanes_of(PathRequest request) {
  switch (request) {
    case PathRequest::portable:
      return &turn_lanes::portable_lanes();
    case PathRequest::sse4:
      return turn_lanes::sse4_lanes();
    case PathRequest::avx2:
      return turn_lanes::avx2_lanes();
    case PathRequest::fastest:
    case PathRequest::none:
      break;
  }
  return nullptr;
}

// The items of `all` that `keep` holds for, in order.
template <typename Item, std::size_t size>
struct Kept {
  std::array<Item, size> items{};
  std::size_t count = 0;
  // Points into this object, so the span is good only while the Kept lives.
  std::span<const Item> view() const { return std::span(items).first(count); }
};

template <typename Item, std::size_t size, typename Keep>
Kept<Item, size> kept(const std::array<Item, size>& all, Keep keep) {
  Kept<Item, size> chosen;
  for (const Item& item : all) {
    if (keep(item)) {
      chosen.items[chosen.count++] = item;
    }
  }
  return chosen;
}

// The widest lanes the processor runs. The scalar lanes are slower than
// the item reads alone, so without vectors the quickest path is none.
const LaneFamily* lanes_for(PathRequest request) {
  // A path asked for by name has no fallback: avx2 on a processor without it gives null, not the
  // sse4 lanes.
  if (request != PathRequest::fastest) {
    return lanes_of(request);
  }
  const LaneFamily* const avx2 = turn_lanes::avx2_lanes();
  return avx2 != nullptr ? avx2 : turn_lanes::sse4_lanes();
}

}  // namespace

ManyTurns::ManyTurns(BufferedBytes& bytes, const KnownWords& words, char stop)
    : bytes_(bytes), words_(words), stop_(stop), lanes_(lanes_for(bytes.path_request())) {}

std::size_t ManyTurns::read() {
  const std::string_view unread = bytes_.unread();
  if (lanes_ == nullptr || unread.size() < turn_lanes::shortest_input) {
    return 0;
  }
  const turn_lanes::Taken taken = lanes_->take(unread.data(), unread.size(), words_, turns_, stop_);
  // Bytes past `taken.end` stay unread, so a turn cut short by the buffer's end is still whole for
  // a later read.
  bytes_.take(taken.end);
  taken_ = taken.count;
  return taken.count;
}

std::span<const PathRequest> ManyTurns::runnable() {
  // Static because the returned span points into it. With SSE4 but no AVX2 it holds none, portable
  // and sse4, a count of 3 in an array of 4.
  static const auto runs = kept(
      std::array{PathRequest::none, PathRequest::portable, PathRequest::sse4, PathRequest::avx2},
      [](PathRequest request) {
        // none needs its own test, since lanes_of gives null for it too.
        return request == PathRequest::none || lanes_of(request) != nullptr;
      });
  return runs.view();
}

std::span<const LaneFamily* const> ManyTurns::runnable_lanes() {
  static const auto runs = kept(
      std::array{&turn_lanes::portable_lanes(), turn_lanes::sse4_lanes(), turn_lanes::avx2_lanes()},
      [](const LaneFamily* family) { return family != nullptr; });
  return runs.view();
}

}  // namespace console
