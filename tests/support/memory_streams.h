#pragma once

// Byte streams over strings, for driving a dialogue inside a process.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/byte_streams.h"
#include "items/item_dialogue.h"

namespace test_support {

using console::ByteSink;
using console::ByteSource;
using console::ReadResult;
using items::Dialogue;

// Hands out a copy of `input` at most `chunk` bytes per read, the way a
// pipe or a terminal delivers it piece by piece.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view input, std::size_t chunk = 4096)
      : input_(input), rest_(input_), chunk_(chunk == 0 ? 1 : chunk) {}
  StringSource(const StringSource&) = delete;
  StringSource& operator=(const StringSource&) = delete;
  ReadResult read_some(std::span<char> into) override;
  std::size_t reads() const { return reads_; }
  bool exhausted() const { return rest_.empty(); }

 private:
  std::string input_;
  std::string_view rest_;
  std::size_t chunk_;
  std::size_t reads_ = 0;
};

// Collects what is written; refuses writes past `limit` bytes, like a full
// disk.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::size_t limit = std::string::npos) : limit_(limit) {}
  bool write_all(std::span<const char> bytes) override;
  const std::string& text() const { return text_; }
  std::size_t writes() const { return writes_; }

 private:
  std::string text_;
  std::size_t limit_;
  std::size_t writes_ = 0;
};

struct Transcript {
  std::string output;
  int exit_status;
};

// Runs `dialogue` on `input` delivered `chunk` bytes per read.
Transcript run_in_memory(Dialogue dialogue, std::string_view input, std::size_t chunk = 4096);
// The same for any conversation.
Transcript run_in_memory(const console::Conversation& conversation, std::string_view input,
                         std::size_t chunk = 4096);

}  // namespace test_support
