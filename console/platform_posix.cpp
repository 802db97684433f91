#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform.h"

namespace console::platform {
namespace {

// The last byte standard output took: a line end unless the dialogue last
// wrote a prompt. Nothing written yet counts as the start of a line.
char last_byte_written = '\n';

// Writes every byte to `fd`, after a partial write too; `wrote` sees each
// run of bytes the system took.
template <class Wrote>
bool write_all(int fd, std::span<const char> bytes, Wrote wrote) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count > 0) {
      const auto written = static_cast<std::size_t>(count);
      wrote(bytes.first(written));
      bytes = bytes.subspan(written);
    } else if (count == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

void prepare_standard_streams() {}

CommandLine<char> read_command_line(int argc, char** argv) {
  CommandLineReader<char> reader(false);
  for (int at = 1; at < argc; ++at) {
    reader.take(argv[at]);
  }
  return reader.result();
}

std::string_view argument_text(Argument word) { return word; }

// The file becomes descriptor 0, as the shell's `< FILE` makes it. A
// directory opens, but reading it fails: it is refused here instead, with
// the reason.
int open_input(Argument file) {
  const int fd = ::open(file.data(), O_RDONLY | O_NOCTTY);
  if (fd < 0) {
    return errno;
  }
  struct stat status {};
  int error = 0;
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    error = EISDIR;
  } else if (fd != STDIN_FILENO && ::dup2(fd, STDIN_FILENO) < 0) {
    error = errno;
  }
  if (fd != STDIN_FILENO || error != 0) {
    ::close(fd);
  }
  return error;
}

ReadResult read_input(std::span<char> into) {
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
  return write_all(STDOUT_FILENO, bytes,
                   [](std::span<const char> written) { last_byte_written = written.back(); });
}

bool write_standard_error(std::span<const char> bytes) {
  return write_all(STDERR_FILENO, bytes, [](std::span<const char> /*written*/) {});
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
