#pragma once

// Texts whose variable part is known before the first turn, made once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace console {

// A short text kept in place.
class PreparedText {
 public:
  static constexpr std::size_t capacity = 400;

  PreparedText() = default;
  // `pattern` with its first `field` replaced by `value`.
  PreparedText(std::string_view pattern, std::string_view field, std::string_view value);
  // The pieces one after another.
  static PreparedText joined(std::initializer_list<std::string_view> pieces);

  std::string_view view() const { return {bytes_.data(), size_}; }
  // All `capacity` bytes may be read; those past size() are zero.
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return size_; }
  // Adds as much of `text` as fits.
  void append(std::string_view text);

 private:
  std::array<char, capacity> bytes_{};
  std::size_t size_ = 0;
};

// `value` the way "%8.2f" writes it: fixed point with two decimals,
// right-aligned in at least eight characters.
PreparedText fixed_point_8_2(double value);

// `pattern` with its "%8.2f" field filled with `value`.
PreparedText fill_fixed_point(std::string_view pattern, double value);

// A turn's answer, made once: alone, for the last turn, and followed by the
// next turn's prompt.
struct TurnAnswer {
  TurnAnswer() = default;
  TurnAnswer(const PreparedText& answer, std::string_view next_prompt)
      : alone(answer), then_prompt(PreparedText::joined({answer.view(), next_prompt})) {}
  PreparedText alone;
  PreparedText then_prompt;
};

// A turn's answer for each code. Codes from `lowest` on index the table;
// every other code gets `other`.
template <std::size_t Codes>
class AnswerTable {
 public:
  template <typename Answer>
  AnswerTable(std::int32_t lowest, Answer answer_for, const PreparedText& other,
              std::string_view next_prompt)
      : lowest_(lowest) {
    for (std::size_t i = 0; i < Codes; ++i) {
      entries_[i] = TurnAnswer(answer_for(lowest + static_cast<std::int32_t>(i)), next_prompt);
    }
    entries_[Codes] = TurnAnswer(other, next_prompt);
  }

  const PreparedText& alone(std::int32_t code) const { return entry(code).alone; }
  const PreparedText& then_prompt(std::int32_t code) const { return entry(code).then_prompt; }

 private:
  // A select rather than a branch: inputs mix codes in and out of the table.
  const TurnAnswer& entry(std::int32_t code) const {
    const auto index = static_cast<std::uint64_t>(std::int64_t{code} - lowest_);
    return entries_[index < Codes ? index : Codes];
  }

  std::int32_t lowest_;
  std::array<TurnAnswer, Codes + 1> entries_;  // the last for every other code
};

// The answers of a turn that totals a figure by continent code: code -1
// (no continent) draws `no_continent` and a zero total, codes 0 to
// Continents - 1 their total, any other code a zero total.
template <std::size_t Continents>
AnswerTable<Continents + 1> total_answers(const std::array<double, Continents>& totals,
                                          std::string_view result_pattern,
                                          std::string_view no_continent,
                                          std::string_view next_prompt) {
  const PreparedText zero = fill_fixed_point(result_pattern, 0.0);
  const auto answer = [&](std::int32_t code) {
    if (code < 0) {
      return PreparedText::joined({no_continent, zero.view()});
    }
    return fill_fixed_point(result_pattern, totals[static_cast<std::size_t>(code)]);
  };
  return AnswerTable<Continents + 1>(-1, answer, zero, next_prompt);
}

}  // namespace console
