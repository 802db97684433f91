#include "rainsum/rainsum.h"

#include <cstdint>

#include "console/prepared_text.h"
#include "countrydata/country_data.h"
#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace rainsum {
namespace {

// The longest answer there can be, with the next prompt, fits a prepared text.
static_assert(texts::longest_total_answer(texts::rainfall_total, texts::name_prompt) <=
              console::PreparedText::capacity);

}  // namespace

// Each turn writes its prepared answer and, unless the word ends the
// dialogue, the next prompt with it, so a turn is a single copy into the
// output. A word that names no continent, code -1, says so.
void run_dialogue(items::ItemReader& in, console::TextWriter& out) {
  const texts::TotalAnswers answers(countrydata::build_country_table(),
                                    &countrydata::Country::rainfall, texts::rainfall_total,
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
