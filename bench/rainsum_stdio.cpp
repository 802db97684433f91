// rainsum as it is usually written with stdio, kept as a yardstick.
#include <cstdio>

#include "countrydata/country_data.h"
#include "texts/texts.h"

// Reads continent names and prints the summed rainfall of each one's countries, until a name
// starts with END_MARK, which still gets its total, or the input ends.
int main() {
  const countrydata::CountryTable table = countrydata::build_country_table();
  char word[256] = {};
  do {
    std::fputs(texts::name_prompt.data(), stdout);
    // The width of 255 leaves the last of the 256 bytes for the terminating null.
    if (std::scanf("%255s", word) != 1) {
      return 0;
    }
    const int code = countrydata::find_continent(word);
    double total = 0.0;
    if (code == countrydata::NO_CONTINENT) {
      std::fputs(texts::no_such_continent.data(), stdout);
    } else {
      for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
        if (table[row].continent == code) {
          total += table[row].rainfall;
        }
      }
    }
    std::printf(texts::rainfall_total.data(), total);
  } while (word[0] != countrydata::END_MARK);
  return 0;
}
