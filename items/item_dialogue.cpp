#include "items/item_dialogue.h"

#include <cstddef>

namespace items {
namespace {

// The writer's and the reader's buffers live on the stack of
// run_conversation and hold, with the dialogue's prepared answers below
// them. The Windows programs reserve 2 MiB of stack and Linux gives 8 MiB;
// the buffers may take half of the smaller.
constexpr std::size_t buffer_stack_budget = std::size_t{1} << 20;
static_assert(sizeof(console::TextWriter) + sizeof(ItemReader) <= buffer_stack_budget,
              "the stream buffers outgrow their share of the stack");

}  // namespace

bool ItemDialogue::hold(console::ByteSource& input, console::TextWriter& output) const {
  ItemReader reader(input, output);
  dialogue_(reader, output);
  return !reader.failed();
}

}  // namespace items
