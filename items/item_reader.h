#pragma once

// Reads white-space separated items the way the formatted "%s", "%d" and
// "%lf" reads do, with bounded memory whatever the length of an item.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/byte_streams.h"
#include "console/text_writer.h"
#include "items/buffered_bytes.h"

namespace items {

enum class ItemRead {
  stored,     // the item was read and stored
  malformed,  // not a number: its whole run of bytes was discarded
  end,        // no item left: end of input, or the input or output failed
};

// A word as read: its first bytes and its full length.
class Word {
 public:
  // More than any name the programs tell words from holds, as as_name
  // asserts, so a word that was cut never equals a name.
  static constexpr std::size_t kept_bytes = 32;

  // The text, to be told from names of at most `longest_name` bytes: a word
  // that was cut is longer than every one of them.
  template <std::size_t longest_name>
  std::string_view as_name() const {
    static_assert(kept_bytes > longest_name, "a word cut to its kept bytes could equal a name");
    return {head_.data(), kept()};
  }
  bool starts_with(char c) const { return length_ > 0 && head_[0] == c; }

  void clear() { length_ = 0; }
  void append(std::string_view bytes) {
    const std::size_t kept_now = kept();
    if (kept_now < kept_bytes) {
      std::memcpy(head_.data() + kept_now, bytes.data(),
                  std::min(bytes.size(), kept_bytes - kept_now));
    }
    length_ += bytes.size();
  }

 private:
  friend class ItemReader;

  // A whole word of fewer than eight bytes at `bytes`, which may be read
  // eight bytes far.
  void assign_short(const char* bytes, std::size_t length) {
    std::memcpy(head_.data(), bytes, 8);
    length_ = length;
  }
  std::size_t kept() const {
    return length_ < kept_bytes ? static_cast<std::size_t>(length_) : kept_bytes;
  }

  std::array<char, kept_bytes> head_{};
  std::uint64_t length_ = 0;
};

// The reader's buffered bytes are lent only to a reader of many turns at
// once, through lent_bytes (lent_bytes.h): a dialogue reads items.
class ItemReader : private BufferedBytes {
 public:
  // `output` is flushed before every read from `source`.
  ItemReader(console::ByteSource& source, console::TextWriter& output);
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;

  // A run of bytes up to white space, of any length.
  ItemRead read_word(Word& word);
  // A decimal integer, as "%d" reads it; values beyond 32 bits saturate.
  ItemRead read_code(std::int32_t& code);
  // Sign, digits, optional fraction and exponent, as "%lf" reads them; the
  // nearest double.
  ItemRead read_amount(double& amount);

  // True after a read error or a failed flush of the output.
  bool failed() const { return state_ == State::failed; }

 private:
  friend BufferedBytes& lent_bytes(ItemReader& reader);

  enum class State { open, at_end, failed };

  // Each read first tries the item where it stands in the buffer
  // (short_items.h, and scan_amount in amount_scan.h), and reads it
  // piece by piece where that declines.
  const char* short_item_start() const;
  void take_until(const char* next);
  ItemRead read_word_in_pieces(Word& word);
  ItemRead read_code_in_pieces(std::int32_t& code);
  bool read_long_amount(const char* item, double& amount);
  ItemRead read_amount_in_pieces(double& amount);

  // The byte `ahead` places after the current one, or -1 when the input
  // ends (or fails) before it.
  int peek(std::size_t ahead = 0) {
    if (end_ - pos_ > ahead || fill(ahead + 1)) {
      return static_cast<unsigned char>(buffer_[pos_ + ahead]);
    }
    return -1;
  }
  void advance(std::size_t count = 1) { pos_ += count; }

  bool fill(std::size_t wanted);
  void poison_past_end();
  template <typename Take, typename Use>
  bool consume_while(Take take, Use use);
  template <typename Add>
  void consume_digits(Add add);
  bool skip_white_space();
  void discard_run();
  ItemRead malformed_item();

  console::ByteSource& source_;
  console::TextWriter& output_;
  State state_ = State::open;
};

}  // namespace items
