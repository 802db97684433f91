/*
 * Checks a dialogue against a plain model of its output. The model's text is first turned into
 * letters and matched against the grammar, so the model is held to the rules as well. The dialogue
 * then runs on each path twice, with the input whole and in pieces, and both outputs must equal
 * the model's text. Standard error is diverted during each run.
 */
#include "transcript_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <span>
#include <vector>

#include "failure.h"
#include "support/memory_streams.h"
#include "turns/lane_paths.h"

namespace fuzzing {
namespace {

// The transcript as letters, each text matched whole.
std::string letters_of(const DialogueRules& rules, std::string_view output) {
  std::string letters;
  while (!output.empty()) {
    const Token* found = nullptr;
    for (const Token& token : rules.tokens) {
      // The longest match wins, so a text that begins another cannot hide it. No token's text may
      // be empty, as removing nothing would keep the loop from ending.
      if (output.starts_with(token.text) &&
          (found == nullptr || token.text.size() > found->text.size())) {
        found = &token;
      }
    }
    if (found == nullptr) {
      fail("output holds a text the program does not have", output.substr(0, 64));
    }
    letters += found->letter;
    output.remove_prefix(found->text.size());
  }
  return letters;
}

// Sends standard error into a pipe while the dialogue runs, to see whether
// anything was written there.
class StandardErrorWatch {
 public:
  StandardErrorWatch() {
    int ends[2];
    // Without O_NONBLOCK, the read after a silent run would wait forever on the empty pipe.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
      fail("no pipe", "");
    }
    read_end_ = ends[0];
    write_end_ = ends[1];
    saved_ = ::dup(2);
  }
  void begin() const { ::dup2(write_end_, 2); }
  // Standard error is put back before the read, so that a failure message does not go into the
  // pipe.
  bool end_saw_output() const {
    ::dup2(saved_, 2);
    char byte = 0;
    return ::read(read_end_, &byte, 1) > 0;
  }

 private:
  int read_end_ = -1;
  int write_end_ = -1;
  int saved_ = -1;
};

struct Run {
  std::string output;
  int status = 0;
  bool input_used_up = false;
};

Run run_once(console::Dialogue dialogue, std::string_view input, std::size_t chunk) {
  // Static, so all runs share one pipe and its descriptors are opened once.
  static const StandardErrorWatch watch;
  testing_support::StringSource source(input, chunk);
  testing_support::StringSink sink;
  watch.begin();
  const int status = console::run_conversation(console::ItemDialogue(dialogue), source, sink);
  if (watch.end_saw_output()) {
    fail("the dialogue wrote to standard error", "");
  }
  return {sink.text(), status, source.exhausted()};
}

}  // namespace

// Every path of reads of many turns this processor runs is held to the
// same checks.
void check_dialogue(const DialogueRules& rules, const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string expected = rules.model(input);
  const std::string letters = letters_of(rules, expected);
  // Compiled from the first call's rules only, so a process must keep to one set of rules.
  static const std::regex grammar(rules.grammar);
  if (!std::regex_match(letters, grammar)) {
    fail("the texts come in an order the program cannot produce", letters);
  }
  // The grammar must not match an empty transcript, which has no last letter.
  const bool waiting = rules.waiting_letters.find(letters.back()) != std::string::npos;
  // From 1 to 7 bytes: a first byte of 75 gives 1 + 5 = 6, and empty input gives 1.
  const std::size_t small_chunk = 1 + (size > 0 ? data[0] % 7 : 0);
  const std::span<const console::PathRequest> paths = rules.dialogue_on != nullptr
                                                          ? console::runnable_paths()
                                                          : std::span<const console::PathRequest>();
  std::vector<console::Dialogue> dialogues = {rules.dialogue};
  std::ranges::transform(paths, std::back_inserter(dialogues), rules.dialogue_on);
  for (const console::Dialogue dialogue : dialogues) {
    const Run whole = run_once(dialogue, input, size + 1);
    const Run pieces = run_once(dialogue, input, small_chunk);
    if (whole.output != pieces.output) {
      fail("output depends on how the input is split", std::to_string(small_chunk));
    }
    if (whole.status != 0) {
      fail("exit status is not 0 on readable input", std::to_string(whole.status));
    }
    if (whole.output != expected) {
      fail("the output is not the plain model's", input);
    }
    // A transcript "PBP" ends on a prompt and must have used up its input; "PR" may leave some
    // unread.
    if (waiting && !whole.input_used_up) {
      fail("the dialogue stopped while input was left", letters);
    }
  }
}

}  // namespace fuzzing
