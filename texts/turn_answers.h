#pragma once

// A dialogue's answers, prepared before the first turn by calling its rule
// for every case a turn can meet, so that a turn copies one text.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/prepared_text.h"
#include "console/text_writer.h"
#include "countrydata/country_data.h"
#include "texts/texts.h"

namespace texts {

// A turn's answer that reports `total` in `total_text` ("%8.2f"), after the
// no-such-continent message where the turn named no continent.
inline console::PreparedText total_answer(std::string_view total_text, double total,
                                          bool no_continent) {
  const console::PreparedText filled = console::fill_fixed_point(total_text, total);
  return no_continent ? console::PreparedText::joined({no_such_continent, filled.view()}) : filled;
}

// The longest answer total_answer can give, with `next_prompt` after it.
constexpr std::size_t longest_total_answer(std::string_view total_text,
                                           std::string_view next_prompt) {
  return no_such_continent.size() +
         console::filled_size(total_text, console::fixed_point_field, console::widest_fixed_point) +
         next_prompt.size();
}

// A turn's answer alone, for the last turn, and followed by the next turn's
// prompt.
struct TurnAnswer {
  TurnAnswer() = default;
  TurnAnswer(const console::PreparedText& answer, std::string_view next_prompt)
      : alone(answer), then_prompt(console::PreparedText::joined({answer.view(), next_prompt})) {
    // Larger answers are written correctly too, but slower.
    assert(then_prompt.size() <= console::TextWriter::block && "an answer outgrows the block");
  }
  console::PreparedText alone;
  console::PreparedText then_prompt;
};

// A turn's answer for each code: codes `lowest` to `lowest` + Codes - 1
// have their own; every other code is answered like the first code past
// them, so the caller must know that all of those answer alike.
template <std::size_t Codes>
class AnswerTable {
 public:
  template <typename Rule>
  AnswerTable(std::int32_t lowest, Rule answer_for, std::string_view next_prompt)
      : lowest_(lowest) {
    for (std::size_t i = 0; i <= Codes; ++i) {
      entries_[i] = TurnAnswer(answer_for(lowest + static_cast<std::int32_t>(i)), next_prompt);
    }
  }

  const console::PreparedText& alone(std::int32_t code) const { return entry(code).alone; }
  const console::PreparedText& then_prompt(std::int32_t code) const {
    return entry(code).then_prompt;
  }

 private:
  // A select rather than a branch: inputs mix codes in and out of the table.
  const TurnAnswer& entry(std::int32_t code) const {
    const auto index = static_cast<std::uint64_t>(std::int64_t{code} - lowest_);
    return entries_[index < Codes ? index : Codes];
  }

  std::int32_t lowest_;
  std::array<TurnAnswer, Codes + 1> entries_;  // the last for every other code
};

// The answers of a dialogue of totals, for each code a turn can name: the
// total of `field` over the continent's rows in `total_text`, after the
// no-such-continent message for NO_CONTINENT. A code past them is one
// that no row carries, so every other code totals zero, without the
// message.
class TotalAnswers : public AnswerTable<countrydata::CODE_COUNT> {
 public:
  TotalAnswers(const countrydata::CountryTable& table, double countrydata::Country::*field,
               std::string_view total_text, std::string_view next_prompt)
      : AnswerTable(
            countrydata::NO_CONTINENT,
            [&](std::int32_t code) {
              return total_answer(total_text, countrydata::continent_total(table, code, field),
                                  code == countrydata::NO_CONTINENT);
            },
            next_prompt) {}
};

}  // namespace texts
