#include "countrydata/country_data.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace countrydata {
namespace {

// Words of four to seven bytes are looked up as one integer: byte i in bits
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

// The keys sit in a small table at the place their hash gives, one key to
// a place, so a lookup compares one key only. The multiplier is found at
// compile time: the first of a fixed series that parts the keys.
constexpr int hash_bits = 3;
constexpr std::size_t key_places = std::size_t{1} << hash_bits;
static_assert(key_places >= CONTINENT_COUNT);

constexpr std::size_t place_of(std::uint64_t key, std::uint64_t multiplier) {
  return static_cast<std::size_t>((key * multiplier) >> (64 - hash_bits));
}

struct ContinentKeys {
  std::size_t shortest = longest_key_word;
  std::size_t longest = 1;
  std::uint64_t multiplier = 0;
  std::array<std::uint64_t, key_places> keys{};  // zero, no word's key, where none sits
  std::array<std::int32_t, key_places> codes{};
};

constexpr bool parts_keys(const std::array<std::uint64_t, CONTINENT_COUNT>& keys,
                          std::uint64_t multiplier) {
  std::array<bool, key_places> taken{};
  for (const std::uint64_t key : keys) {
    if (taken[place_of(key, multiplier)]) {
      return false;
    }
    taken[place_of(key, multiplier)] = true;
  }
  return true;
}

constexpr ContinentKeys continent_keys_of(const std::array<Name, CONTINENT_COUNT>& names) {
  ContinentKeys found;
  std::array<std::uint64_t, CONTINENT_COUNT> keys{};
  for (std::size_t code = 0; code < names.size(); ++code) {
    const std::string_view word = name_of(names[code]);
    found.shortest = std::min(found.shortest, word.size());
    found.longest = std::max(found.longest, word.size());
    keys[code] = key_of(word);
  }
  // Odd multipliers from a fixed sequence; a handful of tries parts five keys.
  std::uint64_t multiplier = 0x9E3779B97F4A7C15;
  while (!parts_keys(keys, multiplier)) {
    multiplier = (multiplier * 6364136223846793005 + 1442695040888963407) | 1;
  }
  found.multiplier = multiplier;
  for (std::size_t code = 0; code < keys.size(); ++code) {
    found.keys[place_of(keys[code], multiplier)] = keys[code];
    found.codes[place_of(keys[code], multiplier)] = static_cast<std::int32_t>(code);
  }
  return found;
}

// Worked out once at compile time.
constexpr ContinentKeys continent_keys = continent_keys_of(ContinentNames);
static_assert(continent_keys.shortest >= shortest_key_word &&
                  continent_keys.longest <= longest_key_word,
              "every continent name must fit a key");

}  // namespace

// No branch hangs on which name the word is: inputs mix the names at random,
// and a chain of early returns mispredicts on most turns.
std::int32_t find_continent(std::string_view word) {
  if (word.size() < continent_keys.shortest || word.size() > continent_keys.longest) {
    return NO_CONTINENT;
  }
  const std::uint64_t key = key_of(word);
  const std::size_t place = place_of(key, continent_keys.multiplier);
  // Arithmetic where a select would be compiled as a branch.
  const auto found = static_cast<std::int32_t>(continent_keys.keys[place] == key);
  return found * (continent_keys.codes[place] - NO_CONTINENT) + NO_CONTINENT;
}

}  // namespace countrydata
