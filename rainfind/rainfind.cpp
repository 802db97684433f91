#include "rainfind/rainfind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>

#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace rainfind {
namespace {

using console::PreparedText;
using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;

// The longest answer there can be, every row listed, with the next prompt,
// fits a prepared text.
static_assert(texts::bad_value.size() +
                  COUNTRY_COUNT * console::filled_size(texts::country_found, console::string_field,
                                                       countrydata::NAME_LEN - 1) +
                  texts::name_prompt.size() <=
              PreparedText::capacity);

// A word cut to its kept bytes must never equal a name.
static_assert(console::Word::kept_bytes > countrydata::NAME_LEN - 1);

// find_continent gives NO_CONTINENT to CONTINENT_COUNT - 1.
constexpr std::size_t codes = CONTINENT_COUNT + 1;
std::size_t code_index(std::int32_t code) { return static_cast<std::size_t>(code - NO_CONTINENT); }

// Every answer a turn can give, made with countries_found once. A
// continent's answer changes only where the amount passes one of its
// rainfalls: with them sorted most first, the count of those an amount
// reaches picks the answer, which is the one for the last rainfall reached.
// A turn then counts with comparisons only, no branch, and writes one text.
class FoundAnswers {
 public:
  explicit FoundAnswers(const countrydata::CountryTable& table) {
    std::size_t next = 0;
    for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
      std::array<double, COUNTRY_COUNT>& rainfalls = wettest_rainfalls_[code_index(code)];
      rainfalls.fill(std::numeric_limits<double>::quiet_NaN());  // reaches no amount
      std::size_t rows = 0;
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        if (table[row].continent == code) {
          rainfalls[rows++] = table[row].rainfall;
        }
      }
      std::sort(rainfalls.begin(), rainfalls.begin() + static_cast<std::ptrdiff_t>(rows),
                std::greater<>());
      first_answer_[code_index(code)] = next;
      const double above_all = std::numeric_limits<double>::infinity();
      answers_[next++] =
          texts::TurnAnswer(countries_found(table, code, above_all), texts::name_prompt);
      for (std::size_t reached = 1; reached <= rows; ++reached) {
        answers_[next++] = texts::TurnAnswer(countries_found(table, code, rainfalls[reached - 1]),
                                             texts::name_prompt);
      }
    }
  }

  const texts::TurnAnswer& answer(std::int32_t code, double amount) const {
    const std::size_t index = code_index(code);
    std::size_t reached = 0;
    // A plain sum: std::count_if compiled to more instructions and a branch.
    for (const double rainfall : wettest_rainfalls_[index]) {
      // cppcheck-suppress useStlAlgorithm
      reached += static_cast<std::size_t>(rainfall >= amount);
    }
    return answers_[first_answer_[index] + reached];
  }

 private:
  // Each code's rainfalls, most first, then NaN.
  std::array<std::array<double, COUNTRY_COUNT>, codes> wettest_rainfalls_{};
  std::array<std::size_t, codes> first_answer_{};
  // Each code has one answer more than it has rows.
  std::array<texts::TurnAnswer, codes + COUNTRY_COUNT> answers_;
};

// Reads the amount, asking again after each item that is not a number.
console::ItemRead ask_amount(console::ItemReader& in, console::TextWriter& out, double& amount) {
  for (;;) {
    out.write(texts::amount_prompt);
    const console::ItemRead read = in.read_amount(amount);
    if (read != console::ItemRead::malformed) {
      return read;
    }
    out.write(texts::bad_value);
  }
}

}  // namespace

PreparedText countries_found(const countrydata::CountryTable& table, std::int32_t code,
                             double amount) {
  if (code == NO_CONTINENT) {
    return PreparedText::joined({texts::bad_value});
  }
  PreparedText found;
  for (int row = 0; row < COUNTRY_COUNT; ++row) {
    const countrydata::Country& country = table[row];
    if (country.continent == code && country.rainfall >= amount) {
      found.append(PreparedText(texts::country_found, console::string_field,
                                countrydata::name_of(country.name))
                       .view());
    }
  }
  return found;
}

// Each turn's answer comes with the next turn's first prompt, unless the
// word ends the dialogue.
void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const FoundAnswers answers(countrydata::build_country_table());
  out.write(texts::name_prompt);
  console::Word word;
  for (;;) {
    double amount = 0.0;
    if (in.read_word(word) != console::ItemRead::stored ||
        ask_amount(in, out, amount) != console::ItemRead::stored) {
      return;
    }
    const texts::TurnAnswer& answer =
        answers.answer(countrydata::find_continent(word.text()), amount);
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answer.alone);
      return;
    }
    out.write(answer.then_prompt);
  }
}

}  // namespace rainfind
