#pragma once

// The binding of a program's conversation to its two streams: the writer
// over the output, the exit status, and the process's standard streams.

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

// The same over the process's standard input and output. Where the
// program's console window closes when it ends, `closing_line` is written
// after the conversation and the window waits for a key.
int run_on_standard_streams(const Conversation& conversation, std::string_view closing_line);

}  // namespace console
