/*
 * Filters fixed lists of paths and lane families down to what this processor runs, once each on
 * the first call, into function statics that the returned spans keep pointing at.
 */
#include "turns/lane_paths.h"

#include <array>

namespace console {
namespace {

// The items of `all` that are not null, in order.
template <typename Item, std::size_t size>
struct Runnable {
  std::array<Item, size> items{};
  std::size_t count = 0;

  template <typename Runs>
  Runnable(const std::array<Item, size>& all, Runs runs) {
    for (const Item& item : all) {
      if (runs(item)) {
        items[count++] = item;
      }
    }
  }
  std::span<const Item> view() const { return std::span(items).first(count); }
};

}  // namespace

std::span<const PathRequest> runnable_paths() {
  static const Runnable runs(
      std::array{PathRequest::none, PathRequest::sse4, PathRequest::avx2}, [](PathRequest request) {
        // The path none has null lanes too, so it is let through before a null can mean that the
        // processor lacks the path.
        return request == PathRequest::none || turn_lanes::settled_lanes(request) != nullptr;
      });
  return runs.view();
}

std::span<const turn_lanes::LaneFamily* const> runnable_lanes() {
  static const Runnable runs(
      std::array{turn_lanes::sse4_lanes(), turn_lanes::avx2_lanes()},
      [](const turn_lanes::LaneFamily* family) { return family != nullptr; });
  return runs.view();
}

}  // namespace console
