#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/byte_streams.h"
#include "console/prepared_text.h"

namespace console {

// Collects output and hands it to the sink in large blocks. The reader
// flushes it before each read from the operating system, so a prompt is out
// before the program waits for the answer.
class TextWriter {
 public:
  static constexpr std::size_t capacity = std::size_t{512} * 1024;

  explicit TextWriter(ByteSink& sink) : sink_(sink) {}
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void write(std::string_view text) {
    if (text.size() <= capacity - used_) {
      std::memcpy(buffer_.data() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      write_through(text);
    }
  }

  // A prepared text that fits in a block is copied as the whole block, so
  // the copy is the same whatever its size; a copy of exactly its size
  // branches on the size, and the sizes of answers mix at random. Every
  // answer of these dialogues, with the prompt after it, fits in 80 bytes;
  // a larger block costs a store more per 16 bytes on every turn.
  static constexpr std::size_t block = 80;
  static_assert(PreparedText::capacity >= block);

  void write(const PreparedText& text) {
    if (text.size() <= block && block <= capacity - used_) {
      std::memcpy(buffer_.data() + used_, text.data(), block);
      used_ += text.size();
    } else {
      write(text.view());
    }
  }

  // Room for `count` whole blocks, at most capacity in all, after the text
  // written so far, for a caller that copies prepared texts there as
  // write does, each as a whole block, each next one at the end of the
  // text before it: one check for many copies. Flushes first where the
  // buffer lacks the room. What the caller puts there counts from its call
  // of wrote on.
  char* room_for_blocks(std::size_t count) {
    if (count * block > capacity - used_) {
      flush();
    }
    return buffer_.data() + used_;
  }
  void wrote(std::size_t size) { used_ += size; }

  // False once any write has failed; output after a failure is dropped.
  bool flush();

 private:
  void write_through(std::string_view text);

  ByteSink& sink_;
  std::size_t used_ = 0;
  bool failed_ = false;
  std::array<char, capacity> buffer_;
};

}  // namespace console
