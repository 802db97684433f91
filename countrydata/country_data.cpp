#include "countrydata/country_data.h"

#include <cstddef>

namespace countrydata {
namespace {

constexpr Country make_country(std::string_view name, double population, std::int32_t continent,
                               double rainfall) {
  return Country{make_name(name), population, continent, rainfall};
}

constexpr std::array<std::string_view, CONTINENT_COUNT> words_of(
    const std::array<Name, CONTINENT_COUNT>& names) {
  std::array<std::string_view, CONTINENT_COUNT> words{};
  for (std::size_t code = 0; code < words.size(); ++code) {
    words[code] = name_of(names[code]);
  }
  return words;
}

// The names with their lengths, worked out once at compile time.
constexpr auto continent_words = words_of(ContinentNames);

}  // namespace

CountryTable build_country_table() {
  CountryTable table{};
  table[0] = make_country("Korea", 44.5, 0, 1534.7);
  table[1] = make_country("Naizria", 6.7, 1, 675.9);
  table[2] = make_country("USA", 203.4, 2, 1230.4);
  table[3] = make_country("Japan", 103.5, 0, 1590.7);
  return table;
}

std::int32_t find_continent(std::string_view word) {
  for (std::int32_t code = 0; code < CONTINENT_COUNT; ++code) {
    if (continent_words[code] == word) {
      return code;
    }
  }
  return NO_CONTINENT;
}

std::array<double, CONTINENT_COUNT> continent_totals(const CountryTable& table,
                                                     double Country::*figure) {
  std::array<double, CONTINENT_COUNT> totals{};
  for (int row = 0; row < COUNTRY_COUNT; ++row) {
    const Country& country = table[row];
    if (country.continent >= 0 && country.continent < CONTINENT_COUNT) {
      totals[country.continent] += country.*figure;
    }
  }
  return totals;
}

}  // namespace countrydata
