#include "transcript_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "failure.h"
#include "items/buffered_bytes.h"
#include "support/memory_streams.h"
#include "support/paths.h"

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

// Runs the dialogue; fails if it wrote to standard error.
int run_watched(const console::Conversation& dialogue, console::ByteSource& source,
                console::ByteSink& sink) {
  static const StandardErrorWatch watch;
  watch.begin();
  const int status = console::run_conversation(dialogue, source, sink);
  if (watch.end_saw_output()) {
    fail("the dialogue wrote to standard error", "");
  }
  return status;
}

Run run_once(const console::Conversation& dialogue, std::string_view input, std::size_t chunk) {
  test_support::StringSource source(input, chunk);
  test_support::StringSink sink;
  const int status = run_watched(dialogue, source, sink);
  return {sink.text(), status, source.exhausted()};
}

// Hands out the input first as one piece of the size the reader asks
// for, which fills its buffer, and then in pieces of two sizes in turn, so
// that the reads from the source end at places that drift against the
// items.
class FillThenPieces final : public console::ByteSource {
 public:
  FillThenPieces(std::string_view input, std::size_t first, std::size_t second)
      : rest_(input), pieces_{first, second} {}
  console::ReadResult read_some(std::span<char> into) override {
    if (rest_.empty()) {
      return {console::ReadResult::Status::end, 0};
    }
    const std::size_t piece = reads_ == 0 ? into.size() : pieces_.at(reads_ % 2);
    const std::size_t count = rest_.copy(into.data(), std::min(into.size(), piece));
    rest_.remove_prefix(count);
    ++reads_;
    return {console::ReadResult::Status::data, count};
  }
  bool exhausted() const { return rest_.empty(); }

 private:
  std::string_view rest_;
  std::array<std::size_t, 2> pieces_;
  std::size_t reads_ = 0;
};

// Takes what is written as it comes and compares it with the output
// expected, so that a long run keeps no copy of its own.
class ComparingSink final : public console::ByteSink {
 public:
  explicit ComparingSink(std::string_view expected) : expected_(expected) {}
  bool write_all(std::span<const char> bytes) override {
    const std::string_view text(bytes.data(), bytes.size());
    if (same_ && expected_.substr(written_, text.size()) != text) {
      same_ = false;
      const std::string_view due = expected_.substr(written_);
      differs_at_ =
          written_ + static_cast<std::size_t>(std::ranges::mismatch(text, due).in1 - text.begin());
    }
    written_ += text.size();
    return true;
  }
  // Whether the whole output was the one expected; if not, where it first
  // was not.
  bool same() const { return same_ && written_ == expected_.size(); }
  std::size_t differs_at() const {
    return same_ ? std::min(written_, expected_.size()) : differs_at_;
  }

 private:
  std::string_view expected_;
  std::size_t written_ = 0;
  bool same_ = true;
  std::size_t differs_at_ = 0;
};

// Whether an output leaves the program waiting for input: whether the
// text it ends on is one the program waits behind.
bool ends_waiting(const DialogueRules& rules, std::string_view output) {
  const Token* last = nullptr;
  for (const Token& token : rules.tokens) {
    if (output.ends_with(token.text) &&
        (last == nullptr || token.text.size() > last->text.size())) {
      last = &token;
    }
  }
  return last != nullptr && rules.waiting_letters.find(last->letter) != std::string::npos;
}

// The input grown past the reader's buffer: white space, which every
// dialogue skips at little cost, and then copies of the input across the
// place where the buffer's first fill ends, `before` bytes of them before
// it and at least `after` past it.
void grow(std::string_view input, std::size_t before, std::size_t after, std::string& grown) {
  grown.assign(items::BufferedBytes::capacity - before, ' ');
  const std::size_t copies = (before + after + input.size() - 1) / input.size();
  for (std::size_t copy = 0; copy < copies; ++copy) {
    grown.append(input);
  }
}

// The size of a piece that the byte `pick` stands for: 1 to 16 times a
// power of two up to 2^15, so that pieces of a few bytes, of about a block,
// of about the blocks a read of many turns classifies, and larger than the
// reader's buffer all come up, whichever half of the byte the fuzzer
// changes.
std::size_t piece_size(std::uint8_t pick) {
  return (static_cast<std::size_t>(pick >> 4U) + 1) << (pick & 15U);
}

// How many bytes the byte `pick` stands for, up to `most`: the square of
// its value scaled, so that most picks give a few windows of a read of
// many turns and a few give many.
std::size_t bytes_for(std::uint8_t pick, std::size_t most) {
  constexpr std::size_t highest = std::size_t{255} * 255;
  return 1 + std::size_t{pick} * pick * most / highest;
}

// Each dialogue on the input grown past the reader's buffer, which the
// first read fills: the reads of many turns take whole windows of the
// copies, then one cut short where the buffered bytes end inside a copy,
// and after the refill go on over pieces of two sizes, each ending
// somewhere else in a turn. The input's last four bytes pick how many
// bytes of copies come before the buffer's edge (up to 32 KiB, which the
// densest turns answer with more than the writer's buffer holds) and after
// it (up to 16 KiB), and the sizes of the pieces.
void check_grown(const DialogueRules& rules,
                 std::span<const console::Conversation* const> dialogues,
                 std::span<const std::uint8_t> data) {
  const auto pick = [&](std::size_t from_end) {
    return data[data.size() - 1 - from_end % data.size()];
  };
  const std::size_t before = bytes_for(pick(0), std::size_t{32} * 1024);
  const std::size_t after = bytes_for(pick(3), std::size_t{16} * 1024);
  const std::size_t first = piece_size(pick(1));
  const std::size_t second = piece_size(pick(2));
  static std::string input;
  grow({reinterpret_cast<const char*>(data.data()), data.size()}, before, after, input);
  const std::string expected = rules.model(input);
  // The grammar's matcher recurses once a letter and would run out of
  // stack on so long a transcript; the plain model is the truth.
  const bool waiting = ends_waiting(rules, expected);
  for (const console::Conversation* const dialogue : dialogues) {
    FillThenPieces source(input, first, second);
    ComparingSink sink(expected);
    const int status = run_watched(*dialogue, source, sink);
    const std::string how =
        std::to_string(before) + " before the edge, " +
        std::to_string(input.size() - items::BufferedBytes::capacity) + " after, pieces " +
        std::to_string(first) + " and " + std::to_string(second) + ", output byte " +
        std::to_string(sink.differs_at()) + " of " + std::to_string(expected.size());
    if (status != 0) {
      fail("exit status is not 0 on readable input", how);
    }
    if (!sink.same()) {
      fail("the output is not the plain model's", how);
    }
    if (waiting && !source.exhausted()) {
      fail("the dialogue stopped while input was left", how);
    }
  }
}

}  // namespace

// Every path of reads of many turns this processor runs is held to the
// same checks, on the input as given and grown past the reader's buffer.
void check_dialogue(const DialogueRules& rules, const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string expected = rules.model(input);
  const std::string letters = letters_of(rules, expected);
  static const std::regex grammar(rules.grammar);
  if (!std::regex_match(letters, grammar)) {
    fail("the texts come in an order the program cannot produce", letters);
  }
  const bool waiting = rules.waiting_letters.find(letters.back()) != std::string::npos;
  const std::size_t small_chunk = 1 + (size > 0 ? data[0] % 7 : 0);
  const items::ItemDialogue built(rules.dialogue);
  std::vector<test_support::DialogueOnPath> on_paths;
  if (rules.dialogue_by_path != nullptr) {
    std::ranges::transform(test_support::runnable_paths(), std::back_inserter(on_paths),
                           [&rules](const test_support::RunnablePath& path) {
                             return test_support::DialogueOnPath(rules.dialogue_by_path, path.lanes,
                                                                 rules.pacing);
                           });
  }
  std::vector<const console::Conversation*> dialogues = {&built};
  std::ranges::transform(on_paths, std::back_inserter(dialogues),
                         [](const test_support::DialogueOnPath& on_path) { return &on_path; });
  for (const console::Conversation* const dialogue : dialogues) {
    const Run whole = run_once(*dialogue, input, size + 1);
    const Run pieces = run_once(*dialogue, input, small_chunk);
    if (whole.output != pieces.output) {
      fail("output depends on how the input is split", std::to_string(small_chunk));
    }
    if (whole.status != 0) {
      fail("exit status is not 0 on readable input", std::to_string(whole.status));
    }
    if (whole.output != expected) {
      fail("the output is not the plain model's", input);
    }
    if (waiting && !whole.input_used_up) {
      fail("the dialogue stopped while input was left", letters);
    }
  }
  // The program's own dialogue runs one of the paths, the one its build
  // pins: on the long input each path runs once.
  if (size > 0) {
    check_grown(rules, std::span(dialogues).subspan(on_paths.empty() ? 0 : 1), {data, size});
  }
}

}  // namespace fuzzing
