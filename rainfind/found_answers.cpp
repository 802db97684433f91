#include "rainfind/found_answers.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "texts/texts.h"

namespace rainfind {

FoundAnswers::FoundAnswers(const countrydata::CountryTable& table, Rule countries_found) {
  std::size_t next = 0;
  for (std::int32_t code = NO_CONTINENT; code < CONTINENT_COUNT; ++code) {
    auto& rainfalls = wettest_rainfalls_[code_index(code)];
    rainfalls.fill(std::numeric_limits<double>::quiet_NaN());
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

}  // namespace rainfind
