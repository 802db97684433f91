#pragma once

// The bytes a reader holds and has not taken yet, lent to a reader of many
// items at once (many_turns.h), which takes whole items from them and
// leaves the rest to the item reads.

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace console {

// How a reader of many turns at once is asked to go over the bytes. The
// request is settled once, by the processor the reader runs on.
enum class PathRequest {
  fastest,   // the quickest path this processor runs
  none,      // never: every item by the item reads
  portable,  // lanes of plain 64-bit words, on any machine and byte order
  sse4,      // lanes of 128-bit vectors, where the processor has SSE4.2
  avx2,      // lanes of 256-bit vectors, where the processor has AVX2
};

class BufferedBytes {
 public:
  static constexpr std::size_t capacity = std::size_t{128} * 1024;

  BufferedBytes(const BufferedBytes&) = delete;
  BufferedBytes& operator=(const BufferedBytes&) = delete;

  // The bytes buffered and not taken yet. Nothing past them may be read.
  std::string_view unread() const { return {buffer_.data() + pos_, end_ - pos_}; }
  // Takes the first `count` of them, whole items and the white space
  // before them, as the item reads would have taken them.
  void take(std::size_t count) {
    assert(count <= end_ - pos_ && "took more bytes than are buffered");
    pos_ += count;
  }
  // How the reader was asked to read many items at once.
  PathRequest path_request() const { return request_; }

 protected:
  explicit BufferedBytes(PathRequest request) : request_(request) {}
  ~BufferedBytes() = default;

  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::array<char, capacity> buffer_;

 private:
  PathRequest request_;
};

}  // namespace console
