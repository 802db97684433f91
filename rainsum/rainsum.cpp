#include "rainsum/rainsum.h"

#include "console/prepared_text.h"
#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace rainsum {
namespace {

using console::PreparedText;
using countrydata::CONTINENT_COUNT;
using countrydata::NO_CONTINENT;

// A turn's answer for `code`: code -1, a word that names no continent, says
// so; every code, -1 too, has its total.
PreparedText answer_for(const countrydata::CountryTable& table, std::int32_t code) {
  return texts::total_answer(texts::rainfall_total, total_rainfall(table, code),
                             code == NO_CONTINENT);
}

// The longest answer there can be, with the next prompt, fits a prepared text.
static_assert(texts::longest_total_answer(texts::rainfall_total, texts::name_prompt) <=
              PreparedText::capacity);

// find_continent gives -1 to CONTINENT_COUNT - 1, each with its answer.
using Answers = texts::AnswerTable<CONTINENT_COUNT + 1>;

}  // namespace

double total_rainfall(const countrydata::CountryTable& table, std::int32_t code) {
  double total = 0.0;
  for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
    if (table[row].continent == code) {
      total += table[row].rainfall;
    }
  }
  return total;
}

// Each turn writes its prepared answer and, unless the word ends the
// dialogue, the next prompt with it, so a turn is a single copy into the
// output.
void run_dialogue(items::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const Answers answers(
      NO_CONTINENT, [&table](std::int32_t code) { return answer_for(table, code); },
      texts::name_prompt);
  out.write(texts::name_prompt);
  items::Word word;
  for (;;) {
    if (in.read_word(word) != items::ItemRead::stored) {
      return;
    }
    const std::int32_t code =
        countrydata::find_continent(word.as_name<countrydata::NAME_LEN - 1>());
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answers.alone(code));
      return;
    }
    out.write(answers.then_prompt(code));
  }
}

}  // namespace rainsum
