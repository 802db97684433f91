#include "rainfind/rainfind.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string_view>

#include "console/decimal_number.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAINFIND_AVX2 1
#endif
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
constexpr std::size_t code_index(std::int32_t code) {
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
constexpr std::int32_t lowest_limit_exponent = -console::DecimalAmount::most_digits;
constexpr std::int32_t highest_limit_exponent = 4;
constexpr std::size_t limit_exponents = highest_limit_exponent - lowest_limit_exponent + 1;
// Rows past the table's, up to a whole number of 4-lane vectors, have no
// rainfall and reach no amount.
constexpr std::size_t ranks = (std::size_t{COUNTRY_COUNT} + 3) / 4 * 4;
using RowLimits = std::array<std::int64_t, ranks>;
using Rainfalls = std::array<double, ranks>;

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
  void fill_limits(std::size_t index) {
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
          limits[rank] =
              limit_of(rainfalls[rank], static_cast<std::int32_t>(exponent) + lowest_limit_exponent,
                       negative);
        }
      }
    }
  }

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

// The continent names in code order, which bulk reads recognise: a known
// word's place, counted from 1 with 0 for any other word, is its code's
// index.
constexpr std::array<std::string_view, CONTINENT_COUNT> continent_words_of(
    const std::array<countrydata::Name, CONTINENT_COUNT>& names) {
  std::array<std::string_view, CONTINENT_COUNT> words{};
  for (std::size_t code = 0; code < words.size(); ++code) {
    words[code] = countrydata::name_of(names[code]);
  }
  return words;
}
constexpr std::array<std::string_view, CONTINENT_COUNT> continent_words =
    continent_words_of(countrydata::ContinentNames);
static_assert(code_index(NO_CONTINENT) == 0 && code_index(0) == 1);

// Answers whole turns many at a time while the reader finds them in its
// buffer, each turn's output copied to the writer as one block.
class BulkTurns {
 public:
  explicit BulkTurns(const FoundAnswers& answers) : answers_(answers) {
    for (std::size_t i = 0; i < FoundAnswers::answer_count; ++i) {
      const PreparedText text =
          PreparedText::joined({texts::amount_prompt, answers.answer_at(i).then_prompt.view()});
      fit_blocks_ = fit_blocks_ && text.size() <= block;
      turn_sizes_[i] = std::min(text.size(), block);
      std::copy_n(text.data(), block, turn_texts_[i].bytes.begin());
    }
  }

  // False where some turn's output is longer than a block: then every
  // turn is left to the item reads.
  bool usable() const { return fit_blocks_; }

  // As many turns as the reader takes at once; false once it is known to
  // take none ever, on the path none.
  bool answer(console::ItemReader& in, console::TextWriter& out) {
    for (;;) {
      const std::size_t taken =
          in.read_words_and_amounts(continent_names_, turns_, countrydata::END_MARK);
      if (taken == 0) {
        return in.bulk_path() != console::BulkPath::none;
      }
      write_answers(in.bulk_path(), out, taken);
    }
  }

 private:
  // A turn's output, copied as a whole block: its size mixes at random,
  // and a copy of exactly that size would branch on it. Three AVX2 copies.
  static constexpr std::size_t block = 96;
  static_assert(PreparedText::capacity >= block);

  struct alignas(32) TurnText {
    std::array<char, block> bytes;
  };

  // With the reader's path, so that the tests of each path hold these
  // steps to the item reads too.
  void write_answers(console::BulkPath path, console::TextWriter& out, std::size_t taken) {
#if defined(RAINFIND_AVX2)
    if (path == console::BulkPath::avx2) {
      write_answers_avx2(out, taken);
      return;
    }
#endif
    static_cast<void>(path);
    char* const start = out.room_for(taken * block);
    char* end = start;
    for (std::size_t i = 0; i < taken; ++i) {
      const std::size_t index = answers_.answer_index(turns_, i);
      std::memcpy(end, turn_texts_[index].bytes.data(), block);
      end += turn_sizes_[index];
    }
    out.wrote(static_cast<std::size_t>(end - start));
  }

#if defined(RAINFIND_AVX2)
  [[gnu::target("avx2,popcnt")]] void write_answers_avx2(console::TextWriter& out,
                                                         std::size_t taken) {
    answers_.answer_indexes_avx2(turns_, taken, indexes_.data());
    char* const start = out.room_for(taken * block);
    char* end = start;
    for (std::size_t i = 0; i < taken; ++i) {
      const std::size_t index = indexes_[i];
      const auto* const from = reinterpret_cast<const __m256i*>(turn_texts_[index].bytes.data());
      auto* const to = reinterpret_cast<__m256i*>(end);
      _mm256_storeu_si256(to, _mm256_load_si256(from));
      _mm256_storeu_si256(to + 1, _mm256_load_si256(from + 1));
      _mm256_storeu_si256(to + 2, _mm256_load_si256(from + 2));
      end += turn_sizes_[index];
    }
    out.wrote(static_cast<std::size_t>(end - start));
  }
#endif

  static constexpr console::KnownWords continent_names_{continent_words};

  const FoundAnswers& answers_;
  // Each answer after the amount prompt that asked for it, and with the
  // next name prompt: a turn's whole output.
  std::array<TurnText, FoundAnswers::answer_count> turn_texts_{};
  std::array<std::size_t, FoundAnswers::answer_count> turn_sizes_{};
  bool fit_blocks_ = true;
  // Kept from call to call: filling them anew would cost as much as a turn.
  console::TurnColumns turns_;
  std::array<std::uint32_t, console::TurnColumns::most> indexes_;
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
  BulkTurns bulk(answers);
  bool in_bulk = bulk.usable();
  console::Word word;
  for (;;) {
    if (in_bulk) {
      in_bulk = bulk.answer(in, out);
    }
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
