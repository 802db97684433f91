#pragma once

// The binding of a program's conversation to its two streams: the writer
// over the output, the exit status, and the process's command line and
// standard streams.

#include <span>
#include <string_view>

#include "console/byte_streams.h"
#include "console/text_writer.h"

namespace console {

// What a program does with its input and its writer, until it is done or
// the input has nothing left.
class Conversation {
 public:
  // False when the input could not be read.
  virtual bool hold(ByteSource& input, TextWriter& output) const = 0;

 protected:
  Conversation() = default;
  Conversation(const Conversation&) = default;
  Conversation& operator=(const Conversation&) = default;
  ~Conversation() = default;
};

// Holds `conversation` over the two streams and flushes what it wrote. The
// exit status: 0, or 1 when the input could not be read or the output not
// written.
int run_conversation(const Conversation& conversation, ByteSource& input, ByteSink& output);

// What a program says of itself, in the encoding of its texts.
struct ProgramTexts {
  std::string_view name;                   // as it is typed
  std::span<const std::string_view> help;  // what --help writes, piece by piece
  // Where the program's console window closes when it ends, this is
  // written last and the window waits for a key.
  std::string_view closing_line;
};

// The program as its command line asks (`argc` and `argv` as main has
// them): with no operand, or "-", the conversation over standard input and
// output; with one file, the same with the file as the input, as `< FILE`
// would give it; or the help or the version. A command line it cannot
// follow (an unknown option, a second operand, a file it cannot open) is
// named in one line on standard error, and nothing else is written. The
// exit status: that of run_conversation; 0 or 1 for the help and the
// version, as their writing went; 2 for a command line it cannot follow.
int run_program(const Conversation& conversation, const ProgramTexts& program, int argc,
                char** argv);

}  // namespace console
