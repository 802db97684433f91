#include "rainsum/rainsum.h"

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace rainsum {

using countrydata::CONTINENT_COUNT;

void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const console::TotalLines<CONTINENT_COUNT> results(
      texts::rainfall_total,
      countrydata::continent_totals(table, &countrydata::Country::rainfall));
  console::Word word;
  do {
    out.write(texts::name_prompt);
    if (in.read_word(word) != console::ItemRead::item) {
      return;
    }
    const std::int32_t code = countrydata::find_continent(word.text());
    if (code == countrydata::NO_CONTINENT) {
      out.write(texts::no_such_continent);
    }
    out.write(results.for_code(code));
  } while (!word.starts_with(countrydata::END_MARK));
}

}  // namespace rainsum
