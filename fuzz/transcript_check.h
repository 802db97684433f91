#pragma once

// What must hold for every run of a dialogue, whatever its input: it ends,
// writes only its own texts in an order it can produce, reads its input to
// the end unless its own end condition stopped it, and never touches
// standard error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "items/item_dialogue.h"
#include "support/paths.h"
#include "turns/many_turns.h"

namespace fuzzing {

// One text the program can write, and the letter that stands for it in the
// grammar.
struct Token {
  char letter;
  std::string text;
};

struct DialogueRules {
  items::Dialogue dialogue;
  // The dialogue by a path of reads of many turns, run on each path, for
  // one that has them, paced by `pacing`; null for one that reads item by
  // item only.
  test_support::DialogueByPath dialogue_by_path;
  test_support::ReadPacing pacing;
  std::vector<Token> tokens;
  // The whole transcript as letters, as an ECMAScript regular expression.
  std::string grammar;
  // Letters after which the program waits for input: a transcript that ends
  // on one of them must have used up its input.
  std::string waiting_letters;
  // The whole output, worked out plainly from the input.
  std::string (*model)(std::string_view input);
};

// Runs the dialogue over `data` delivered whole and in small pieces, and
// over copies of it grown past the reader's buffer, and aborts with a
// message when anything above does not hold or the output is not the plain
// model's. The last four bytes of `data` also say how it is grown.
void check_dialogue(const DialogueRules& rules, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
