#include "console/dialogue.h"

#include <cstddef>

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

// The writer's and the reader's buffers live on the stack of run_dialogue,
// with the dialogue's prepared answers below them. The Windows programs
// reserve 2 MiB of stack and Linux gives 8 MiB; the buffers may take half
// of the smaller.
#if !defined(MANY_TURNS_PATH)
#define MANY_TURNS_PATH fastest
#endif

constexpr std::size_t buffer_stack_budget = std::size_t{1} << 20;
static_assert(sizeof(TextWriter) + sizeof(ItemReader) <= buffer_stack_budget,
              "the stream buffers outgrow their share of the stack");

}  // namespace

int run_dialogue(Dialogue dialogue, ByteSource& input, ByteSink& output, PathRequest many_turns) {
  TextWriter writer(output);
  ItemReader reader(input, writer, many_turns);
  dialogue(reader, writer);
  const bool written = writer.flush();
  return written && !reader.failed() ? 0 : 1;
}

int run_on_standard_streams(Dialogue dialogue, std::string_view closing_line) {
  platform::prepare_standard_streams();
  StandardInput input;
  StandardOutput output;
  const int status = run_dialogue(dialogue, input, output, PathRequest::MANY_TURNS_PATH);
  platform::finish_standard_streams(closing_line);
  return status;
}

}  // namespace console
