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

// Rows 0 to COUNTRY_COUNT - 1 hold the built-in countries, all others are zero.
CountryTable build_country_table();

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

// For each continent code, the sum of `figure` over its rows, added in
// table order.
std::array<double, CONTINENT_COUNT> continent_totals(const CountryTable& table,
                                                     double Country::*figure);

}  // namespace countrydata
