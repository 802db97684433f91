#pragma once

// rainfind's answers, made once before the first turn by calling its rule,
// and the one function that picks a turn's answer from its continent code
// and its amount.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "console/prepared_text.h"
#include "countrydata/country_data.h"
#include "items/decimal_amount.h"
#include "texts/turn_answers.h"
#include "turns/ranked_limits.h"

namespace rainfind {

using countrydata::CODE_COUNT;
using countrydata::code_index;
using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;

// The integer limits below are for amounts with these exponents; the
// table's rainfalls make every other exponent answer as the nearest one.
inline constexpr std::int32_t lowest_limit_exponent =
    -static_cast<std::int32_t>(items::most_digits);
inline constexpr std::int32_t highest_limit_exponent = 4;
inline constexpr std::size_t limit_exponents = highest_limit_exponent - lowest_limit_exponent + 1;

// What the limits rely on: every rainfall is at least 1, so that every
// amount of zero or less reaches it and a negative amount needs no limits
// of its own, and so does every amount below 1, as one with the lowest
// exponent does; and below 10 to the power highest_limit_exponent, so that
// any amount with digits and a higher exponent passes it, as one with that
// exponent does.
static_assert(
    [] {
      const countrydata::CountryTable table = countrydata::build_country_table();
      double highest = 1.0;
      for (std::int32_t power = 0; power < highest_limit_exponent; ++power) {
        highest *= 10.0;
      }
      for (int row = 0; row < COUNTRY_COUNT; ++row) {
        if (!(table[row].rainfall >= 1.0 && table[row].rainfall < highest)) {
          return false;
        }
      }
      return true;
    }(),
    "every rainfall must be at least 1 and below 10 to the highest limit exponent");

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

  static constexpr std::size_t answer_count = CODE_COUNT + COUNTRY_COUNT;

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

  // The limits by which a read of many turns picks the index above for
  // several turns at a time (ManyTurns::pick): for an amount as its parts,
  // its digits, negated for a negative amount, against the limits for its
  // exponent. A continent's place among the words the read knows is its
  // code's index.
  turns::RankedLimits ranked_limits() const {
    return {lowest_limit_exponent, highest_limit_exponent, limits_.data(), first_answer_.data(),
            least_passing_.data()};
  }

  const texts::TurnAnswer& answer_at(std::size_t index) const { return answers_[index]; }

 private:
  // For each rainfall of a code, most first, the most digits with which an
  // amount of the exponent still reaches it, found by the index from a
  // double; the least integer where the code has no such row. By code,
  // then exponent.
  using Limits = turns::RankedLimits::Row;
  static_assert(COUNTRY_COUNT <= turns::RankedLimits::ranks);
  void fill_limits(std::int32_t code);
  void fill_least_passing(std::int32_t code);

  std::array<Limits, CODE_COUNT * limit_exponents> limits_{};
  // For each rainfall of a code, most first, the least amount that passes
  // it, found by the index; infinity past the code's rows. By code.
  std::array<turns::RankedLimits::Doubles, CODE_COUNT> least_passing_{};
  // Each code's rainfalls, most first, then NaN.
  std::array<std::array<double, COUNTRY_COUNT>, CODE_COUNT> wettest_rainfalls_{};
  std::array<std::size_t, CODE_COUNT> first_answer_{};
  // Each code has one answer more than it has rows.
  std::array<texts::TurnAnswer, answer_count> answers_;
};

}  // namespace rainfind
