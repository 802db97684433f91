#pragma once

// Reads white-space separated items the way the formatted "%s", "%d" and
// "%lf" reads do, with bounded memory whatever the length of an item.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "console/bulk_items.h"
#include "console/byte_streams.h"
#include "console/text_writer.h"

namespace console {

enum class ItemRead {
  stored,     // the item was read and stored
  malformed,  // not a number: its whole run of bytes was discarded
  end,        // no item left: end of input, or the input or output failed
};

// A word as read: its first bytes and its full length.
class Word {
 public:
  // More than any continent name can hold, so a word that was cut never
  // equals a name.
  static constexpr std::size_t kept_bytes = 32;

  std::string_view text() const { return {head_.data(), kept()}; }
  std::uint64_t length() const { return length_; }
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

// How a reader takes many turns at once.
enum class BulkPath {
  fastest,   // fastest_bulk_path's, asked on the reader's first bulk read
  none,      // never: each item by its own read
  by_words,  // the scalar twin: eight bytes at a time, a turn after another
  avx2,      // on processors that have AVX2: four turns' amounts side by side
};

// AVX2 where the processor has it, otherwise none: the scalar twin is
// slower than the item reads alone. Asking the processor costs some
// microseconds, so a reader asks only once it has turns enough to read in
// bulk, which a person typing never gives it.
BulkPath fastest_bulk_path();
// Every path this processor can run.
std::span<const BulkPath> runnable_bulk_paths();

using bulk_items::KnownWords;
using bulk_items::TurnColumns;

class ItemReader {
 public:
  static constexpr std::size_t capacity = std::size_t{128} * 1024;

  // `output` is flushed before every read from `source`.
  ItemReader(ByteSource& source, TextWriter& output, BulkPath path = BulkPath::fastest);
  ItemReader(const ItemReader&) = delete;
  ItemReader& operator=(const ItemReader&) = delete;

  // A run of bytes up to white space, of any length.
  ItemRead read_word(Word& word);
  // A decimal integer, as "%d" reads it; values beyond 32 bits saturate.
  ItemRead read_code(std::int32_t& code);
  // Sign, digits, optional fraction and exponent, as "%lf" reads them; the
  // nearest double.
  ItemRead read_amount(double& amount);

  // Whole turns of a word and an amount, into `turns` from its start, as
  // many as fit and as the buffer holds, each taken as read_word and then
  // read_amount would take it: the word as its place among `words`, and
  // the amount with the value() that read_amount gives. Gives how many it
  // took; takes nothing on the path none. Never reads from the source, so
  // no output waits for it. Stops before a word that begins with `stop`,
  // before an amount that is not one DecimalAmount holds or that read_amount
  // would not take whole, and where the buffered bytes run short; the item
  // reads go on from there, and the next call from where they stop.
  std::size_t read_words_and_amounts(const KnownWords& words, TurnColumns& turns, char stop);

  // The path the reader takes turns by, once a bulk read has taken any,
  // for a caller that picks its own steps to match.
  BulkPath bulk_path() const { return path_; }

  // True after a read error or a failed flush of the output.
  bool failed() const { return state_ == State::failed; }

 private:
  enum class State { open, at_end, failed };

  // Each read first tries the item where it stands in the buffer
  // (item_reader.cpp, with short_items.h), and reads it piece by piece
  // where that declines.
  const char* short_item_start() const;
  void take_until(const char* next);
  ItemRead read_word_in_pieces(Word& word);
  ItemRead read_code_in_pieces(std::int32_t& code);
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

  ByteSource& source_;
  TextWriter& output_;
  BulkPath path_;
  bulk_items::TakeTurns take_turns_;  // null on the path none
  State state_ = State::open;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::array<char, capacity> buffer_;
};

}  // namespace console
