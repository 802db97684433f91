#pragma once

// A conversation of items: a dialogue that reads items from the input and
// writes texts to the output.

#include "console/conversation.h"
#include "items/item_reader.h"

namespace items {

// A program's dialogue: it returns when the program is done or when `in`
// has no item left.
using Dialogue = void (*)(ItemReader& in, console::TextWriter& out);

class ItemDialogue final : public console::Conversation {
 public:
  explicit ItemDialogue(Dialogue dialogue) : dialogue_(dialogue) {}

  bool hold(console::ByteSource& input, console::TextWriter& output) const override;

 private:
  Dialogue dialogue_;
};

}  // namespace items
