#include "rainfind/rainfind.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rainfind/found_answers.h"
#include "texts/texts.h"
#include "texts/turn_answers.h"

namespace rainfind {
namespace {

using console::PreparedText;

// The longest answer there can be, every row listed, with the next prompt,
// fits a prepared text.
static_assert(texts::bad_value.size() +
                  COUNTRY_COUNT * console::filled_size(texts::country_found, console::string_field,
                                                       countrydata::NAME_LEN - 1) +
                  texts::name_prompt.size() <=
              PreparedText::capacity);

// A word cut to its kept bytes must never equal a name.
static_assert(console::Word::kept_bytes > countrydata::NAME_LEN - 1);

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
