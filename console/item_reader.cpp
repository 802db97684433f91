#include "console/item_reader.h"

#include <algorithm>
#include <cstring>

#include "console/byte_masks.h"
#include "console/decimal_number.h"

namespace console {
namespace {

using byte_masks::is_white_space;
using short_items::is_sign;

bool is_item_byte(char c) { return !is_white_space(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
void ignore(std::string_view /*run*/) {}

}  // namespace

// Makes `wanted` bytes available from pos_ unless the input ends or fails
// first. Output is flushed before every read so that the user sees the
// prompt the program waits behind.
bool ItemReader::fill(std::size_t wanted) {
  while (end_ - pos_ < wanted) {
    if (state_ != State::open) {
      return false;
    }
    if (pos_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    if (!output_.flush()) {
      state_ = State::failed;
      return false;
    }
    const ReadResult read = source_.read_some({buffer_.data() + end_, capacity - end_});
    switch (read.status) {
      case ReadResult::Status::data:
        end_ += read.count;
        break;
      case ReadResult::Status::end:
        state_ = State::at_end;
        break;
      case ReadResult::Status::error:
        state_ = State::failed;
        break;
    }
  }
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
  return failed() ? ItemRead::end : ItemRead::item;
}

ItemRead ItemReader::read_code_in_pieces(std::int32_t& code) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  const bool negative = peek() == '-';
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
  return ItemRead::item;
}

ItemRead ItemReader::read_amount_in_pieces(double& amount) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  const bool negative = peek() == '-';
  if (is_sign(peek())) {
    advance();
  }
  DecimalNumber number;
  consume_digits([&number](int digit) { number.add_integer_digit(digit); });
  if (peek() == '.') {
    advance();
    consume_digits([&number](int digit) { number.add_fraction_digit(digit); });
  }
  if (!number.has_digits()) {
    return malformed_item();
  }
  // An exponent only counts when a digit follows the letter and its sign;
  // otherwise the letter stays in the input.
  if (peek() == 'e' || peek() == 'E') {
    const bool signed_exponent = is_sign(peek(1));
    if (is_digit(peek(signed_exponent ? 2 : 1))) {
      if (signed_exponent && peek(1) == '-') {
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
  return ItemRead::item;
}

}  // namespace console
