#include "popsum/popsum.h"

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace popsum {

using countrydata::CONTINENT_COUNT;

void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const console::TotalLines<CONTINENT_COUNT> results(
      texts::population_total,
      countrydata::continent_totals(table, &countrydata::Country::population));
  for (;;) {
    out.write(texts::code_prompt);
    std::int32_t code = 0;
    const console::ItemRead read = in.read_code(code);
    if (read == console::ItemRead::end) {
      return;
    }
    if (read == console::ItemRead::malformed) {
      out.write(texts::bad_value);
      continue;
    }
    if (code == countrydata::NO_CONTINENT) {
      out.write(texts::no_such_continent);
    }
    out.write(results.for_code(code));
    if (code >= 0) {
      return;
    }
  }
}

}  // namespace popsum
