#include "rainfind/found_answers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "texts/texts.h"

namespace rainfind {

// Ten to each limit's power, and to its opposite, is a double exactly.
static_assert(-lowest_limit_exponent <= static_cast<std::int32_t>(items::most_digits) &&
              highest_limit_exponent <= static_cast<std::int32_t>(items::most_digits));

FoundAnswers::FoundAnswers(const countrydata::CountryTable& table, Rule countries_found) {
  std::size_t next = 0;
  for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
    auto& rainfalls = wettest_rainfalls_[code_index(code)];
    // Unused places stay NaN, which compares false with every amount.
    rainfalls.fill(std::numeric_limits<double>::quiet_NaN());
    std::size_t rows = 0;
    for (int row = 0; row < COUNTRY_COUNT; ++row) {
      if (table[row].continent == code) {
        rainfalls[rows++] = table[row].rainfall;
      }
    }
    // Only the filled part is sorted, since NaN would break the ordering std::sort needs.
    std::sort(rainfalls.begin(), rainfalls.begin() + static_cast<std::ptrdiff_t>(rows),
              std::greater<>());
    // Must be set, like the sorted rainfalls, before fill_limits, which reads both.
    first_answer_[code_index(code)] = next;
    fill_limits(code);
    const double above_all = std::numeric_limits<double>::infinity();
    answers_[next++] =
        texts::TurnAnswer(countries_found(table, code, above_all), texts::name_prompt);
    for (std::size_t reached = 1; reached <= rows; ++reached) {
      answers_[next++] = texts::TurnAnswer(countries_found(table, code, rainfalls[reached - 1]),
                                           texts::name_prompt);
    }
  }
}

// The rainfall, or the double above it, as the rule passes it or not: the
// next bits, for a rainfall above zero, which the library's nextafter
// would bring the maths library in for.
void FoundAnswers::fill_least_passing(std::int32_t code) {
  const auto& rainfalls = wettest_rainfalls_[code_index(code)];
  auto& least_passing = least_passing_[code_index(code)];
  least_passing.fill(std::numeric_limits<double>::infinity());
  for (std::size_t rank = 0; rank < rainfalls.size(); ++rank) {
    if (!std::isnan(rainfalls[rank])) {
      const double rainfall = rainfalls[rank];
      const bool passes = answer_index(code, rainfall) <= first_answer_[code_index(code)] + rank;
      least_passing[rank] =
          passes ? rainfall : std::bit_cast<double>(std::bit_cast<std::uint64_t>(rainfall) + 1);
    }
  }
}

// Each limit by a search over the digits, which looks around the digits
// that the rainfall's own scale gives first: only the last step or two are
// left for the index to settle.
void FoundAnswers::fill_limits(std::int32_t code) {
  constexpr auto most = static_cast<std::int64_t>(items::powers_of_ten[items::most_digits] - 1);
  const auto& rainfalls = wettest_rainfalls_[code_index(code)];
  fill_least_passing(code);
  for (std::size_t exponent = 0; exponent < limit_exponents; ++exponent) {
    const auto power = static_cast<std::int32_t>(exponent) + lowest_limit_exponent;
    Limits& limits = limits_[code_index(code) * limit_exponents + exponent];
    limits.fill(std::numeric_limits<std::int64_t>::min());
    for (std::size_t rank = 0; rank < rainfalls.size(); ++rank) {
      const auto reaches = [&](std::int64_t digits) {
        return answer_index(code, items::DecimalAmount{digits, power, false}.value()) >
               first_answer_[code_index(code)] + rank;
      };
      std::int64_t holding = -1;
      std::int64_t failing = most + 1;
      if (!reaches(0)) {
        continue;
      }
      const auto scale = static_cast<double>(
          items::powers_of_ten[static_cast<std::size_t>(power < 0 ? -power : power)]);
      const double scaled = power < 0 ? rainfalls[rank] * scale : rainfalls[rank] / scale;
      // Every rainfall is at least 1, so the conversion's truncation is the
      // floor.
      const auto guess =
          static_cast<std::int64_t>(std::clamp(scaled, 0.0, static_cast<double>(most)));
      const auto low = std::max(guess - 2, holding);
      const auto high = std::min(guess + 2, failing);
      if ((low == holding || reaches(low)) && (high == failing || !reaches(high))) {
        holding = low;
        failing = high;
      }
      while (failing - holding > 1) {
        const std::int64_t middle = holding + (failing - holding) / 2;
        (reaches(middle) ? holding : failing) = middle;
      }
      limits[rank] = holding;
    }
  }
}

}  // namespace rainfind
