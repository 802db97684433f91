#include "rainfind/rainfind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace rainfind {
namespace {

using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;
// find_continent gives NO_CONTINENT to CONTINENT_COUNT - 1.
constexpr std::size_t codes = CONTINENT_COUNT + 1;

std::size_t code_index(std::int32_t code) { return static_cast<std::size_t>(code - NO_CONTINENT); }

// Every answer a turn can give, made once. The rows of a continent that
// reach an amount are always its rows of the most rainfall, so a count of
// them picks the answer: a turn counts with comparisons only, no branch,
// and writes one prepared text.
class FoundAnswers {
 public:
  explicit FoundAnswers(const countrydata::CountryTable& table) {
    std::array<console::PreparedText, COUNTRY_COUNT> lines;
    for (int row = 0; row < COUNTRY_COUNT; ++row) {
      lines[row] = console::PreparedText(texts::country_found, texts::string_field,
                                         countrydata::name_of(table[row].name));
    }
    std::size_t next = 0;
    for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
      first_answer_[code_index(code)] = next;
      std::vector<int> wettest_first;
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        if (table[row].continent == code) {
          wettest_first.push_back(row);
        }
      }
      std::stable_sort(wettest_first.begin(), wettest_first.end(),
                       [&](int a, int b) { return table[a].rainfall > table[b].rainfall; });
      std::array<double, COUNTRY_COUNT>& rainfalls = wettest_rainfalls_[code_index(code)];
      rainfalls.fill(std::numeric_limits<double>::quiet_NaN());
      for (std::size_t place = 0; place < wettest_first.size(); ++place) {
        rainfalls[place] = table[wettest_first[place]].rainfall;
      }
      // The answer for no row reached, then for each wettest row more.
      std::array<bool, COUNTRY_COUNT> listed{};
      for (std::size_t reached = 0;; ++reached) {
        console::PreparedText found;
        if (code == NO_CONTINENT) {
          found.append(texts::bad_value);
        }
        for (int row = 0; row < COUNTRY_COUNT; ++row) {
          if (listed[row]) {
            found.append(lines[row].view());
          }
        }
        answers_[next++] = console::TurnAnswer(found, texts::name_prompt);
        if (reached == wettest_first.size()) {
          break;
        }
        listed[wettest_first[reached]] = true;
      }
    }
  }

  // The rows of the continent `code` whose rainfall is at least `amount`,
  // listed.
  const console::TurnAnswer& answer(std::int32_t code, double amount) const {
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
  // Each code's rainfalls, most first, then NaN, which reaches no amount.
  std::array<std::array<double, COUNTRY_COUNT>, codes> wettest_rainfalls_{};
  std::array<std::size_t, codes> first_answer_{};
  // Each code has one answer more than it has rows.
  std::array<console::TurnAnswer, codes + COUNTRY_COUNT> answers_;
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
  const FoundAnswers answers(countrydata::build_country_table());
  out.write(texts::name_prompt);
  console::Word word;
  for (;;) {
    double amount = 0.0;
    if (in.read_word(word) != console::ItemRead::item ||
        ask_amount(in, out, amount) != console::ItemRead::item) {
      return;
    }
    const console::TurnAnswer& answer =
        answers.answer(countrydata::find_continent(word.text()), amount);
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answer.alone);
      return;
    }
    out.write(answer.then_prompt);
  }
}

}  // namespace rainfind
