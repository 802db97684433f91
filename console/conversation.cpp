#include "console/conversation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "console/platform.h"

namespace console {
namespace {

class StandardInput final : public ByteSource {
 public:
  ReadResult read_some(std::span<char> into) override { return platform::read_input(into); }
};

class StandardOutput final : public ByteSink {
 public:
  bool write_all(std::span<const char> bytes) override {
    return platform::write_standard_output(bytes);
  }
};

using Asks = CommandLine<platform::ArgumentChar>::Asks;

// The package and its version, from the build.
constexpr std::string_view package_name = PROGRAMS_PACKAGE_NAME;
constexpr std::string_view package_version = PROGRAMS_PACKAGE_VERSION;

// Stops at the first failure: the exit status reports it.
bool write_out(std::span<const std::string_view> pieces) {
  return std::ranges::all_of(
      pieces, [](std::string_view piece) { return platform::write_standard_output(piece); });
}

// `word` as typed, but with every control character shown as '?', so that
// a name holding a line end still makes one line.
void write_error_word(std::string_view word) {
  std::array<char, 256> shown{};
  while (!word.empty()) {
    const std::size_t count = std::min(word.size(), shown.size());
    for (std::size_t at = 0; at < count; ++at) {
      const auto byte = static_cast<unsigned char>(word[at]);
      shown[at] = byte < 0x20 || byte == 0x7F ? '?' : word[at];
    }
    static_cast<void>(platform::write_standard_error({shown.data(), count}));
    word.remove_prefix(count);
  }
}

void write_errors(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    static_cast<void>(platform::write_standard_error(piece));
  }
}

// One line on standard error: what is wrong with `word` and why, and what
// to type to learn what would be right. Its own failure changes nothing:
// the exit status says already that the program did nothing.
int refuse(const ProgramTexts& program, std::string_view what, platform::Argument word,
           std::initializer_list<std::string_view> why) {
  write_errors({program.name, ": ", what, " '"});
  write_error_word(platform::argument_text(word));
  write_errors({"'"});
  write_errors(why);
  write_errors({"; try '", program.name, " --help'\n"});
  return 2;
}

int answer_command_line(const Conversation& conversation, const ProgramTexts& program,
                        const CommandLine<platform::ArgumentChar>& asked) {
  switch (asked.asks) {
    case Asks::help:
      return write_out(program.help) ? 0 : 1;
    case Asks::version:
      return write_out(std::array<std::string_view, 6>{program.name, " (", package_name, ") ",
                                                       package_version, "\n"})
                 ? 0
                 : 1;
    case Asks::unknown_option:
      return refuse(program, "unknown option", asked.at_fault, {});
    case Asks::extra_operand:
      return refuse(program, "extra operand", asked.at_fault, {", one FILE at most"});
    case Asks::dialogue:
      break;
  }
  if (asked.reads_file) {
    const int error = platform::open_input(asked.file);
    if (error != 0) {
      // The C library's own words for the error, as other tools give them.
      return refuse(program, "cannot open", asked.file, {": ", std::strerror(error)});
    }
  }
  StandardInput input;
  StandardOutput output;
  return run_conversation(conversation, input, output);
}

}  // namespace

int run_conversation(const Conversation& conversation, ByteSource& input, ByteSink& output) {
  TextWriter writer(output);
  const bool read = conversation.hold(input, writer);
  // Flushed even after a failed read, so that text written before the failure still goes out.
  const bool written = writer.flush();
  return written && read ? 0 : 1;
}

int run_program(const Conversation& conversation, const ProgramTexts& program, int argc,
                char** argv) {
  platform::prepare_standard_streams();
  const int status =
      answer_command_line(conversation, program, platform::read_command_line(argc, argv));
  platform::finish_standard_streams(program.closing_line);
  return status;
}

}  // namespace console
