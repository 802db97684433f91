#include "countrydata/country_data.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace countrydata {
namespace {

// Words of four to seven bytes are compared as one integer: byte i in bits
// 8i to 8i + 7 and the length in the top byte, so two words have the same
// key exactly when they have the same bytes.
constexpr std::size_t shortest_key_word = 4;
constexpr std::size_t longest_key_word = 7;

constexpr std::uint64_t byte_at(std::string_view word, std::size_t at) {
  return static_cast<unsigned char>(word[at]);
}

// Four bytes from `at`, the first in the lowest place.
constexpr std::uint64_t four_bytes_at(std::string_view word, std::size_t at) {
  if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
    return byte_at(word, at) | byte_at(word, at + 1) << 8 | byte_at(word, at + 2) << 16 |
           byte_at(word, at + 3) << 24;
  }
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, word.data() + at, sizeof bytes);
  return bytes;
}

// The key of a word of 4 to 7 bytes, from two loads that overlap rather
// than one per byte: a byte both loads hold lands in the same place from each.
constexpr std::uint64_t key_of(std::string_view word) {
  const std::size_t size = word.size();
  return std::uint64_t{size} << 56 | four_bytes_at(word, 0) |
         four_bytes_at(word, size - 4) << (8 * (size - 4));
}

constexpr bool names_fit_keys() {
  return std::all_of(ContinentNames.begin(), ContinentNames.end(), [](const Name& name) {
    return name_of(name).size() >= shortest_key_word && name_of(name).size() <= longest_key_word;
  });
}
static_assert(names_fit_keys(), "every continent name must fit a key");

constexpr std::array<std::uint64_t, CONTINENT_COUNT> keys_of(
    const std::array<Name, CONTINENT_COUNT>& names) {
  std::array<std::uint64_t, CONTINENT_COUNT> keys{};
  for (std::size_t code = 0; code < keys.size(); ++code) {
    keys[code] = key_of(name_of(names[code]));
  }
  return keys;
}
constexpr std::array<std::uint64_t, CONTINENT_COUNT> continent_keys = keys_of(ContinentNames);

}  // namespace

// The plain loop over the names, by their keys. No branch hangs on which
// name the word is: inputs mix the names at random, and a loop that
// returned at the first match would mispredict on most turns.
std::int32_t find_continent(std::string_view word) {
  if (word.size() < shortest_key_word || word.size() > longest_key_word) {
    return NO_CONTINENT;
  }
  const std::uint64_t key = key_of(word);
  std::int32_t found = NO_CONTINENT;
  for (std::size_t code = 0; code < continent_keys.size(); ++code) {
    // Arithmetic where a select would be compiled as a branch.
    found += static_cast<std::int32_t>(continent_keys[code] == key) *
             (static_cast<std::int32_t>(code) - NO_CONTINENT);
  }
  return found;
}

}  // namespace countrydata
