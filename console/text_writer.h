#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "console/byte_streams.h"

namespace console {

// Collects output and hands it to the sink in large blocks. The reader
// flushes it before each read from the operating system, so a prompt is out
// before the program waits for the answer.
class TextWriter {
 public:
  static constexpr std::size_t capacity = std::size_t{256} * 1024;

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

  // False once any write has failed; output after a failure is dropped.
  bool flush();
  bool failed() const { return failed_; }

 private:
  void write_through(std::string_view text);

  ByteSink& sink_;
  std::size_t used_ = 0;
  bool failed_ = false;
  std::array<char, capacity> buffer_;
};

}  // namespace console
