#include "popsum/popsum.h"

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace popsum {
namespace {

using countrydata::CONTINENT_COUNT;

// Codes -1 to CONTINENT_COUNT - 1 have answers of their own; every other
// code has no country and totals zero without a message.
using Answers = console::AnswerTable<CONTINENT_COUNT + 1>;

Answers prepare_answers(const countrydata::CountryTable& table) {
  return console::total_answers(
      countrydata::continent_totals(table, &countrydata::Country::population),
      texts::population_total, texts::no_such_continent, texts::code_prompt);
}

}  // namespace

// Each turn writes its answer and, while the code is negative, the next
// prompt with it, so a turn is a single copy into the output.
void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const Answers answers = prepare_answers(table);
  const console::PreparedText bad_item_then_prompt =
      console::PreparedText::joined({texts::bad_value, texts::code_prompt});
  out.write(texts::code_prompt);
  for (;;) {
    std::int32_t code = 0;
    const console::ItemRead read = in.read_code(code);
    if (read == console::ItemRead::end) {
      return;
    }
    if (read == console::ItemRead::malformed) {
      out.write(bad_item_then_prompt);
    } else if (code < 0) {
      out.write(answers.then_prompt(code));
    } else {
      out.write(answers.alone(code));
      return;
    }
  }
}

}  // namespace popsum
