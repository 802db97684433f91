// The amount reader against a plain model of its grammar: every number it
// accepts must be the longest prefix the grammar allows and read as the C
// library's strtod reads that prefix; every item it rejects must have no
// such prefix and be discarded up to the next white space.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/item_reader.h"
#include "console/memory_streams.h"
#include "failure.h"

namespace {

bool white(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c != '\0'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_at(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  while (at + count < text.size() && digit(text[at + count])) {
    ++count;
  }
  return count;
}

// Length of the longest prefix of `text` that is a number, 0 if none.
std::size_t number_length(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    ++at;
  }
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
    if (exponent_at < text.size() && (text[exponent_at] == '+' || text[exponent_at] == '-')) {
      ++exponent_at;
    }
    const std::size_t exponent = digits_at(text, exponent_at);
    if (exponent > 0) {
      at = exponent_at + exponent;
    }
  }
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  console::StringSource source(input, 1 + (size > 0 ? data[size - 1] % 5 : 0));
  console::StringSink sink;
  console::TextWriter writer(sink);
  console::ItemReader reader(source, writer);
  std::size_t at = 0;
  for (;;) {
    while (at < input.size() && white(input[at])) {
      ++at;
    }
    double amount = 0.0;
    const console::ItemRead read = reader.read_amount(amount);
    const std::string_view rest = input.substr(at);
    if (rest.empty()) {
      if (read != console::ItemRead::end) {
        fuzzing::fail("an item was read past the end", "");
      }
      return 0;
    }
    const std::size_t length = number_length(rest);
    if (length == 0) {
      if (read != console::ItemRead::malformed) {
        fuzzing::fail("accepted an item that is no number", rest);
      }
      while (at < input.size() && !white(input[at])) {
        ++at;
      }
      continue;
    }
    if (read != console::ItemRead::item) {
      fuzzing::fail("rejected a number", rest.substr(0, length));
    }
    const std::string number(rest.substr(0, length));
    const double expected = std::strtod(number.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(amount) != std::bit_cast<std::uint64_t>(expected)) {
      fuzzing::fail("read a number other than the nearest double", number);
    }
    at += length;
  }
}
