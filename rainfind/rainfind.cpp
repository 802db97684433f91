#include "rainfind/rainfind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace rainfind {
namespace {

using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;

// A set of the table's rows, row i as bit i.
using Rows = unsigned;
constexpr std::size_t row_sets = std::size_t{1} << COUNTRY_COUNT;
// find_continent gives NO_CONTINENT to CONTINENT_COUNT - 1.
constexpr std::size_t codes = CONTINENT_COUNT + 1;

std::size_t code_index(std::int32_t code) { return static_cast<std::size_t>(code - NO_CONTINENT); }

// Every answer a turn can give, made once: for each continent code, the
// rows of that continent, and for each set of rows that reach an amount,
// the lines listing them. A turn then works out its set without a branch
// and writes one prepared text.
class FoundAnswers {
 public:
  explicit FoundAnswers(const countrydata::CountryTable& table) {
    std::array<console::PreparedText, COUNTRY_COUNT> lines;
    for (int row = 0; row < COUNTRY_COUNT; ++row) {
      lines[row] = console::PreparedText(texts::country_found, texts::string_field,
                                         countrydata::name_of(table[row].name));
      rainfall_[row] = table[row].rainfall;
    }
    for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
      Rows rows = 0;
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        rows |= static_cast<Rows>(table[row].continent == code) << row;
      }
      rows_of_[code_index(code)] = rows;
      for (Rows found = 0; found < row_sets; ++found) {
        console::PreparedText answer;
        if (code == NO_CONTINENT) {
          answer.append(texts::bad_value);
        }
        for (int row = 0; row < COUNTRY_COUNT; ++row) {
          if ((found >> row & 1) != 0) {
            answer.append(lines[row].view());
          }
        }
        answers_[code_index(code)][found] = console::TurnAnswer(answer, texts::name_prompt);
      }
    }
  }

  // The rows of the continent `code` whose rainfall is at least `amount`,
  // listed.
  const console::TurnAnswer& answer(std::int32_t code, double amount) const {
    Rows reached = 0;
    for (int row = 0; row < COUNTRY_COUNT; ++row) {
      reached |= static_cast<Rows>(rainfall_[row] >= amount) << row;
    }
    const std::size_t index = code_index(code);
    return answers_[index][rows_of_[index] & reached];
  }

 private:
  std::array<double, COUNTRY_COUNT> rainfall_{};
  std::array<Rows, codes> rows_of_{};
  std::array<std::array<console::TurnAnswer, row_sets>, codes> answers_;
};

// Reads the amount, asking again after each item that is not a number.
console::ItemRead ask_amount(console::ItemReader& in, console::TextWriter& out, double& amount) {
  out.write(texts::amount_prompt);
  console::ItemRead read = in.read_amount(amount);
  while (read == console::ItemRead::malformed) {
    out.write(texts::bad_value);
    out.write(texts::amount_prompt);
    read = in.read_amount(amount);
  }
  return read;
}

}  // namespace

// Each turn's answer comes with the next turn's first prompt, unless the
// word ends the dialogue.
void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const auto answers = std::make_unique<FoundAnswers>(countrydata::build_country_table());
  out.write(texts::name_prompt);
  console::Word word;
  for (;;) {
    double amount = 0.0;
    if (in.read_word(word) != console::ItemRead::item ||
        ask_amount(in, out, amount) != console::ItemRead::item) {
      return;
    }
    const console::TurnAnswer& answer =
        answers->answer(countrydata::find_continent(word.text()), amount);
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answer.alone);
      return;
    }
    out.write(answer.then_prompt);
  }
}

}  // namespace rainfind
