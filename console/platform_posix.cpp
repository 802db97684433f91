#include <unistd.h>

#include <cerrno>

#include "console/platform.h"

namespace console::platform {

void prepare_standard_streams() {}

ReadResult read_standard_input(std::span<char> into) {
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, into.data(), into.size());
    if (count > 0) {
      return {ReadResult::Status::data, static_cast<std::size_t>(count)};
    }
    if (count == 0) {
      return {ReadResult::Status::end, 0};
    }
    if (errno != EINTR) {
      return {ReadResult::Status::error, 0};
    }
  }
}

bool write_standard_output(std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

void finish_standard_streams() {}

}  // namespace console::platform
