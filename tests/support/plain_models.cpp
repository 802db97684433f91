#include "support/plain_models.h"

#include <cstdlib>

#include "support/expected_text.h"
#include "support/plain_items.h"
#include "texts/texts.h"

namespace test_support {
namespace {

using test_support::is_white;
bool digit(char c) { return c >= '0' && c <= '9'; }
bool sign(char c) { return c == '+' || c == '-'; }

std::size_t digits_at(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  while (at + count < text.size() && digit(text[at + count])) {
    ++count;
  }
  return count;
}

// The input with a position in it.
struct Input {
  std::string_view text;
  std::size_t at = 0;

  // Skips white space first. Reading the first character of rest() or of a run is valid only after
  // this returned true.
  bool item_left() {
    while (at < text.size() && is_white(text[at])) {
      ++at;
    }
    return at < text.size();
  }
  std::string_view rest() const { return text.substr(at); }
  std::string_view take_run() {
    const std::size_t start = at;
    while (at < text.size() && !is_white(text[at])) {
      ++at;
    }
    return text.substr(start, at - start);
  }
};

int continent_code(std::string_view word) {
  const char* const names[] = {"asia", "africa", "america", "europe", "oseania"};
  for (int code = 0; code < 5; ++code) {
    if (word == names[code]) {
      return code;
    }
  }
  return -1;
}

}  // namespace

// Needs a digit before or after the point: ".5" gives 2, while "." and "nan" give 0.
std::size_t amount_length(std::string_view text) {
  std::size_t at = sign(text.empty() ? ' ' : text[0]) ? 1 : 0;
  const std::size_t whole = digits_at(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digits_at(text, at + 1);
    at += 1 + fraction;
  }
  if (whole + fraction == 0) {
    return 0;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent_at = at + 1;
    if (exponent_at < text.size() && sign(text[exponent_at])) {
      ++exponent_at;
    }
    const std::size_t exponent = digits_at(text, exponent_at);
    // An exponent without digits is left unread, so "5e+" has length 1.
    if (exponent > 0) {
      at = exponent_at + exponent;
    }
  }
  return at;
}

std::string popsum_model(std::string_view text) {
  const char* const shown[] = {"  148.00", "    6.70", "  203.40"};
  std::string out(texts::code_prompt);
  Input input{text};
  while (input.item_left()) {
    const std::string_view rest = input.rest();
    const std::size_t sign_length = sign(rest[0]) ? 1 : 0;
    const std::size_t digits = digits_at(rest, sign_length);
    if (digits == 0) {
      input.take_run();
      out.append(texts::bad_value).append(texts::code_prompt);
      continue;
    }
    input.at += sign_length + digits;
    // Past eleven significant digits every code is beyond 32 bits.
    std::string_view magnitude = rest.substr(sign_length, digits);
    while (magnitude.size() > 1 && magnitude[0] == '0') {
      magnitude.remove_prefix(1);
    }
    long long value = magnitude.size() > 11 ? 99999999999LL : std::stoll(std::string(magnitude));
    value = rest[0] == '-' ? -value : value;
    value = std::max(std::min(value, 2147483647LL), -2147483648LL);
    if (value == -1) {
      out += texts::no_such_continent;
    }
    out += test_support::expected::population(value >= 0 && value <= 2 ? shown[value] : "    0.00");
    if (value >= 0) {
      return out;
    }
    out += texts::code_prompt;
  }
  return out;
}

std::string rainsum_model(std::string_view text) {
  const char* const shown[] = {" 3125.40", "  675.90", " 1230.40", "    0.00", "    0.00"};
  std::string out(texts::name_prompt);
  Input input{text};
  while (input.item_left()) {
    const std::string_view word = input.take_run();
    const int code = continent_code(word);
    if (code < 0) {
      out += texts::no_such_continent;
    }
    out += test_support::expected::rainfall(code < 0 ? "    0.00" : shown[code]);
    if (word[0] == '$') {
      return out;
    }
    out += texts::name_prompt;
  }
  return out;
}

std::string rainfind_model(std::string_view text) {
  const struct {
    const char* name;
    int continent;
    double rainfall;
  } rows[] = {
      {"Korea", 0, 1534.7}, {"Naizria", 1, 675.9}, {"USA", 2, 1230.4}, {"Japan", 0, 1590.7}};
  std::string out(texts::name_prompt);
  Input input{text};
  while (input.item_left()) {
    const std::string_view word = input.take_run();
    out += texts::amount_prompt;
    std::size_t length = 0;
    while (input.item_left() && (length = amount_length(input.rest())) == 0) {
      input.take_run();
      out.append(texts::bad_value).append(texts::amount_prompt);
    }
    if (length == 0) {
      return out;
    }
    const double amount = std::strtod(std::string(input.rest().substr(0, length)).c_str(), nullptr);
    input.at += length;
    const int code = continent_code(word);
    if (code < 0) {
      out += texts::bad_value;
    }
    for (const auto& row : rows) {
      if (row.continent == code && row.rainfall >= amount) {
        out += test_support::expected::country(row.name);
      }
    }
    if (word[0] == '$') {
      return out;
    }
    out += texts::name_prompt;
  }
  return out;
}

}  // namespace test_support
