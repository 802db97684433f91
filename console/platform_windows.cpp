#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>

#include "console/platform.h"

namespace console::platform {

// Both streams are text streams: the C runtime writes each "\n" as CR LF and
// reads a CR LF as one line end, and a console's end-of-input key ends the
// input. A CR that reaches the reader is white space all the same.
void prepare_standard_streams() {
  _setmode(0, _O_TEXT);
  _setmode(1, _O_TEXT);
}

ReadResult read_standard_input(std::span<char> into) {
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
  const int count = _read(0, into.data(), wanted);
  if (count > 0) {
    return {ReadResult::Status::data, static_cast<std::size_t>(count)};
  }
  return {count == 0 ? ReadResult::Status::end : ReadResult::Status::error, 0};
}

bool write_standard_output(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int count = _write(1, bytes.data(), wanted);
    if (count <= 0) {
      return false;
    }
    bytes = bytes.subspan(std::min(static_cast<std::size_t>(count), bytes.size()));
  }
  return true;
}

}  // namespace console::platform
