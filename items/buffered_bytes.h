#pragma once

// The bytes a reader holds and has not taken yet, lent (lent_bytes.h) to a
// reader of many turns at once, which takes whole items from them and
// leaves the rest to the item reads.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace items {

class BufferedBytes {
 public:
  static constexpr std::size_t capacity = std::size_t{128} * 1024;

  BufferedBytes(const BufferedBytes&) = delete;
  BufferedBytes& operator=(const BufferedBytes&) = delete;

  // The bytes buffered and not taken yet. Nothing past them may be read.
  std::string_view unread() const { return {buffer_.data() + pos_, end_ - pos_}; }
  // All the bytes still held, those taken first: the unread ones start at
  // taken(). They stay where they are until a read from the source moves
  // the unread ones to the front, which dropped() then counts.
  std::string_view held() const { return {buffer_.data(), end_}; }
  std::size_t taken() const { return pos_; }
  // How many bytes of the input went before the first one held.
  std::uint64_t dropped() const { return dropped_; }
  // Takes the first `count` of them, whole items and the white space
  // before them, as the item reads would have taken them.
  void take(std::size_t count) {
    assert(count <= end_ - pos_ && "took more bytes than are buffered");
    pos_ += count;
  }

 protected:
  BufferedBytes() = default;
  ~BufferedBytes() = default;

  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t dropped_ = 0;
  std::array<char, capacity> buffer_;
};

}  // namespace items
