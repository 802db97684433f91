#pragma once

// rainfind's answers, made once before the first turn by calling its rule,
// and the one function that picks a turn's answer from its continent code
// and its amount.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "console/prepared_text.h"
#include "countrydata/country_data.h"
#include "texts/turn_answers.h"

namespace rainfind {

using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;

// find_continent gives NO_CONTINENT to CONTINENT_COUNT - 1.
inline constexpr std::size_t codes = CONTINENT_COUNT + 1;
inline constexpr std::size_t code_index(std::int32_t code) {
  return static_cast<std::size_t>(code - NO_CONTINENT);
}

// A row's rainfall is a number: the places of rows a continent lacks hold
// NaN, which reaches no amount.
static_assert(
    [] {
      const countrydata::CountryTable table = countrydata::build_country_table();
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        if (!(table[row].rainfall == table[row].rainfall)) {
          return false;
        }
      }
      return true;
    }(),
    "every row's rainfall must be a number");

// Every answer a turn can give, made with the rule once. A continent's
// answer changes only where the amount passes one of its rainfalls: with
// them sorted most first, the count of those an amount reaches picks the
// answer, which is the one for the last rainfall reached. A turn then
// counts with comparisons only, no branch, and writes one text.
class FoundAnswers {
 public:
  using Rule = console::PreparedText (*)(const countrydata::CountryTable& table, std::int32_t code,
                                         double amount);

  FoundAnswers(const countrydata::CountryTable& table, Rule countries_found);

  static constexpr std::size_t answer_count = codes + COUNTRY_COUNT;

  // The index among all answers of the answer for the continent `code`,
  // NO_CONTINENT to CONTINENT_COUNT - 1, and `amount`.
  std::size_t answer_index(std::int32_t code, double amount) const {
    const std::size_t index = code_index(code);
    std::size_t reached = 0;
    // A plain sum: std::count_if compiled to more instructions and a branch.
    for (const double rainfall : wettest_rainfalls_[index]) {
      // cppcheck-suppress useStlAlgorithm
      reached += static_cast<std::size_t>(rainfall >= amount);
    }
    return first_answer_[index] + reached;
  }

  const texts::TurnAnswer& answer_at(std::size_t index) const { return answers_[index]; }

 private:
  // Each code's rainfalls, most first, then NaN.
  std::array<std::array<double, COUNTRY_COUNT>, codes> wettest_rainfalls_{};
  std::array<std::size_t, codes> first_answer_{};
  // Each code has one answer more than it has rows.
  std::array<texts::TurnAnswer, answer_count> answers_;
};

}  // namespace rainfind
