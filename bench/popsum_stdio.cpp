// popsum as it is usually written with stdio, kept as a yardstick.
#include <cstdio>

#include "countrydata/country_data.h"
#include "texts/texts.h"

// Asks for a continent code, adds up the populations of the matching rows and prints the total,
// again while the code is negative and a number can be read.
int main() {
  const countrydata::CountryTable table = countrydata::build_country_table();
  int code = 0;
  do {
    std::fputs(texts::code_prompt.data(), stdout);
    if (std::scanf("%d", &code) != 1) {
      return 0;
    }
    // Starting from zero each time, NO_CONTINENT still prints a total, of 0.
    double total = 0.0;
    if (code == countrydata::NO_CONTINENT) {
      std::fputs(texts::no_such_continent.data(), stdout);
    } else {
      for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
        if (table[row].continent == code) {
          total += table[row].population;
        }
      }
    }
    std::printf(texts::population_total.data(), total);
  } while (code < 0);
  return 0;
}
