#include "console/item_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "console/decimal_number.h"

namespace console {
namespace {

bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_sign(int c) { return c == '+' || c == '-'; }

// Magnitudes are counted up to this and no further: one past the largest
// 32-bit value, the magnitude of the smallest.
constexpr std::int64_t magnitude_limit = std::int64_t{1} << 31;

}  // namespace

void Word::append(std::string_view bytes) {
  const std::size_t kept_now = kept();
  if (kept_now < kept_bytes) {
    bytes.substr(0, kept_bytes - kept_now).copy(head_.data() + kept_now, kept_bytes);
  }
  length_ += bytes.size();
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

// Consumes bytes up to the first one that is (with `white` false: is not)
// white space, reading on as needed; false when the input ends first. The
// bytes consumed are added to `word` when one is given.
bool ItemReader::consume_until(bool white, Word* word) {
  for (;;) {
    const auto* begin = buffer_.data() + pos_;
    const auto* end = buffer_.data() + end_;
    const auto* stop = std::find_if(begin, end, [white](char c) {
      return is_white_space(static_cast<unsigned char>(c)) == white;
    });
    const auto length = static_cast<std::size_t>(stop - begin);
    if (word != nullptr) {
      word->append({begin, length});
    }
    pos_ += length;
    if (stop != end) {
      return true;
    }
    if (!fill(1)) {
      return false;
    }
  }
}

bool ItemReader::skip_white_space() { return consume_until(false, nullptr); }

void ItemReader::discard_run() { consume_until(true, nullptr); }

ItemRead ItemReader::malformed_item() {
  discard_run();
  return failed() ? ItemRead::end : ItemRead::malformed;
}

ItemRead ItemReader::read_word(Word& word) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  word.clear();
  consume_until(true, &word);
  return failed() ? ItemRead::end : ItemRead::item;
}

ItemRead ItemReader::read_code(std::int32_t& code) {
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
  std::int64_t magnitude = 0;
  for (int c = peek(); is_digit(c); c = peek()) {
    magnitude = std::min(magnitude * 10 + (c - '0'), magnitude_limit);
    advance();
  }
  if (failed()) {
    return ItemRead::end;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  code = static_cast<std::int32_t>(std::min<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::max()));
  return ItemRead::item;
}

ItemRead ItemReader::read_amount(double& amount) {
  if (!skip_white_space()) {
    return ItemRead::end;
  }
  const bool negative = peek() == '-';
  if (is_sign(peek())) {
    advance();
  }
  DecimalNumber number;
  for (int c = peek(); is_digit(c); c = peek()) {
    number.add_integer_digit(c - '0');
    advance();
  }
  if (peek() == '.') {
    advance();
    for (int c = peek(); is_digit(c); c = peek()) {
      number.add_fraction_digit(c - '0');
      advance();
    }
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
      for (int c = peek(); is_digit(c); c = peek()) {
        number.add_exponent_digit(c - '0');
        advance();
      }
    }
  }
  if (failed()) {
    return ItemRead::end;
  }
  amount = number.to_double(negative);
  return ItemRead::item;
}

}  // namespace console
