#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "console/platform.h"
#include "console/text_encoding.h"

namespace console::platform {
namespace {

// Bytes to and from the console are in this code page, whatever code page
// the console itself is set to: typed input arrives as the bytes a console
// set to it would give, and the texts show right on every console.
constexpr UINT text_code_page = text_encoding == TextEncoding::utf8 ? CP_UTF8 : 949;

// Ctrl+Z at the start of a line is the console's end-of-input key, and the
// byte Ctrl+Z ends a pipe or a file wherever it stands.
constexpr wchar_t end_of_input_key = 0x1A;
constexpr char end_of_input_byte = 0x1A;

// The standard handle `which` when it is a console, else null. GetFileType
// and _isatty also say yes for NUL; only a console has a mode.
HANDLE console_or_null(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

// A console is read in UTF-16, one typed line (or as much of it as fits) at
// a time, and the line converted to the text code page.
class ConsoleInput {
 public:
  void attach(HANDLE console) { console_ = console; }
  bool attached() const { return console_ != nullptr; }

  ReadResult read(std::span<char> into) {
    while (pos_ == end_) {
      const ReadResult line = read_line();
      if (line.status != ReadResult::Status::data) {
        return line;
      }
    }
    const std::size_t count = std::min(into.size(), end_ - pos_);
    std::memcpy(into.data(), bytes_.data() + pos_, count);
    pos_ += count;
    return {ReadResult::Status::data, count};
  }

  // Returns once a key is pressed from now on. Keys typed ahead do not
  // count, nor does the release of the Enter that ended the last line, nor
  // a key that only changes the others, switches windows or switches the
  // input language: Alt+Tab to another window leaves this one open.
  void wait_for_key() const {
    static_cast<void>(FlushConsoleInputBuffer(console_));
    INPUT_RECORD record{};
    DWORD count = 0;
    while (ReadConsoleInputW(console_, &record, 1, &count) != 0) {
      if (count == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
          !only_changes_others(record.Event.KeyEvent.wVirtualKeyCode)) {
        return;
      }
    }
  }

 private:
  static constexpr std::size_t line_units = 4096;

  static bool only_changes_others(WORD key) {
    switch (key) {
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_LWIN:
      case VK_RWIN:
      case VK_CAPITAL:
      case VK_NUMLOCK:
      case VK_SCROLL:
      case VK_HANGUL:
      case VK_HANJA:
        return true;
      default:
        return false;
    }
  }

  ReadResult read_line() {
    DWORD count = 0;
    if (ReadConsoleW(console_, units_.data() + held_, static_cast<DWORD>(line_units - held_),
                     &count, nullptr) == 0) {
      return {ReadResult::Status::error, 0};
    }
    if (count == 0) {
      // Ctrl+C interrupts the read before the console's handler ends the
      // process; give the handler its moment, then wait for typing again.
      Sleep(10);
      return {ReadResult::Status::data, 0};
    }
    std::size_t units = held_ + count;
    held_ = 0;
    if (at_line_start_ && units_[0] == end_of_input_key) {
      return {ReadResult::Status::end, 0};
    }
    at_line_start_ = units_[units - 1] == L'\n';
    // A character outside the BMP may be cut between two reads; its first
    // half waits for its second.
    const bool cut_pair = IS_HIGH_SURROGATE(units_[units - 1]);
    units -= cut_pair ? 1 : 0;
    end_ = pos_ = 0;
    if (units > 0) {
      // A character the code page lacks becomes its default character, '?'.
      const int bytes =
          WideCharToMultiByte(text_code_page, 0, units_.data(), static_cast<int>(units),
                              bytes_.data(), static_cast<int>(bytes_.size()), nullptr, nullptr);
      if (bytes <= 0) {
        return {ReadResult::Status::error, 0};
      }
      end_ = static_cast<std::size_t>(bytes);
    }
    if (cut_pair) {
      units_[0] = units_[units];
      held_ = 1;
    }
    return {ReadResult::Status::data, end_};
  }

  HANDLE console_ = nullptr;
  std::array<wchar_t, line_units> units_{};
  std::size_t held_ = 0;  // units kept at the front of units_ for the next read
  bool at_line_start_ = true;
  // A UTF-16 unit is at most three bytes in either code page.
  std::array<char, 3 * line_units> bytes_{};
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// A console is written in UTF-16: the bytes are converted in whole
// characters, a character cut at the end of one write waiting for the next,
// and each "\n" goes out as CR LF, as on every other stream.
class ConsoleOutput {
 public:
  void attach(HANDLE console) { console_ = console; }
  bool attached() const { return console_ != nullptr; }

  bool write(std::span<const char> bytes) {
    while (!bytes.empty()) {
      std::size_t used = carried_;
      const std::size_t taken = std::min(bytes.size(), chunk);
      for (const char c : bytes.first(taken)) {
        if (c == '\n') {
          text_[used++] = '\r';
        }
        text_[used++] = c;
      }
      bytes = bytes.subspan(taken);
      const std::size_t whole = whole_characters({text_.data(), used}, text_encoding);
      if (!write_converted(whole)) {
        return false;
      }
      carried_ = used - whole;
      std::memmove(text_.data(), text_.data() + whole, carried_);
    }
    return true;
  }

 private:
  static constexpr std::size_t chunk = 4096;

  bool write_converted(std::size_t size) {
    if (size == 0) {
      return true;
    }
    const int units = MultiByteToWideChar(text_code_page, 0, text_.data(), static_cast<int>(size),
                                          units_.data(), static_cast<int>(units_.size()));
    if (units <= 0) {
      return false;
    }
    const wchar_t* next = units_.data();
    DWORD left = static_cast<DWORD>(units);
    while (left > 0) {
      DWORD written = 0;
      if (WriteConsoleW(console_, next, left, &written, nullptr) == 0 || written == 0) {
        return false;
      }
      written = std::min(written, left);
      next += written;
      left -= written;
    }
    return true;
  }

  HANDLE console_ = nullptr;
  // The bytes of a chunk with a CR before every LF, after at most three
  // bytes of a character carried from the chunk before.
  std::array<char, 2 * chunk + 3> text_{};
  std::size_t carried_ = 0;
  // A byte is at most one UTF-16 unit in either code page.
  std::array<wchar_t, 2 * chunk + 3> units_{};
};

// A pipe or a file is read as the bytes it holds. The C runtime's text mode
// would hold back a CR that ends a read until the next byte shows whether
// an LF follows, and so keep an answer waiting for input its item does not
// need. What text mode gave stays: a CR, alone or before an LF, is white
// space to the reader like the LF; and a Ctrl+Z byte ends the input, the
// bytes before it read, nothing after it.
class StreamInput {
 public:
  explicit StreamInput(int fd) : fd_(fd) {}

  ReadResult read(std::span<char> into) {
    if (ended_) {
      return {ReadResult::Status::end, 0};
    }
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(into.size(), INT_MAX));
    const int count = _read(fd_, into.data(), wanted);
    if (count <= 0) {
      return {count == 0 ? ReadResult::Status::end : ReadResult::Status::error, 0};
    }
    const auto* stop = static_cast<const char*>(
        std::memchr(into.data(), end_of_input_byte, static_cast<std::size_t>(count)));
    if (stop == nullptr) {
      return {ReadResult::Status::data, static_cast<std::size_t>(count)};
    }
    ended_ = true;
    const auto before = static_cast<std::size_t>(stop - into.data());
    return {before > 0 ? ReadResult::Status::data : ReadResult::Status::end, before};
  }

 private:
  int fd_;
  bool ended_ = false;
};

// A console made for this program alone, as Explorer and shortcuts make
// one, closes when the program ends, and its last answer with it. One shared
// with a shell stays open.
bool console_is_ours_alone() {
  std::array<DWORD, 2> processes{};
  return GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1;
}

// Writes every byte to the C runtime's descriptor `fd`.
bool write_stream(int fd, std::span<const char> bytes) {
  while (!bytes.empty()) {
    const auto wanted = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int count = _write(fd, bytes.data(), wanted);
    if (count <= 0) {
      return false;
    }
    bytes = bytes.subspan(std::min(static_cast<std::size_t>(count), bytes.size()));
  }
  return true;
}

ConsoleInput console_input;
ConsoleOutput console_output;
ConsoleOutput console_errors;
StreamInput stream_input(0);
// The file named on the command line, once it is open.
StreamInput file_input(-1);
bool reading_file = false;

// The command line's words, each kept whole for the run, and one of them
// converted for a message. Windows takes a command line of at most 32767
// units, and none of its words is longer; a UTF-16 unit is at most three
// bytes in either code page.
constexpr std::size_t command_line_units = 32768;
std::array<wchar_t, command_line_units> command_line_words{};
std::array<char, 3 * command_line_units> argument_bytes{};

}  // namespace

// Output to a pipe or a file is a text stream of the C runtime, each "\n"
// written as CR LF; input from one is read in binary. A console is talked
// to in UTF-16 instead.
void prepare_standard_streams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_TEXT);
  _setmode(2, _O_TEXT);
  console_input.attach(console_or_null(STD_INPUT_HANDLE));
  console_output.attach(console_or_null(STD_OUTPUT_HANDLE));
  console_errors.attach(console_or_null(STD_ERROR_HANDLE));
}

// The wide command line, split here: the C runtime's argv is in the ANSI
// code page, where a Korean file name on a western system is lost, and
// CommandLineToArgvW would bring in shell32 and an allocation. The
// program's name is skipped, so argc and argv are not needed.
CommandLine<wchar_t> read_command_line(int /*argc*/, char** /*argv*/) {
  WindowsCommandLine<wchar_t> words(GetCommandLineW(), command_line_words);
  CommandLineReader<wchar_t> reader(true);
  std::wstring_view word;
  while (words.next(word)) {
    reader.take(word);
  }
  return reader.result();
}

// A character the code page lacks becomes its default character, '?'.
std::string_view argument_text(Argument word) {
  if (word.empty()) {
    return {};
  }
  const int bytes = WideCharToMultiByte(text_code_page, 0, word.data(),
                                        static_cast<int>(word.size()), argument_bytes.data(),
                                        static_cast<int>(argument_bytes.size()), nullptr, nullptr);
  return {argument_bytes.data(), bytes > 0 ? static_cast<std::size_t>(bytes) : 0};
}

// The dialogue then reads the file, while a console on standard input
// stays there to wait for the key that closes the window: a file dropped
// on a program in Explorer is answered in a window that waits as a
// double-clicked program's does. A folder cannot be opened; it is named as
// one.
int open_input(Argument file) {
  const int fd = _wopen(file.data(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    const int error = errno;
    const DWORD attributes = GetFileAttributesW(file.data());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? EISDIR
               : error;
  }
  file_input = StreamInput(fd);
  reading_file = true;
  return 0;
}

ReadResult read_input(std::span<char> into) {
  if (reading_file) {
    return file_input.read(into);
  }
  if (console_input.attached()) {
    return console_input.read(into);
  }
  return stream_input.read(into);
}

bool write_standard_output(std::span<const char> bytes) {
  if (console_output.attached()) {
    return console_output.write(bytes);
  }
  return write_stream(1, bytes);
}

bool write_standard_error(std::span<const char> bytes) {
  if (console_errors.attached()) {
    return console_errors.write(bytes);
  }
  return write_stream(2, bytes);
}

// The window is held open only when the console is on both standard
// streams: a program whose input or output is a pipe or a file writes
// nothing more. A file named on the command line leaves standard input on
// the console; so does a command line the program refuses, whose one line
// on standard error would otherwise vanish with the window.
void finish_standard_streams(std::string_view closing_line) {
  if (console_input.attached() && console_output.attached() && console_is_ours_alone() &&
      console_output.write(closing_line)) {
    console_input.wait_for_key();
  }
}

}  // namespace console::platform
