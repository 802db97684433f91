#pragma once

// A conversation of items: a dialogue that reads items from the input and
// writes texts to the output.

#include "console/conversation.h"
#include "items/item_reader.h"

namespace console {

// A program's dialogue: it returns when the program is done or when `in`
// has no item left.
using Dialogue = void (*)(ItemReader& in, TextWriter& out);

class ItemDialogue final : public Conversation {
 public:
  explicit ItemDialogue(Dialogue dialogue) : dialogue_(dialogue) {}

  bool hold(ByteSource& input, TextWriter& output) const override;

 private:
  Dialogue dialogue_;
};

}  // namespace console
