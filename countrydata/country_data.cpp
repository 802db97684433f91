#include "countrydata/country_data.h"

#include <algorithm>
#include <cstddef>

namespace countrydata {
namespace {

constexpr Name make_name(std::string_view text) {
  Name name{};
  std::copy(text.begin(), text.end(), name.begin());
  return name;
}

constexpr Country make_country(std::string_view name, double population,
                               std::int32_t continent, double rainfall) {
  return Country{make_name(name), population, continent, rainfall};
}

}  // namespace

constexpr std::array<Name, CONTINENT_COUNT> ContinentNames = {
    make_name("asia"),   make_name("africa"),  make_name("america"),
    make_name("europe"), make_name("oseania"),
};

CountryTable build_country_table() {
  CountryTable table{};
  table[0] = make_country("Korea", 44.5, 0, 1534.7);
  table[1] = make_country("Naizria", 6.7, 1, 675.9);
  table[2] = make_country("USA", 203.4, 2, 1230.4);
  table[3] = make_country("Japan", 103.5, 0, 1590.7);
  return table;
}

std::string_view name_of(const Name& name) {
  const auto* const end = std::find(name.begin(), name.end(), '\0');
  return {name.data(), static_cast<std::size_t>(end - name.begin())};
}

std::int32_t find_continent(std::string_view word) {
  for (std::int32_t code = 0; code < CONTINENT_COUNT; ++code) {
    if (name_of(ContinentNames[code]) == word) {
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
