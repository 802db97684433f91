#pragma once

// The built-in table of countries and the five continent names whose
// positions are the continent codes.

#include <array>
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

extern const std::array<Name, CONTINENT_COUNT> ContinentNames;

// Rows 0 to COUNTRY_COUNT - 1 hold the built-in countries, all others are zero.
CountryTable build_country_table();

// The code of the continent named exactly `word` (bytes compared with their
// length, so an embedded NUL never matches), or NO_CONTINENT.
std::int32_t find_continent(std::string_view word);

// The stored name up to its terminator.
std::string_view name_of(const Name& name);

// For each continent code, the sum of `figure` over its rows, added in
// table order.
std::array<double, CONTINENT_COUNT> continent_totals(const CountryTable& table,
                                                     double Country::*figure);

}  // namespace countrydata
