#pragma once

// The built-in table of countries and the five continent names whose
// positions are the continent codes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace countrydata {

inline constexpr int MAX_COUNTRIES = 200;
inline constexpr int COUNTRY_COUNT = 4;  // rows in use; the rest stay zero
inline constexpr int CONTINENT_COUNT = 5;
inline constexpr int NAME_LEN = 30;
inline constexpr std::int32_t NO_CONTINENT = -1;
inline constexpr char END_MARK = '$';

// The codes a turn can name, NO_CONTINENT to CONTINENT_COUNT - 1, each
// with an answer of its own: code_index(code) is its place in a table of
// answers by code, NO_CONTINENT's first.
inline constexpr int CODE_COUNT = CONTINENT_COUNT + 1;
constexpr std::size_t code_index(std::int32_t code) {
  return static_cast<std::size_t>(code - NO_CONTINENT);
}
static_assert(code_index(NO_CONTINENT) == 0 && code_index(CONTINENT_COUNT - 1) == CODE_COUNT - 1,
              "the codes must be the places of a table of CODE_COUNT answers, in order");

using Name = std::array<char, NAME_LEN>;  // NUL-terminated, zero-filled

struct Country {
  Name name;
  double population;
  std::int32_t continent;  // index into ContinentNames
  double rainfall;
};

using CountryTable = std::array<Country, MAX_COUNTRIES>;

constexpr Name make_name(std::string_view text) {
  Name name{};
  for (std::size_t i = 0; i < text.size() && i + 1 < name.size(); ++i) {
    name[i] = text[i];
  }
  return name;
}

inline constexpr std::array<Name, CONTINENT_COUNT> ContinentNames = {
    make_name("asia"),   make_name("africa"),  make_name("america"),
    make_name("europe"), make_name("oseania"),
};

constexpr Country make_country(std::string_view name, double population, std::int32_t continent,
                               double rainfall) {
  return Country{make_name(name), population, continent, rainfall};
}

// Rows 0 to COUNTRY_COUNT - 1 hold the built-in countries, all others are zero.
constexpr CountryTable build_country_table() {
  CountryTable table{};
  table[0] = make_country("Korea", 44.5, 0, 1534.7);
  table[1] = make_country("Naizria", 6.7, 1, 675.9);
  table[2] = make_country("USA", 203.4, 2, 1230.4);
  table[3] = make_country("Japan", 103.5, 0, 1590.7);
  return table;
}

// The dialogues answer every code outside 0 to CONTINENT_COUNT - 1 alike,
// as a code that no row carries.
static_assert(
    [] {
      const CountryTable table = build_country_table();
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        if (table[row].continent < 0 || table[row].continent >= CONTINENT_COUNT) {
          return false;
        }
      }
      return true;
    }(),
    "every row's continent must be one of the continent codes");

// The total of `field` over the rows in use of the continent `code`, added
// in table order: zero for a code that no row carries.
constexpr double continent_total(const CountryTable& table, std::int32_t code,
                                 double Country::*field) {
  double total = 0.0;
  for (int row = 0; row < COUNTRY_COUNT; ++row) {
    if (table[row].continent == code) {
      total += table[row].*field;
    }
  }
  return total;
}

// The code of the continent named exactly `word` (bytes compared with their
// length, so an embedded NUL never matches), or NO_CONTINENT.
std::int32_t find_continent(std::string_view word);

// The stored name up to its terminator.
constexpr std::string_view name_of(const Name& name) {
  std::size_t length = 0;
  while (length < name.size() && name[length] != '\0') {
    ++length;
  }
  return {name.data(), length};
}

}  // namespace countrydata
