/*
 * Lends the process's standard streams to a conversation through two stateless adapters, and turns
 * its read and flush results into an exit status.
 */
#include "console/conversation.h"

#include "console/platform.h"

namespace console {
namespace {

class StandardInput final : public ByteSource {
 public:
  ReadResult read_some(std::span<char> into) override {
    return platform::read_standard_input(into);
  }
};

class StandardOutput final : public ByteSink {
 public:
  bool write_all(std::span<const char> bytes) override {
    return platform::write_standard_output(bytes);
  }
};

}  // namespace

int run_conversation(const Conversation& conversation, ByteSource& input, ByteSink& output) {
  TextWriter writer(output);
  const bool read = conversation.hold(input, writer);
  // Flushed even after a failed read, so that text written before the failure still goes out.
  const bool written = writer.flush();
  return written && read ? 0 : 1;
}

int run_on_standard_streams(const Conversation& conversation, std::string_view closing_line) {
  platform::prepare_standard_streams();
  StandardInput input;
  StandardOutput output;
  const int status = run_conversation(conversation, input, output);
  // run_conversation has already flushed its writer, so the closing line cannot come before
  // buffered output.
  platform::finish_standard_streams(closing_line);
  return status;
}

}  // namespace console
