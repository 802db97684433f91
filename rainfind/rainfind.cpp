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
#include "turns/many_turns.h"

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

// The continent names in code order, which a reader of many turns
// recognises: a known word's place, counted from 1 with 0 for any other
// word, is its code's index.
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
constexpr turns::KnownWords continent_names{continent_words};
static_assert(code_index(NO_CONTINENT) == 0 && code_index(0) == 1);

// Each answer after the amount prompt that asked for it and with the next
// name prompt: the whole output of a turn that a read of many turns took,
// copied as a whole block, as TextWriter copies a prepared text.
class WholeTurns {
 public:
  static constexpr std::size_t block = console::TextWriter::block;

  explicit WholeTurns(const FoundAnswers& answers) {
    for (std::size_t i = 0; i < FoundAnswers::answer_count; ++i) {
      texts_[i] =
          PreparedText::joined({texts::amount_prompt, answers.answer_at(i).then_prompt.view()});
      fit_blocks_ = fit_blocks_ && texts_[i].size() <= block;
    }
  }

  // As many turns as the reader's buffered bytes hold, many at a time, into
  // one room the writer gives for all of them, until a read takes fewer
  // than the most, which leaves a turn to the item reads. The answers are
  // all picked before the first copy, so that no copy waits for the next
  // pick.
  void answer(turns::ManyTurns& many, console::TextWriter& out) {
    std::size_t taken = 0;
    do {
      taken = many.read();
      if (taken > 0) {
        many.pick(indexes_.data());
        write(taken, out);
      }
    } while (taken == turns::ManyTurns::most);
  }

 private:
  // The answers picked of `taken` turns.
  void write(std::size_t taken, console::TextWriter& out) const {
    if (!fit_blocks_) {
      for (std::size_t turn = 0; turn < taken; ++turn) {
        out.write(texts_[indexes_[turn]]);
      }
      return;
    }
    char* const start = out.room_for_blocks(taken);
    char* end = start;
    for (std::size_t turn = 0; turn < taken; ++turn) {
      const PreparedText& text = texts_[indexes_[turn]];
      std::memcpy(end, text.data(), block);
      end += text.size();
    }
    out.wrote(static_cast<std::size_t>(end - start));
  }

  std::array<PreparedText, FoundAnswers::answer_count> texts_;
  // Where some turn's whole output is longer than a block, as in the UTF-8
  // build, each is written as a text of its own.
  bool fit_blocks_ = true;
  std::array<std::size_t, turns::ManyTurns::most> indexes_{};
};

// Reads the amount, asking again after each item that is not a number.
items::ItemRead ask_amount(items::ItemReader& in, console::TextWriter& out, double& amount) {
  for (;;) {
    out.write(texts::amount_prompt);
    const items::ItemRead read = in.read_amount(amount);
    if (read != items::ItemRead::malformed) {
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
void run_dialogue(items::ItemReader& in, console::TextWriter& out, const turns::LanePath* path) {
  const FoundAnswers answers(countrydata::build_country_table(), countries_found);
  WholeTurns whole(answers);
  turns::ManyTurns many(in, continent_names, countrydata::END_MARK, path, answers.ranked_limits());
  out.write(texts::name_prompt);
  items::Word word;
  // The turns the item reads take before the next read of many; none
  // without lanes.
  const bool reads_many = path != nullptr;
  std::size_t waiting = 0;
  for (;;) {
    if (reads_many) {
      if (waiting == 0) {
        whole.answer(many, out);
        waiting = many.turns_to_wait();
      } else {
        --waiting;
      }
    }
    double amount = 0.0;
    if (in.read_word(word) != items::ItemRead::stored ||
        ask_amount(in, out, amount) != items::ItemRead::stored) {
      return;
    }
    const texts::TurnAnswer& answer = answers.answer_at(answers.answer_index(
        countrydata::find_continent(word.as_name<countrydata::NAME_LEN - 1>()), amount));
    if (word.starts_with(countrydata::END_MARK)) {
      out.write(answer.alone);
      return;
    }
    out.write(answer.then_prompt);
  }
}

}  // namespace rainfind
