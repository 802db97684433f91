#include "popsum/popsum.h"

#include <cstdint>

#include "console/prepared_text.h"
#include "countrydata/country_data.h"
#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace popsum {
namespace {

using console::PreparedText;

// The longest answer there can be, with the next prompt, fits a prepared text.
static_assert(texts::longest_total_answer(texts::population_total, texts::code_prompt) <=
              PreparedText::capacity);

}  // namespace

// Each turn writes its prepared answer and, while the code is negative, the
// next prompt with it, so a turn is a single copy into the output. Code -1
// is no continent and says so; any other code outside the table's totals
// zero without a message.
void run_dialogue(items::ItemReader& in, console::TextWriter& out) {
  const texts::TotalAnswers answers(countrydata::build_country_table(),
                                    &countrydata::Country::population, texts::population_total,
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
