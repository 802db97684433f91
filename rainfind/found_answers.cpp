#include "rainfind/found_answers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "console/decimal_number.h"
#include "rainfind/rainfind.h"
#include "texts/texts.h"

namespace rainfind {
namespace {

// The last m from 0 to the most digits for which `holds`, which holds up
// to some m and not after; -1 when it holds for none. It looks around
// `near` first: the search only has to settle the last step or two.
template <typename Holds>
std::int64_t last_holding(double near, Holds holds) {
  constexpr std::int64_t most = console::DecimalAmount::most_digits_value;
  std::int64_t holding = -1;
  std::int64_t failing = most + 1;
  if (!std::isnan(near)) {
    const double guess = std::clamp(std::floor(near), -1.0, static_cast<double>(most + 1));
    const std::int64_t low = std::max(static_cast<std::int64_t>(guess) - 2, holding);
    const std::int64_t high = std::min(static_cast<std::int64_t>(guess) + 2, failing);
    if ((low == holding || holds(low)) && (high == failing || !holds(high))) {
      holding = low;
      failing = high;
    }
  }
  while (failing - holding > 1) {
    const std::int64_t middle = holding + (failing - holding) / 2;
    (holds(middle) ? holding : failing) = middle;
  }
  return holding;
}

// A positive amount reaches `rainfall` up to the limit; a negative one from
// the negated limit on, so that its negated digits are at most the limit.
std::int64_t limit_of(double rainfall, std::int32_t exponent, bool negative) {
  if (std::isnan(rainfall)) {  // reaches no amount
    return negative ? std::numeric_limits<std::int64_t>::min() : -1;
  }
  // Only a guess; its last step or two are settled by conversions.
  const double power = console::exact_powers_of_ten[static_cast<std::size_t>(std::abs(exponent))];
  const double scale = exponent > 0 ? 1.0 / power : power;
  if (!negative) {
    return last_holding(rainfall * scale, [&](std::int64_t digits) {
      return console::DecimalAmount{digits, exponent, false}.value() <= rainfall;
    });
  }
  const std::int64_t last_below = last_holding(-rainfall * scale - 1, [&](std::int64_t digits) {
    return !(console::DecimalAmount{digits, exponent, true}.value() <= rainfall);
  });
  return last_below == console::DecimalAmount::most_digits_value
             ? std::numeric_limits<std::int64_t>::min()
             : -(last_below + 1);
}

}  // namespace

FoundAnswers::FoundAnswers(const countrydata::CountryTable& table) {
  std::size_t next = 0;
  for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
    Rainfalls& rainfalls = wettest_rainfalls_[code_index(code)];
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
    fill_limits(code_index(code));
    const double above_all = std::numeric_limits<double>::infinity();
    answers_[next++] =
        texts::TurnAnswer(countries_found(table, code, above_all), texts::name_prompt);
    for (std::size_t reached = 1; reached <= rows; ++reached) {
      answers_[next++] = texts::TurnAnswer(countries_found(table, code, rainfalls[reached - 1]),
                                           texts::name_prompt);
    }
  }
}

// The limits of the code at `index`, from its sorted rainfalls; and
// whether exponents above the range may still count as its top.
void FoundAnswers::fill_limits(std::size_t index) {
  const Rainfalls& rainfalls = wettest_rainfalls_[index];
  for (const double rainfall : rainfalls) {
    // NaN, no row, counts as small.
    if (std::abs(rainfall) >= console::exact_powers_of_ten[highest_limit_exponent]) {
      highest_exponent_ = std::numeric_limits<std::int32_t>::max();
    }
  }
  for (std::size_t exponent = 0; exponent < limit_exponents; ++exponent) {
    for (const bool negative : {false, true}) {
      const std::size_t row = row_of(index, exponent, negative);
      answer_tops_[row] = static_cast<std::uint32_t>(first_answer_[index] + ranks);
      RowLimits& limits = limits_[row];
      for (std::size_t rank = 0; rank < limits.size(); ++rank) {
        limits[rank] = limit_of(
            rainfalls[rank], static_cast<std::int32_t>(exponent) + lowest_limit_exponent, negative);
      }
    }
  }
}

}  // namespace rainfind
