#include <unistd.h>

#include <cerrno>

#include "console/platform.h"

namespace console::platform {
namespace {

// The last byte standard output took: a line end unless the dialogue last
// wrote a prompt. Nothing written yet counts as the start of a line.
char last_byte_written = '\n';

}  // namespace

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
      const auto written = static_cast<std::size_t>(count);
      last_byte_written = bytes[written - 1];
      bytes = bytes.subspan(written);
    } else if (count == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Every dialogue ends its last turn with a line end, so only input that
// ran out or failed at a prompt (Ctrl-D, a pipe gone dry) leaves the
// cursor after the prompt, where the shell would write its own. What the user sees is
// standard output, so a terminal there gets the line end whatever the
// input is; a pipe or a file gets exactly the dialogue's bytes. The line
// end is not the dialogue's, so its failure leaves the exit status alone.
void finish_standard_streams(std::string_view /*closing_line*/) {
  if (last_byte_written != '\n' && ::isatty(STDOUT_FILENO) == 1) {
    constexpr char line_end = '\n';
    static_cast<void>(write_standard_output({&line_end, 1}));
  }
}

}  // namespace console::platform
