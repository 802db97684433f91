#include "support/paths.h"

#include <array>
#include <limits>

namespace test_support {
namespace {

using turns::lane_paths;

struct Runnable {
  std::array<RunnablePath, lane_paths.size() + 1> paths{};
  std::size_t count = 0;

  Runnable() {
    paths[count++] = {turns::no_lanes, nullptr};
    for (const turns::PathRow& row : lane_paths) {
      if (const LanePath* const lanes = row.on_this_processor()) {
        paths[count++] = {row.name, lanes};
      }
    }
  }
};

const Runnable& runnable() {
  static const Runnable found;
  return found;
}

}  // namespace

std::span<const RunnablePath> runnable_paths() {
  return std::span(runnable().paths).first(runnable().count);
}

std::span<const RunnablePath> runnable_lane_paths() { return runnable_paths().subspan(1); }

const turns::RankedLimits& limits_of_no_doubt() {
  static constexpr std::size_t places = turns::KnownWords::most + 1;
  static const std::array<turns::RankedLimits::Row, places> rows = [] {
    std::array<turns::RankedLimits::Row, places> filled{};
    for (turns::RankedLimits::Row& row : filled) {
      row.fill(std::numeric_limits<std::int64_t>::min());
    }
    return filled;
  }();
  static const std::array<std::size_t, places> firsts{};
  static const std::array<turns::RankedLimits::Doubles, places> least_passing{};
  static const turns::RankedLimits limits{0, 0, rows.data(), firsts.data(), least_passing.data()};
  return limits;
}

turns::Taken take_fresh(const LanePath& lanes, const char* bytes, std::size_t buffered,
                        const turns::KnownWords& words, turns::Columns& turns, char stop,
                        const turns::RankedLimits& limits) {
  turns::ItemWindow window;
  window.go_on_from(0, 0);
  return lanes.take(bytes, 0, buffered, window, words, limits, turns, stop);
}

items::DecimalAmount amount_of(const turns::Columns& turns, std::size_t turn) {
  return {turns.digits[turn], static_cast<std::int32_t>(turns.exponents[turn]),
          turns.negatives[turn] != 0};
}

DialogueOnPath::DialogueOnPath(DialogueByPath dialogue, const LanePath* path, ReadPacing pacing)
    : dialogue_(dialogue),
      path_(path),
      every_turn_(pacing == ReadPacing::every_turn && path != nullptr) {
  if (every_turn_) {
    paying_nothing_ = {0, path->take, path->pick};
  }
}

bool DialogueOnPath::hold(console::ByteSource& input, console::TextWriter& output) const {
  items::ItemReader reader(input, output);
  dialogue_(reader, output, every_turn_ ? &paying_nothing_ : path_);
  return !reader.failed();
}

}  // namespace test_support
