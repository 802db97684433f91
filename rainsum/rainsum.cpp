#include "rainsum/rainsum.h"

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace rainsum {
namespace {

using countrydata::CONTINENT_COUNT;

// find_continent gives -1 to CONTINENT_COUNT - 1, each with its answer.
using Answers = console::AnswerTable<CONTINENT_COUNT + 1>;

Answers prepare_answers(const countrydata::CountryTable& table) {
  return console::total_answers(
      countrydata::continent_totals(table, &countrydata::Country::rainfall), texts::rainfall_total,
      texts::no_such_continent, texts::name_prompt);
}

}  // namespace

// Each turn writes its answer and, unless the word ends the dialogue, the
// next prompt with it, so a turn is a single copy into the output.
void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const Answers answers = prepare_answers(table);
  out.write(texts::name_prompt);
  console::Word word;
  for (;;) {
    if (in.read_word(word) != console::ItemRead::item) {
      return;
    }
    const std::int32_t code = countrydata::find_continent(word.text());
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answers.alone(code));
      return;
    }
    out.write(answers.then_prompt(code));
  }
}

}  // namespace rainsum
