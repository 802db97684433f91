// rainfind as it is usually written with stdio, kept as a yardstick.
#include <cstdio>

#include "countrydata/country_data.h"
#include "texts/texts.h"

// Reads a name and an amount in turn and prints the continent's countries with at least that much
// rainfall, until a name starts with END_MARK or a read fails.
int main() {
  const countrydata::CountryTable table = countrydata::build_country_table();
  char word[256] = {};
  double amount = 0.0;
  do {
    std::fputs(texts::name_prompt.data(), stdout);
    if (std::scanf("%255s", word) != 1) {
      return 0;
    }
    std::fputs(texts::amount_prompt.data(), stdout);
    // The end mark is tested only after the turn, so the last name needs an amount too.
    if (std::scanf("%lf", &amount) != 1) {
      return 0;
    }
    const int code = countrydata::find_continent(word);
    if (code == countrydata::NO_CONTINENT) {
      std::fputs(texts::bad_value.data(), stdout);
    }
    for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
      if (table[row].continent == code && table[row].rainfall >= amount) {
        std::printf(texts::country_found.data(), table[row].name.data());
      }
    }
  } while (word[0] != countrydata::END_MARK);
  return 0;
}
