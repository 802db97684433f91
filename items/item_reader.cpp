#include "items/item_reader.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>

#include "items/amount_scan.h"
#include "items/byte_masks.h"
#include "items/decimal_amount.h"
#include "items/decimal_number.h"
#include "items/long_amount.h"
#include "items/short_items.h"

namespace items {
namespace {

using byte_masks::is_digit;
using byte_masks::is_sign;
using byte_masks::is_white_space;

bool is_item_byte(char c) { return !is_white_space(c); }
void ignore(std::string_view /*run*/) {}

// Magnitudes are counted up to this and no further: one past the largest
// 32-bit value, the magnitude of the smallest.
constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;

// A short read's item starts within this many bytes of the current one,
// and the read looks at short_items::reach bytes from its start.
constexpr std::size_t farthest_item_start = 8;
constexpr std::size_t short_item_bytes = farthest_item_start + short_items::reach;
static_assert(short_items::reach >= scan_reach, "a scan reads past the bytes a short read may");

// The longest amount a short read takes: the byte that ends it must be
// among the bytes classified, one more than it. A scan takes one byte more,
// for a read of many turns, which finds where an item ends by itself.
constexpr std::size_t longest_short_amount = longest_scanned - 1;

std::int32_t code_of(bool negative, std::uint64_t magnitude) {
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(negative ? -value : value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ItemReader::ItemReader(console::ByteSource& source, console::TextWriter& output)
    : source_(source), output_(output) {}

ItemRead ItemReader::read_word(Word& word) {
  if (const char* item = short_item_start()) {
    if (const std::size_t length = short_items::word_length(item)) {
      word.assign_short(item, length);
      take_until(item + length);
      return ItemRead::stored;
    }
  }
  return read_word_in_pieces(word);
}

ItemRead ItemReader::read_code(std::int32_t& code) {
  if (const char* item = short_item_start()) {
    std::uint64_t magnitude = 0;
    if (const std::size_t length = short_items::code_at(item, magnitude)) {
      code = code_of(item[0] == byte_masks::minus,
                     std::min<std::uint64_t>(magnitude, magnitude_limit));
      take_until(item + length);
      return ItemRead::stored;
    }
  }
  return read_code_in_pieces(code);
}

// The item ends at its first byte outside byte_masks::amount_item_range:
// white space, or a byte that no number holds, which the general read too
// leaves for the next read. One that does not end within the bytes scanned
// goes to the general read.
ItemRead ItemReader::read_amount(double& amount) {
  if (const char* item = short_item_start()) {
    const ScannedBits bits = scanned_bits(item);
    // No end among them gives the place past them, beyond the longest.
    static_assert(longest_short_amount < longest_scanned, "an item's end among the bytes scanned");
    const std::size_t length =
        scan_steps::lowest_set(bits.ends | std::uint32_t{1} << longest_scanned);
    // The place past the item stored before the scan rather than after it,
    // which leaves the scan one value fewer to hold; put back where the
    // scan declines.
    pos_ = static_cast<std::size_t>(item + length - buffer_.data());
    DecimalAmount parts{};
    if (length <= longest_short_amount && scan_amount(item, length, bits, parts)) {
      assert(pos_ <= end_ && "a short read went past the bytes it may look at");
      amount = parts.value();
      return ItemRead::stored;
    }
    pos_ = static_cast<std::size_t>(item - buffer_.data());
    if (length > longest_short_amount && read_long_amount(item, amount)) {
      return ItemRead::stored;
    }
  }
  return read_amount_in_pieces(amount);
}

// Where the next item starts, if it starts within farthest_item_start
// bytes and the buffer holds short_item_bytes from the current byte, all
// that a short read may look at; null otherwise. Items are mostly parted
// by one byte, so a byte at a time is quickest: the branch predicts, and
// the next item's place need not wait for a mask.
const char* ItemReader::short_item_start() const {
  if (end_ - pos_ < short_item_bytes) {
    return nullptr;
  }
  const char* const here = buffer_.data() + pos_;
  if (is_white_space(here[0]) && !is_white_space(here[1])) {
    return here + 1;
  }
  const char* item = here;
  while (item < here + farthest_item_start && is_white_space(*item)) {
    ++item;
  }
  return item < here + farthest_item_start ? item : nullptr;
}

// A short read hands back where its item ends, which it found among the
// bytes it may look at.
void ItemReader::take_until(const char* next) {
  assert(next > buffer_.data() + pos_ && next <= buffer_.data() + end_ &&
         "a short read went past the bytes it may look at");
  pos_ = static_cast<std::size_t>(next - buffer_.data());
}

// Makes `wanted` bytes available from pos_ unless the input ends or fails
// first. Output is flushed before every read so that the user sees the
// prompt the program waits behind.
bool ItemReader::fill(std::size_t wanted) {
  while (end_ - pos_ < wanted) {
    if (state_ != State::open) {
      return false;
    }
    if (pos_ > 0) {
      dropped_ += pos_;
      std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (!output_.flush()) {
      state_ = State::failed;
      return false;
    }
    const console::ReadResult read = source_.read_some({buffer_.data() + end_, capacity - end_});
    switch (read.status) {
      case console::ReadResult::Status::data:
        end_ += read.count;
        poison_past_end();
        break;
      case console::ReadResult::Status::end:
        state_ = State::at_end;
        break;
      case console::ReadResult::Status::error:
        state_ = State::failed;
        break;
    }
  }
  return true;
}

// With assertions on, the bytes just past the end read as "7 7 7 ...": a
// short read that looked at them would take a byte of them into its item
// (more would make it decline), and take_until or the amount read's own
// check would say so, whatever the buffer held before.
void ItemReader::poison_past_end() {
#ifndef NDEBUG
  const std::size_t count = std::min(capacity - end_, short_item_bytes);
  for (std::size_t i = 0; i < count; ++i) {
    buffer_[end_ + i] = i % 2 == 0 ? '7' : ' ';
  }
#endif
}

// An amount at `item` longer than a short read takes, settled by its
// leading digits where they settle it, else by the library's exact
// conversion. False where the bytes its reads look at are not all
// buffered, or it is no whole amount, which the general read then takes.
// Kept out of read_amount, whose short path it would crowd.
[[gnu::noinline, gnu::flatten]] bool ItemReader::read_long_amount(const char* item,
                                                                  double& amount) {
  LongAmount parts{};
  if (end_ - static_cast<std::size_t>(item - buffer_.data()) < long_item_reach) {
    return false;
  }
  const std::size_t length = long_item_length(item);
  if (!scan_long_amount(item, length, parts)) {
    return false;
  }
  if (!nearest_double(parts, amount)) {
    amount = nearest_by_library(item);
  }
  pos_ = static_cast<std::size_t>(item + length - buffer_.data());
  return true;
}

// Consumes bytes while `take` holds for them, reading on as needed, and
// hands each run consumed to `use`. False when the input ends first.
template <typename Take, typename Use>
bool ItemReader::consume_while(Take take, Use use) {
  for (;;) {
    const char* const begin = buffer_.data() + pos_;
    const char* const end = buffer_.data() + end_;
    const char* stop = begin;
    while (stop != end && take(*stop)) {
      ++stop;
    }
    use(std::string_view(begin, static_cast<std::size_t>(stop - begin)));
    pos_ += static_cast<std::size_t>(stop - begin);
    if (stop != end) {
      return true;
    }
    if (!fill(1)) {
      return false;
    }
  }
}

bool ItemReader::skip_white_space() { return consume_while(is_white_space, ignore); }

void ItemReader::discard_run() { consume_while(is_item_byte, ignore); }

// Consumes a run of decimal digits, handing each one's value to `add`.
template <typename Add>
void ItemReader::consume_digits(Add add) {
  consume_while(
      [&add](char c) {
        if (!is_digit(c)) {
          return false;
        }
        add(c - '0');
        return true;
      },
      ignore);
}

ItemRead ItemReader::malformed_item() {
  discard_run();
  return failed() ? ItemRead::end : ItemRead::malformed;
}

ItemRead ItemReader::read_word_in_pieces(Word& word) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  word.clear();
  consume_while(is_item_byte, [&word](std::string_view run) { word.append(run); });
  return failed() ? ItemRead::end : ItemRead::stored;
}

ItemRead ItemReader::read_code_in_pieces(std::int32_t& code) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  const bool negative = peek() == byte_masks::minus;
  if (is_sign(peek())) {
    advance();
  }
  if (!is_digit(peek())) {
    return malformed_item();
  }
  std::uint64_t magnitude = 0;
  consume_digits([&magnitude](int digit) {
    magnitude = std::min(magnitude * 10 + static_cast<unsigned>(digit), magnitude_limit);
  });
  if (failed()) {
    return ItemRead::end;
  }
  code = code_of(negative, magnitude);
  return ItemRead::stored;
}

ItemRead ItemReader::read_amount_in_pieces(double& amount) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  const bool negative = peek() == byte_masks::minus;
  if (is_sign(peek())) {
    advance();
  }
  DecimalNumber number;
  consume_digits([&number](int digit) { number.add_integer_digit(digit); });
  if (peek() == byte_masks::point) {
    advance();
    consume_digits([&number](int digit) { number.add_fraction_digit(digit); });
  }
  if (!number.has_digits()) {
    return malformed_item();
  }
  // An exponent only counts when a digit follows the letter and its sign;
  // otherwise the letter stays in the input.
  if (peek() == byte_masks::exponent_letter || peek() == byte_masks::capital_exponent_letter) {
    const bool signed_exponent = is_sign(peek(1));
    if (is_digit(peek(signed_exponent ? 2 : 1))) {
      if (signed_exponent && peek(1) == byte_masks::minus) {
        number.make_exponent_negative();
      }
      advance(signed_exponent ? 2 : 1);
      consume_digits([&number](int digit) { number.add_exponent_digit(digit); });
    }
  }
  if (failed()) {
    return ItemRead::end;
  }
  amount = number.to_double(negative);
  return ItemRead::stored;
}

}  // namespace items
