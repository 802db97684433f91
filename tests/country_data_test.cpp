#include "countrydata/country_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using countrydata::NO_CONTINENT;

struct LookupCase {
  std::string word;
  std::int32_t code;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Cutting to 12
// bytes keeps the 1004-byte word's output short, and the size still tells it apart.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.word.size() << " bytes " << ::testing::PrintToString(c.word.substr(0, 12));
}

class FindContinent : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindContinent, GivesTheCodeOfExactlyThatName) {
  EXPECT_EQ(countrydata::find_continent(GetParam().word), GetParam().code)
      << "word of " << GetParam().word.size() << " bytes";
}

// Words holding zero bytes are built with an explicit length: std::string("asia\0") without the 5
// would stop at four bytes and be the valid name with code 0.
INSTANTIATE_TEST_SUITE_P(
    Words, FindContinent,
    ::testing::Values(LookupCase{"asia", 0}, LookupCase{"africa", 1}, LookupCase{"america", 2},
                      LookupCase{"europe", 3}, LookupCase{"oseania", 4},
                      LookupCase{"Asia", NO_CONTINENT}, LookupCase{"ASIA", NO_CONTINENT},
                      LookupCase{"oceania", NO_CONTINENT}, LookupCase{"asi", NO_CONTINENT},
                      LookupCase{"asian", NO_CONTINENT}, LookupCase{"europe1", NO_CONTINENT},
                      LookupCase{"$", NO_CONTINENT}, LookupCase{"", NO_CONTINENT},
                      LookupCase{std::string("asia\0", 5), NO_CONTINENT},
                      LookupCase{std::string("asia\0x", 6), NO_CONTINENT},
                      LookupCase{std::string("asia\0\0\0", 7), NO_CONTINENT},
                      LookupCase{std::string("\0asia", 5), NO_CONTINENT},
                      LookupCase{"asiaasia", NO_CONTINENT}, LookupCase{"americaa", NO_CONTINENT},
                      LookupCase{"amerika", NO_CONTINENT}, LookupCase{"bmerica", NO_CONTINENT},
                      LookupCase{std::string(29, 'a'), NO_CONTINENT},
                      LookupCase{"asia" + std::string(1000, 'a'), NO_CONTINENT}));

TEST(CountryTable, HoldsTheFourCountriesAndZeroRowsAfterThem) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  struct Row {
    std::string name;
    double population;
    std::int32_t continent;
    double rainfall;
  };
  // Korea and Japan share code 0 without being neighbours, so a continent's rows can't be assumed
  // adjacent.
  const std::vector<Row> rows = {{"Korea", 44.5, 0, 1534.7},
                                 {"Naizria", 6.7, 1, 675.9},
                                 {"USA", 203.4, 2, 1230.4},
                                 {"Japan", 103.5, 0, 1590.7}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(countrydata::name_of(table[i].name), rows[i].name);
    EXPECT_EQ(table[i].population, rows[i].population);
    EXPECT_EQ(table[i].continent, rows[i].continent);
    EXPECT_EQ(table[i].rainfall, rows[i].rainfall);
    EXPECT_EQ(table[i].name.back(), '\0');
  }
  for (std::size_t i = rows.size(); i < table.size(); ++i) {
    EXPECT_EQ(table[i].name, countrydata::Name{}) << "row " << i;
    EXPECT_EQ(table[i].population, 0.0);
    // Zero is also asia's code, so code that walks these rows can't tell them from asia's by
    // continent alone.
    EXPECT_EQ(table[i].continent, 0);
    EXPECT_EQ(table[i].rainfall, 0.0);
  }
}

TEST(CountryTable, TotalsAFieldOverTheRowsInUseOfTheContinentInTableOrder) {
  countrydata::CountryTable table = countrydata::build_country_table();
  // A row past those in use is no country, whatever it holds.
  table[countrydata::COUNTRY_COUNT] = countrydata::make_country("Past", 1000.0, 0, 1000.0);
  const struct {
    std::int32_t code;
    double countrydata::Country::*field;
    double total;
  } cases[] = {
      {0, &countrydata::Country::population, 44.5 + 103.5},
      {0, &countrydata::Country::rainfall, 1534.7 + 1590.7},
      {1, &countrydata::Country::rainfall, 675.9},
      {2, &countrydata::Country::population, 203.4},
      {3, &countrydata::Country::rainfall, 0.0},
      {NO_CONTINENT, &countrydata::Country::population, 0.0},
      {countrydata::CONTINENT_COUNT, &countrydata::Country::rainfall, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countrydata::continent_total(table, c.code, c.field), c.total) << "code " << c.code;
  }
}

TEST(CountryTable, NamesAreZeroFilledAfterTheirTerminator) {
  for (const countrydata::Name& name : countrydata::ContinentNames) {
    // The length leaves out the terminator, so the inner loop checks that byte first, then the
    // filling.
    const std::size_t length = countrydata::name_of(name).size();
    for (std::size_t i = length; i < name.size(); ++i) {
      EXPECT_EQ(name[i], '\0');
    }
  }
}

}  // namespace
