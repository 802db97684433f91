#pragma once

// The answers of rainfind's turns, made once before the first turn, and
// the lookups that pick a turn's answer: from a double, and from the
// decimal digits and exponent that a bulk read gives, against integer
// limits, with an AVX2 twin that finds four turns' limits at once.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "console/decimal_amount.h"
#include "console/item_reader.h"
#include "countrydata/country_data.h"
#include "texts/turn_answers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAINFIND_AVX2 1
#endif

namespace rainfind {

using countrydata::CONTINENT_COUNT;
using countrydata::COUNTRY_COUNT;
using countrydata::NO_CONTINENT;

// find_continent gives NO_CONTINENT to CONTINENT_COUNT - 1.
inline constexpr std::size_t codes = CONTINENT_COUNT + 1;
inline constexpr std::size_t code_index(std::int32_t code) {
  return static_cast<std::size_t>(code - NO_CONTINENT);
}

// An amount in decimal reaches a rainfall when its digits, negated for a
// negative amount, are at most the rainfall's limit for the amount's
// exponent and sign. Limits are found from the doubles that reading gives,
// so they decide as comparing those doubles would, without a conversion.
// The range holds every amount written with a point and no exponent, and
// the small exponents written most. Above it, while every rainfall is below
// 10 to its top in size, an amount is zero or beyond every rainfall, as at
// its top; below it, and otherwise above it, amounts are converted. Each
// exponent costs the start-up a few conversions per rainfall.
inline constexpr std::int32_t lowest_limit_exponent = -console::DecimalAmount::most_digits;
inline constexpr std::int32_t highest_limit_exponent = 4;
inline constexpr std::size_t limit_exponents = highest_limit_exponent - lowest_limit_exponent + 1;
// Rows past the table's, up to a whole number of 4-lane vectors, have no
// rainfall and reach no amount.
inline constexpr std::size_t ranks = (std::size_t{COUNTRY_COUNT} + 3) / 4 * 4;
using RowLimits = std::array<std::int64_t, ranks>;
using Rainfalls = std::array<double, ranks>;

// Every answer a turn can give, made with countries_found once. A
// continent's answer changes only where the amount passes one of its
// rainfalls: with them sorted most first, the count of those an amount
// reaches picks the answer, which is the one for the last rainfall reached.
// A turn then counts with comparisons only, no branch, and writes one text.
class FoundAnswers {
 public:
  explicit FoundAnswers(const countrydata::CountryTable& table);

  const texts::TurnAnswer& answer(std::int32_t code, double amount) const {
    return answers_[answer_index(code, amount)];
  }

  // The index among all answers of the answer for `amount`.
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

  // The same for a turn that a bulk read took, whose known word is the
  // code's index.
  std::size_t answer_index(const console::TurnColumns& turns, std::size_t turn) const {
    const RowLimits* const limits = limits_of(turns, turn);
    if (limits == nullptr) {
      return converted_answer_index(turns, turn);
    }
    const std::int64_t digits = signed_digits(turns, turn);
    std::size_t reached = 0;
    for (const std::int64_t limit : *limits) {
      // cppcheck-suppress useStlAlgorithm
      reached += static_cast<std::size_t>(digits <= limit);
    }
    return first_answer_[code_index_of(turns, turn)] + reached;
  }

#if defined(RAINFIND_AVX2)
  // The answer indexes of the first `count` turns, into `indexes`: for four
  // turns at a time, the rows of limits that they compare with are found
  // side by side, then each turn's digits are compared with four limits at
  // once. A turn beyond the rows is converted, as on the other path.
  [[gnu::target("avx2,popcnt")]] void answer_indexes_avx2(const console::TurnColumns& turns,
                                                          std::size_t count,
                                                          std::uint32_t* indexes) const {
    std::size_t turn = 0;
    for (; turn + 4 <= count; turn += 4) {
      alignas(32) std::array<std::int64_t, 4> rows;
      alignas(32) std::array<std::int64_t, 4> digits;
      const bool in_rows = rows_of_four(turns, turn, rows.data(), digits.data());
      for (std::size_t lane = 0; lane < 4; ++lane) {
        indexes[turn + lane] = static_cast<std::uint32_t>(
            in_rows ? compared(static_cast<std::size_t>(rows[lane]), digits[lane])
                    : answer_index(turns, turn + lane));
      }
    }
    for (; turn < count; ++turn) {
      indexes[turn] = static_cast<std::uint32_t>(answer_index(turns, turn));
    }
  }
#endif

  static constexpr std::size_t answer_count = codes + COUNTRY_COUNT;
  const texts::TurnAnswer& answer_at(std::size_t index) const { return answers_[index]; }

 private:
#if defined(RAINFIND_AVX2)
  // The rows of limits of four turns from `turn`, and their signed digits,
  // as limits_of and signed_digits find them; false when any of them has
  // none.
  [[gnu::target("avx2")]] bool rows_of_four(const console::TurnColumns& turns, std::size_t turn,
                                            std::int64_t* rows, std::int64_t* digits) const {
    const auto column = [turn](const std::array<std::int64_t, console::TurnColumns::most>& of) {
      return reinterpret_cast<const __m256i*>(of.data() + turn);
    };
    const __m256i exponents = _mm256_loadu_si256(column(turns.exponents));
    const __m256i negatives = _mm256_loadu_si256(column(turns.negatives));
    const __m256i highest = _mm256_set1_epi64x(highest_exponent_);
    const __m256i from_lowest = _mm256_sub_epi64(
        _mm256_blendv_epi8(exponents, highest, _mm256_cmpgt_epi64(exponents, highest)),
        _mm256_set1_epi64x(lowest_limit_exponent));
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), from_lowest),
                        _mm256_cmpgt_epi64(from_lowest, _mm256_set1_epi64x(limit_exponents - 1)));
    if (_mm256_testz_si256(outside, outside) == 0) {
      return false;
    }
    const __m256i by_code = _mm256_mul_epu32(_mm256_loadu_si256(column(turns.known_words)),
                                             _mm256_set1_epi64x(limit_exponents));
    const __m256i row =
        _mm256_add_epi64(_mm256_slli_epi64(_mm256_add_epi64(by_code, from_lowest), 1),
                         _mm256_and_si256(negatives, _mm256_set1_epi64x(1)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows), row);
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(digits),
        _mm256_sub_epi64(_mm256_xor_si256(_mm256_loadu_si256(column(turns.digits)), negatives),
                         negatives));
    return true;
  }

  // The answer index for `digits` against the limits of `row`.
  [[gnu::target("avx2,popcnt")]] std::size_t compared(std::size_t row, std::int64_t digits) const {
    const __m256i broadcast = _mm256_set1_epi64x(digits);
    std::size_t passed = 0;
    for (std::size_t rank = 0; rank < ranks; rank += 4) {
      const __m256i limits =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limits_[row].data() + rank));
      passed += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(
          _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(broadcast, limits))))));
    }
    return answer_tops_[row] - passed;
  }
#endif

  static std::size_t code_index_of(const console::TurnColumns& turns, std::size_t turn) {
    return static_cast<std::size_t>(turns.known_words[turn]);
  }

  // The turn's digits, negated for a negative amount.
  static std::int64_t signed_digits(const console::TurnColumns& turns, std::size_t turn) {
    const std::int64_t negative = turns.negatives[turn];
    return (turns.digits[turn] ^ negative) - negative;
  }

  // The limits for the turn's amount; null where its exponent has none.
  const RowLimits* limits_of(const console::TurnColumns& turns, std::size_t turn) const {
    const std::int64_t exponent = std::min<std::int64_t>(turns.exponents[turn], highest_exponent_);
    if (exponent < lowest_limit_exponent || exponent > highest_limit_exponent) {
      return nullptr;
    }
    return &limits_[row_of(code_index_of(turns, turn),
                           static_cast<std::size_t>(exponent - lowest_limit_exponent),
                           (turns.negatives[turn] & 1) != 0)];
  }

  std::size_t converted_answer_index(const console::TurnColumns& turns, std::size_t turn) const {
    return answer_index(static_cast<std::int32_t>(code_index_of(turns, turn)) + NO_CONTINENT,
                        turns.amount(turn).value());
  }

  static constexpr std::size_t row_of(std::size_t index, std::size_t exponent, bool negative) {
    return (index * limit_exponents + exponent) * 2 + static_cast<std::size_t>(negative);
  }
  static constexpr std::size_t limit_rows = codes * limit_exponents * 2;

  // The limits of the code at `index`, from its sorted rainfalls; and
  // whether exponents above the range may still count as its top.
  void fill_limits(std::size_t index);

  // Each code's rainfalls, most first, then NaN.
  std::array<Rainfalls, codes> wettest_rainfalls_{};
  // Exponents above this are taken as this one.
  std::int32_t highest_exponent_ = highest_limit_exponent;
  // The same rainfalls' limits, by code, exponent and sign, as row_of
  // places them.
  std::array<RowLimits, limit_rows> limits_{};
  std::array<std::size_t, codes> first_answer_{};
  // For each row of limits, its code's first answer plus `ranks`: less
  // the count of limits an amount's digits pass, the amount's answer.
  std::array<std::uint32_t, limit_rows> answer_tops_{};
  // Each code has one answer more than it has rows.
  std::array<texts::TurnAnswer, answer_count> answers_;
};

}  // namespace rainfind
