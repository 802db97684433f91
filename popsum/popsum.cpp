#include "popsum/popsum.h"

#include "console/prepared_text.h"
#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace popsum {
namespace {

using console::PreparedText;
using countrydata::CONTINENT_COUNT;
using countrydata::NO_CONTINENT;

// A turn's answer for `code`: code -1 is no continent and says so; every
// code, -1 too, has its total.
PreparedText answer_for(const countrydata::CountryTable& table, std::int32_t code) {
  return texts::total_answer(texts::population_total, total_population(table, code),
                             code == NO_CONTINENT);
}

// The longest answer there can be, with the next prompt, fits a prepared text.
static_assert(texts::longest_total_answer(texts::population_total, texts::code_prompt) <=
              PreparedText::capacity);

// Codes -1 to CONTINENT_COUNT - 1 have answers of their own; every other
// code has no country and totals zero without a message.
using Answers = texts::AnswerTable<CONTINENT_COUNT + 1>;

}  // namespace

double total_population(const countrydata::CountryTable& table, std::int32_t code) {
  double total = 0.0;
  for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
    if (table[row].continent == code) {
      total += table[row].population;
    }
  }
  return total;
}

// Each turn writes its prepared answer and, while the code is negative, the
// next prompt with it, so a turn is a single copy into the output.
void run_dialogue(items::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const Answers answers(
      NO_CONTINENT, [&table](std::int32_t code) { return answer_for(table, code); },
      texts::code_prompt);
  const PreparedText bad_item_then_prompt =
      PreparedText::joined({texts::bad_value, texts::code_prompt});
  out.write(texts::code_prompt);
  for (;;) {
    std::int32_t code = 0;
    const items::ItemRead read = in.read_code(code);
    if (read == items::ItemRead::end) {
      return;
    }
    if (read == items::ItemRead::malformed) {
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
