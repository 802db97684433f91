#include "turns/paths.h"

namespace turns {

const LanePath* settled_path(std::string_view request) {
  const LanePath* settled = nullptr;
  for (const PathRow& row : lane_paths) {
    const LanePath* const path = row.on_this_processor();
    if (row.name == request) {
      return path;
    }
    if (request == fastest && path != nullptr) {
      settled = path;
    }
  }
  return settled;
}

}  // namespace turns
