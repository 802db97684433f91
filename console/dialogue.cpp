#include "console/dialogue.h"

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

int run_dialogue(Dialogue dialogue, ByteSource& input, ByteSink& output) {
  TextWriter writer(output);
  ItemReader reader(input, writer);
  dialogue(reader, writer);
  const bool written = writer.flush();
  return written && !reader.failed() ? 0 : 1;
}

int run_on_standard_streams(Dialogue dialogue) {
  platform::prepare_standard_streams();
  StandardInput input;
  StandardOutput output;
  return run_dialogue(dialogue, input, output);
}

}  // namespace console
