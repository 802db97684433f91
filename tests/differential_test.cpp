// rainfind held to its plain rule on every path it reads by: long streams
// of turns made from fixed seeds, each turn at a limit of the reads of
// many turns or of the item reads, answered by rainfind on every path this
// processor runs, with the input whole, in pieces and in chunks, against
// countries_found for find_continent of each word, called turn by turn on
// a plain reading of the input. Then what the reads of many turns promise
// besides their answers: they look at no byte past those buffered, every
// path the processor can run is there to run, and `fastest` takes the
// widest lanes the processor has.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "console/byte_streams.h"
#include "countrydata/country_data.h"
#include "items/item_dialogue.h"
#include "items/item_reader.h"
#include "rainfind/rainfind.h"
#include "support/guarded_pages.h"
#include "support/memory_streams.h"
#include "support/paths.h"
#include "support/plain_items.h"
#include "support/plain_models.h"
#include "texts/texts.h"
#include "turns/paths.h"

namespace {

// ---- the faces these tests drive -------------------------------------------
// Every contact with the reads of many turns and with rainfind's entry is
// in this part.

using test_support::RunnablePath;
namespace lanes = turns;
using lanes::LanePath;

// A read of many turns classifies whole blocks of bytes, and takes no item
// that starts within amount_reach of the end of the bytes it may read.
constexpr std::size_t block_bytes = lanes::block_bytes;
constexpr std::size_t amount_reach = lanes::amount_reach;
constexpr std::size_t shortest_input = lanes::shortest_input;
// The longest amount that a quick read takes; a longer one stops a read of
// many turns, and the item reads take it.
constexpr std::size_t longest_scanned = items::longest_scanned;

using test_support::runnable_lane_paths;
using test_support::runnable_paths;

// The paths that every processor runs, in the order runnable_paths() lists
// them, before those of the vector extensions.
std::vector<std::string> paths_on_any_processor() { return {"none"}; }

// How many turns side by side the lanes of the path named `name` take; 0
// where it takes none.
std::size_t width_of(std::string_view name) { return name == "sse4" ? 2 : name == "avx2" ? 4 : 0; }

using test_support::ReadPacing;

// What rainfind writes for `input` delivered `chunk` bytes a read, reading
// many turns at once by `path`, paced by `pacing`.
std::string rainfind_output(std::string_view input, const RunnablePath& path, ReadPacing pacing,
                            std::size_t chunk) {
  const test_support::Transcript run = test_support::run_in_memory(
      test_support::DialogueOnPath(rainfind::run_dialogue, path.lanes, pacing), input, chunk);
  EXPECT_EQ(run.exit_status, 0);
  return run.output;
}

// Hands out `input` a piece a read, each piece ending at the next of
// `ends`, as a pipe hands out what each write put in it.
class PieceSource final : public console::ByteSource {
 public:
  PieceSource(std::string_view input, std::span<const std::size_t> ends)
      : input_(input), ends_(ends) {}

  console::ReadResult read_some(std::span<char> into) override {
    if (at_ == input_.size()) {
      return {console::ReadResult::Status::end, 0};
    }
    while (next_ < ends_.size() && ends_[next_] <= at_) {
      ++next_;
    }
    const std::size_t end = next_ < ends_.size() ? ends_[next_] : input_.size();
    const std::size_t count = input_.copy(into.data(), std::min(into.size(), end - at_), at_);
    at_ += count;
    return {console::ReadResult::Status::data, count};
  }

 private:
  std::string_view input_;
  std::span<const std::size_t> ends_;
  std::size_t at_ = 0;
  std::size_t next_ = 0;
};

// The same with `input` delivered in the pieces that `ends` ends.
std::string rainfind_output_in_pieces(std::string_view input, const RunnablePath& path,
                                      ReadPacing pacing, std::span<const std::size_t> ends) {
  PieceSource source(input, ends);
  test_support::StringSink sink;
  EXPECT_EQ(
      console::run_conversation(
          test_support::DialogueOnPath(rainfind::run_dialogue, path.lanes, pacing), source, sink),
      0);
  return sink.text();
}

constexpr std::array<std::string_view, 2> take_words = {"asia", "africa"};
constexpr turns::KnownWords take_known{take_words};

// How many turns side by side a read of many turns by `path` takes, 0 where
// it takes none, seen from what a read leaves in its columns: one that
// stops at its first turn has written the words of that turn's whole group
// of lanes, and of no turn after them.
std::size_t lane_width(const LanePath* path) {
  std::string input = "asia 1\n$ 1\n";
  for (std::size_t turn = 0; turn < lanes::Columns::most; ++turn) {
    input += "asia 1\n";
  }
  input += "$ 0\n";
  test_support::StringSource source(input);
  test_support::StringSink sink;
  console::TextWriter writer(sink);
  items::ItemReader reader(source, writer);
  turns::ManyTurns many(reader, take_known, '$', path, test_support::limits_of_no_doubt());
  if (path == nullptr) {
    return 0;
  }
  items::Word word;
  double amount = 0.0;
  EXPECT_EQ(reader.read_word(word), items::ItemRead::stored);
  EXPECT_EQ(reader.read_amount(amount), items::ItemRead::stored);
  EXPECT_EQ(many.read(), 0U) << "a read of many turns took the end mark's turn";
  std::size_t written = 1;
  while (written < lanes::Columns::most && many.turns().words[written] == 1) {
    ++written;
  }
  return written;
}

// ---- what the processor runs -----------------------------------------------

// Asked apart from the reads, by the compiler's own test of each
// extension, which counts only those the operating system keeps the
// registers of.
struct Extensions {
  bool sse4;  // SSE4.2, with the SSSE3, SSE4.1 and POPCNT that the lanes use
  bool avx2;  // AVX2, with BMI, BMI2 and POPCNT
};

Extensions processor_extensions() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  const bool popcnt = static_cast<bool>(__builtin_cpu_supports("popcnt"));
  const bool ssse3 = static_cast<bool>(__builtin_cpu_supports("ssse3"));
  const bool sse4_1 = static_cast<bool>(__builtin_cpu_supports("sse4.1"));
  const bool sse4_2 = static_cast<bool>(__builtin_cpu_supports("sse4.2"));
  const bool avx2 = static_cast<bool>(__builtin_cpu_supports("avx2"));
  const bool bmi = static_cast<bool>(__builtin_cpu_supports("bmi"));
  const bool bmi2 = static_cast<bool>(__builtin_cpu_supports("bmi2"));
  return {popcnt && ssse3 && sse4_1 && sse4_2, popcnt && avx2 && bmi && bmi2};
#else
  return {false, false};
#endif
}

// ---- the plain rule --------------------------------------------------------

using test_support::is_white;

// Where a turn of the plain run ends in the input, and where its answer,
// with the next prompt, ends in the output.
struct PlainTurn {
  std::size_t input_end;
  std::size_t output_end;
};

struct PlainRun {
  std::string output;
  std::vector<PlainTurn> turns;
};

// What rainfind must write for `input`, read plainly item by item: a word;
// then items until one begins with an amount as "%lf" reads it (the
// longest such prefix, the rest left for the next item), each other one
// answered as no amount; the amount's value by strtod, which reads a point
// in the "C" locale that the tests run in; and the rule's answer for the
// continent of the word, until a word that begins with the end mark.
PlainRun plain_rainfind(std::string_view input) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  PlainRun run{std::string(texts::name_prompt), {}};
  std::size_t at = 0;
  const auto item_left = [&] {
    while (at < input.size() && is_white(input[at])) {
      ++at;
    }
    return at < input.size();
  };
  const auto take_run = [&] {
    const std::size_t start = at;
    while (at < input.size() && !is_white(input[at])) {
      ++at;
    }
    return input.substr(start, at - start);
  };
  while (item_left()) {
    const std::string_view word = take_run();
    run.output += texts::amount_prompt;
    std::size_t length = 0;
    while (item_left() && (length = test_support::amount_length(input.substr(at))) == 0) {
      take_run();
      run.output += texts::bad_value;
      run.output += texts::amount_prompt;
    }
    if (length == 0) {
      break;
    }
    const double amount = std::strtod(std::string(input.substr(at, length)).c_str(), nullptr);
    at += length;
    run.output +=
        rainfind::countries_found(table, countrydata::find_continent(word), amount).view();
    const bool last = word.front() == countrydata::END_MARK;
    if (!last) {
      run.output += texts::name_prompt;
    }
    run.turns.push_back({at, run.output.size()});
    if (last) {
      break;
    }
  }
  return run;
}

// Bytes as a failure shows them: each text the dialogue writes as a word
// in angle brackets, other bytes as they are where they print, else in hex.
std::string shown(std::string_view bytes) {
  const std::array<std::pair<std::string_view, std::string>, 4> named = {{
      {texts::name_prompt, "<name?>"},
      {texts::amount_prompt, "<amount?>"},
      {texts::bad_value, "<bad value>"},
      {texts::country_found.substr(0, texts::country_found.find('%')), "<country>"},
  }};
  std::string text;
  while (!bytes.empty()) {
    const auto* const name = std::find_if(named.begin(), named.end(), [&](const auto& entry) {
      return bytes.starts_with(entry.first);
    });
    if (name != named.end()) {
      text += name->second;
      bytes.remove_prefix(name->first.size());
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (byte >= ' ' && byte < 127 && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      static constexpr std::string_view hex = "0123456789abcdef";
      text += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
    }
    bytes.remove_prefix(1);
  }
  return text;
}

// Where `actual` first leaves the plain run: the turn, its input and both
// answers; empty where it does not.
std::string first_difference(std::string_view input, const PlainRun& plain,
                             std::string_view actual) {
  const auto [expected_at, actual_at] =
      std::mismatch(plain.output.begin(), plain.output.end(), actual.begin(), actual.end());
  if (expected_at == plain.output.end() && actual_at == actual.end()) {
    return {};
  }
  const auto at = static_cast<std::size_t>(expected_at - plain.output.begin());
  const auto turn = static_cast<std::size_t>(
      std::find_if(plain.turns.begin(), plain.turns.end(),
                   [at](const PlainTurn& each) { return each.output_end > at; }) -
      plain.turns.begin());
  const std::size_t input_begin = turn == 0 ? 0 : plain.turns[turn - 1].input_end;
  const std::size_t input_end =
      turn < plain.turns.size() ? plain.turns[turn].input_end : input.size();
  const std::size_t output_begin = turn == 0 ? 0 : plain.turns[turn - 1].output_end;
  const std::size_t output_end =
      turn < plain.turns.size() ? plain.turns[turn].output_end : plain.output.size();
  const std::string_view expected =
      std::string_view(plain.output).substr(output_begin, output_end - output_begin);
  return "turn " + std::to_string(turn) + " of " + std::to_string(plain.turns.size()) +
         ", input \"" + shown(input.substr(input_begin, input_end - input_begin)) +
         "\": expected \"" + shown(expected) + "\", got \"" +
         shown(actual.substr(std::min(output_begin, actual.size()), expected.size())) + "\"";
}

// ---- the streams -----------------------------------------------------------

// Numbers drawn from a seed: the same every run.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}

  // One of 0 to count - 1.
  std::size_t below(std::size_t count) { return static_cast<std::size_t>(engine_() % count); }
  bool one_in(std::size_t count) { return below(count) == 0; }
  template <typename Items>
  const auto& among(const Items& items) {
    return items[below(std::size(items))];
  }
  char byte() { return static_cast<char>(engine_()); }
  template <typename Items>
  void shuffle(Items& items) {
    std::shuffle(items.begin(), items.end(), engine_);
  }

 private:
  std::mt19937_64 engine_;
};

// The seeds of the streams, one for each kind of turn.
constexpr std::uint64_t words_seed = 0x7761'7264'0001;
constexpr std::uint64_t rainfalls_seed = 0x7261'696e'0002;
constexpr std::uint64_t limit_rows_seed = 0x726f'7773'0003;
constexpr std::uint64_t mixed_seed = 0x6d69'7865'0004;

struct Turn {
  std::string word;
  std::string amount;
};

// A stream of turns, ended by the end mark, and the places where its
// pieces end.
struct Stream {
  std::string input;
  std::vector<std::size_t> piece_ends;
};

class StreamBuilder {
 public:
  explicit StreamBuilder(std::uint64_t seed) : draws_(seed) {}

  Draws& draws() { return draws_; }

  // A piece: `first`, with an item that is no amount before its amount,
  // so that a read of many turns stops before it and the item reads take
  // it, and the next read starts right after its amount; then `turns`, which
  // that read takes from its first place on, up to the next piece's first
  // turn, behind white space of any length, so that they stand across the
  // end of the read's first block at every place; then white space that,
  // in a read of the piece alone, ends the read's blocks after them and
  // reaches past the reach of their amounts: that read takes these turns
  // and no others, the last ones after its last whole group where they do
  // not fill one.
  void add_piece(const Turn& first, std::span<const Turn> turns) {
    EXPECT_GT(first.amount.size(), longest_scanned) << first.amount;
    std::string body = white(draws_.below(block_bytes));
    for (const Turn& turn : turns) {
      body += separator() + turn.word + separator() + turn.amount;
    }
    // A block more where the body's last byte is a block's last, whose
    // white space would not end it within the blocks.
    const std::size_t blocks = body.size() / block_bytes + 1;
    const std::size_t read = blocks * block_bytes + amount_reach + draws_.below(block_bytes);
    stream_.input +=
        separator() + first.word + separator() + "lots" + separator() + first.amount + body;
    stream_.input += white(read - body.size());
    stream_.piece_ends.push_back(stream_.input.size());
  }

  // `turns` one after another, with more white space now and then, so that
  // reads of many turns go on over many blocks, and items stand across
  // the ends of blocks at every place; in pieces of every length.
  void add_run(std::span<const Turn> turns) {
    for (const Turn& turn : turns) {
      stream_.input += separator() + turn.word + separator() + turn.amount;
      if (draws_.one_in(8)) {
        stream_.input += white(draws_.below(block_bytes));
      }
      if (draws_.one_in(64)) {
        stream_.piece_ends.push_back(stream_.input.size());
      }
    }
    stream_.piece_ends.push_back(stream_.input.size());
  }

  // Turns as they come, each piece of the input after one of them.
  void add_turn(const Turn& turn, const std::string& after) {
    stream_.input += turn.word + separator() + turn.amount + after;
  }

  std::string separator() {
    static constexpr std::array<std::string_view, 8> separators = {" ",  "\n",   " ",  "\n",
                                                                   "\t", "\r\n", "  ", "\v\f"};
    return std::string(draws_.among(separators));
  }

  std::string white(std::size_t count) {
    static constexpr std::string_view white_bytes = " \t\n\v\f\r";
    std::string text(count, ' ');
    std::generate(text.begin(), text.end(),
                  [this] { return draws_.one_in(4) ? draws_.among(white_bytes) : ' '; });
    return text;
  }

  // Pieces ending at random places, `longest` bytes apart at most.
  void cut_at_random(std::size_t longest) {
    stream_.piece_ends.clear();
    for (std::size_t at = 1 + draws_.below(longest); at < stream_.input.size();
         at += 1 + draws_.below(longest)) {
      stream_.piece_ends.push_back(at);
    }
  }

  Stream finish() {
    stream_.input += "\n$ 0\n";
    return std::move(stream_);
  }

 private:
  Draws draws_;
  Stream stream_;
};

// Each probe at every place of a group of lanes, and after the last whole
// group of a read: pieces of four probes, moved on by a place in each of
// four rounds, then pieces of three in three rounds. Read on, each piece
// is a read's first turns, in whole groups of lanes; read alone, a piece
// of three has its last turn after a whole group of two, and all three
// after no whole group of four. The first turns of the pieces are
// `firsts`, each once at least. Then all the probes in a run, in another
// order, where they stand at every place of a read's blocks.
void place_everywhere(StreamBuilder& stream, std::span<const Turn> probes,
                      std::span<const Turn> firsts) {
  std::size_t pieces = 0;
  for (const std::size_t size : {std::size_t{4}, std::size_t{3}}) {
    for (std::size_t round = 0; round < size; ++round) {
      for (std::size_t start = 0; start < probes.size(); start += size) {
        std::vector<Turn> turns(size);
        for (std::size_t place = 0; place < size; ++place) {
          turns[place] = probes[(start + place + round) % probes.size()];
        }
        stream.add_piece(firsts[pieces++ % firsts.size()], turns);
      }
    }
  }
  for (; pieces < firsts.size(); ++pieces) {
    stream.add_piece(firsts[pieces], {});
  }
  std::vector<Turn> run(probes.begin(), probes.end());
  stream.draws().shuffle(run);
  stream.add_run(run);
}

// ---- the words -------------------------------------------------------------

std::vector<std::string> continent_names() {
  std::vector<std::string> names(countrydata::ContinentNames.size());
  std::transform(
      countrydata::ContinentNames.begin(), countrydata::ContinentNames.end(), names.begin(),
      [](const countrydata::Name& name) { return std::string(countrydata::name_of(name)); });
  return names;
}

// The five names, and the words a byte from each: a byte more at either
// end, among them the bytes beside white space and the end mark, which
// ends the dialogue only as a word's first; a byte less at either end;
// each byte changed in case, to the bytes beside it and with its top bit;
// and longer words that begin with the name, up to past the bytes a word
// keeps.
std::vector<std::string> names_and_neighbours() {
  static constexpr std::string_view more("s1.\0\x08\x0e\x1f!\x7f\x80\xff$", 12);
  std::vector<std::string> words;
  for (const std::string& name : continent_names()) {
    words.push_back(name);
    for (const char byte : more) {
      words.push_back(name + byte);
      if (byte != countrydata::END_MARK) {
        words.push_back(byte + name);
      }
    }
    words.push_back(name.substr(1));
    words.push_back(name.substr(0, name.size() - 1));
    for (std::size_t at = 0; at < name.size(); ++at) {
      const auto byte = static_cast<unsigned char>(name[at]);
      for (const unsigned changed : {byte ^ 0x20U, byte + 1U, byte - 1U, byte | 0x80U}) {
        std::string word = name;
        word[at] = static_cast<char>(changed);
        words.push_back(word);
      }
    }
    static constexpr std::array<std::size_t, 9> long_words = {8, 9, 15, 16, 17, 31, 32, 33, 40};
    std::transform(long_words.begin(), long_words.end(), std::back_inserter(words),
                   [&name](std::size_t length) {
                     return name + std::string(length - name.size(), name.back());
                   });
  }
  return words;
}

// ---- the amounts -----------------------------------------------------------

// An amount as written: `digits`, no sign, times ten to `exponent`.
struct Decimal {
  std::string digits;
  int exponent;

  bool operator<(const Decimal& other) const {
    return std::tie(digits, exponent) < std::tie(other.digits, other.exponent);
  }
};

// The exact decimal digits of a positive double, without the zeros after
// its last, as a Decimal.
Decimal exact_decimal(double value) {
  std::array<char, 800> text{};
  (void)std::snprintf(text.data(), text.size(), "%.760e", value);
  const std::string_view written(text.data());
  const std::size_t letter = written.find('e');
  std::string digits =
      std::string(written.substr(0, 1)) + std::string(written.substr(2, letter - 2));
  digits.erase(digits.find_last_not_of('0') + 1);
  const auto power = static_cast<int>(std::strtol(written.substr(letter + 1).data(), nullptr, 10));
  return {digits, power - static_cast<int>(digits.size()) + 1};
}

// The digits one above and one below, as integers.
std::string digits_plus_one(std::string digits) {
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    if (*at != '9') {
      ++*at;
      return digits;
    }
    *at = '0';
  }
  return "1" + digits;
}

std::string digits_minus_one(std::string digits) {
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    if (*at != '0') {
      --*at;
      break;
    }
    *at = '9';
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

enum class Form { point, exponent, scientific };

// `amount` written in `form` alone: 1534.7, 15347e-1, 1.5347e3.
std::string written_in(const Decimal& amount, Form form) {
  const auto length = static_cast<int>(amount.digits.size());
  switch (form) {
    case Form::point:
      if (amount.exponent >= 0) {
        return amount.digits + std::string(static_cast<std::size_t>(amount.exponent), '0');
      }
      if (length + amount.exponent > 0) {
        const std::size_t whole = amount.digits.size() - static_cast<std::size_t>(-amount.exponent);
        return amount.digits.substr(0, whole) + "." + amount.digits.substr(whole);
      }
      return "." +
             std::string(static_cast<std::size_t>(-amount.exponent) - amount.digits.size(), '0') +
             amount.digits;
    case Form::exponent:
      return amount.digits + "e" + std::to_string(amount.exponent);
    case Form::scientific:
      return amount.digits.substr(0, 1) + "." + amount.digits.substr(1) + "e" +
             std::to_string(amount.exponent + length - 1);
  }
  return {};
}

// The same in one of the forms, with what else "%lf" reads at random:
// zeros before the digits, a sign, the letter E, a sign and zeros before
// the exponent's digits, a point with no digit after it.
std::string decorated(const Decimal& amount, Draws& draws) {
  const auto form = static_cast<Form>(draws.below(3));
  std::string text = written_in(amount, form);
  if (form == Form::point && text.size() > 40) {
    text = written_in(amount, Form::exponent);
  }
  const std::size_t letter = text.find('e');
  if (letter != std::string::npos) {
    const bool negative = text[letter + 1] == '-';
    std::string exponent = text.substr(letter + 1 + (negative ? 1 : 0));
    exponent.insert(0, draws.one_in(5) ? "00" : draws.one_in(4) ? "0" : "");
    const char* const sign = negative ? "-" : draws.one_in(3) ? "+" : "";
    text.resize(letter);
    // Appended piece by piece: GCC 12 takes the sum of a literal and a
    // string for an overlapping copy (-Wrestrict) in the aarch64 build.
    text += draws.one_in(3) ? "E" : "e";
    text += sign;
    text += exponent;
  } else if (text.find('.') == std::string::npos && draws.one_in(5)) {
    text += ".";
  }
  if (draws.one_in(6)) {
    text.insert(0, draws.one_in(2) ? "0" : "000");
  }
  switch (draws.below(8)) {
    case 0:
    case 1:
      return "-" + text;
    case 2:
      return "+" + text;
    default:
      return text;
  }
}

// Each of `amounts` written as briefly as it can be and once more in a
// form at random, sorted into those that a quick read may take and the
// longer ones.
struct Spellings {
  std::vector<std::string> short_ones;
  std::vector<std::string> long_ones;

  void add(const std::string& text) {
    (text.size() <= longest_scanned ? short_ones : long_ones).push_back(text);
  }
};

Spellings spellings_of(const std::set<Decimal>& amounts, Draws& draws) {
  Spellings spellings;
  for (const Decimal& amount : amounts) {
    std::string briefest = written_in(amount, Form::point);
    for (const Form form : {Form::exponent, Form::scientific}) {
      const std::string text = written_in(amount, form);
      briefest = text.size() < briefest.size() ? text : briefest;
    }
    spellings.add(briefest);
    const std::string other = decorated(amount, draws);
    if (other != briefest) {
      spellings.add(other);
    }
  }
  return spellings;
}

std::vector<double> rainfalls() {
  const countrydata::CountryTable table = countrydata::build_country_table();
  std::vector<double> found(countrydata::COUNTRY_COUNT);
  std::transform(table.begin(), table.begin() + countrydata::COUNTRY_COUNT, found.begin(),
                 [](const countrydata::Country& country) { return country.rainfall; });
  return found;
}

// The continent of the country with `rainfall`.
std::string continent_of(double rainfall) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  for (int row = 0; row < countrydata::COUNTRY_COUNT; ++row) {
    if (table[row].rainfall == rainfall) {
      return continent_names()[static_cast<std::size_t>(table[row].continent)];
    }
  }
  return "?";
}

// Each rainfall, and the doubles next to it, cut to 1 to 17 digits, and
// the amounts a unit of the last digit above and below those.
std::set<Decimal> rainfall_neighbours(double rainfall) {
  std::set<Decimal> amounts;
  for (const double value : {std::nextafter(rainfall, 0.0), rainfall,
                             std::nextafter(rainfall, std::numeric_limits<double>::infinity())}) {
    const Decimal exact = exact_decimal(value);
    const int first_power = exact.exponent + static_cast<int>(exact.digits.size()) - 1;
    for (std::size_t count = 1; count <= 17; ++count) {
      std::string cut = exact.digits.substr(0, count);
      cut.append(count - cut.size(), '0');
      const int exponent = first_power - static_cast<int>(count) + 1;
      for (const std::string& digits : {cut, digits_plus_one(cut), digits_minus_one(cut)}) {
        amounts.insert({digits, exponent});
      }
    }
  }
  return amounts;
}

// The sum of two decimals, at the lower exponent.
Decimal sum_of(const Decimal& a, const Decimal& b) {
  const int exponent = std::min(a.exponent, b.exponent);
  std::string x = a.digits + std::string(static_cast<std::size_t>(a.exponent - exponent), '0');
  std::string y = b.digits + std::string(static_cast<std::size_t>(b.exponent - exponent), '0');
  if (x.size() < y.size()) {
    std::swap(x, y);
  }
  y.insert(0, x.size() - y.size(), '0');
  int carry = 0;
  for (std::size_t at = x.size(); at-- > 0;) {
    const int digit = (x[at] - '0') + (y[at] - '0') + carry;
    x[at] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return {carry != 0 ? "1" + x : x, exponent};
}

// Half of a decimal: five times it, a place lower.
Decimal half_of(const Decimal& value) {
  std::string digits = value.digits;
  int carry = 0;
  for (std::size_t at = digits.size(); at-- > 0;) {
    const int digit = (digits[at] - '0') * 5 + carry;
    digits[at] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return {carry != 0 ? std::to_string(carry) + digits : digits, value.exponent - 1};
}

// The points halfway between each rainfall and the doubles next to it,
// where the nearest double changes, cut to 16 to 40 digits, and a unit of
// the last digit above and below: amounts whose 16th to 40th digit tips
// the answer, which the first digits leave in doubt.
std::set<Decimal> long_neighbours(double rainfall) {
  std::set<Decimal> amounts;
  const Decimal exact = exact_decimal(rainfall);
  for (const double next : {std::nextafter(rainfall, 0.0),
                            std::nextafter(rainfall, std::numeric_limits<double>::infinity())}) {
    const Decimal middle = half_of(sum_of(exact, exact_decimal(next)));
    const int first_power = middle.exponent + static_cast<int>(middle.digits.size()) - 1;
    for (std::size_t count = 16; count <= 40; ++count) {
      std::string cut = middle.digits.substr(0, count);
      cut.append(count - cut.size(), '0');
      const int exponent = first_power - static_cast<int>(count) + 1;
      for (const std::string& digits : {cut, digits_plus_one(cut), digits_minus_one(cut)}) {
        amounts.insert({digits, exponent});
      }
    }
  }
  return amounts;
}

// The value that strtod reads for `digits` times ten to `exponent`.
double plain_value(std::uint64_t digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The amounts at each limit of the rows a read of many turns picks by, for
// every exponent there is a row for and a few past them: the most digits
// with which an amount still reaches a rainfall, found with strtod, and
// one less and one more; the most digits that the quick reads take and
// one more; and a few short ones that a lane holds, at those exponents and
// at the ends of the range of doubles.
std::set<Decimal> limit_amounts(Draws& draws) {
  constexpr std::uint64_t beyond = 100'000'000'000'000'000;  // 18 digits
  std::set<Decimal> amounts;
  const auto add = [&amounts](std::uint64_t digits, int exponent) {
    amounts.insert({std::to_string(digits), exponent});
  };
  std::vector<int> exponents(6 - -17 + 1);
  std::iota(exponents.begin(), exponents.end(), -17);
  for (const double rainfall : rainfalls()) {
    for (const int exponent : exponents) {
      if (plain_value(beyond, exponent) <= rainfall) {
        continue;
      }
      std::uint64_t reaching = 0;  // reaches the rainfall; `failing` does not
      std::uint64_t failing = beyond;
      while (failing - reaching > 1) {
        const std::uint64_t middle = reaching + (failing - reaching) / 2;
        (plain_value(middle, exponent) <= rainfall ? reaching : failing) = middle;
      }
      if (reaching > 0) {
        add(reaching - 1, exponent);
      }
      add(reaching, exponent);
      add(failing, exponent);
    }
  }
  exponents.insert(exponents.end(),
                   {-330, -325, -324, -308, -23, -22, 22, 23, 300, 308, 309, 310, 999});
  for (const int exponent : exponents) {
    add(999'999'999'999'999, exponent);
    add(1'000'000'000'000'000, exponent);
    for (int draw = 0; draw < 3; ++draw) {
      add(1 + draws.below(999'999), exponent);
    }
  }
  return amounts;
}

// Amounts written by hand at the limits: fifteen digits that reach every
// rainfall, every rainfall a unit of the fifteenth digit below and above,
// zeros of both signs, past the range of doubles at both ends, and
// exponents written with zeros in front.
const std::vector<std::string> amounts_by_hand = {
    ".999999999999999",
    "-.999999999999999",
    "0.999999999999999",
    "999.999999999999",
    "9999.99999999999",
    "1534.69999999999",
    "1534.70000000000",
    "1534.70000000001",
    "1590.69999999999",
    "1590.70000000001",
    "675.899999999999",
    "675.900000000001",
    "1230.39999999999",
    "1230.40000000001",
    "0",
    "-0",
    "+0",
    "0e0",
    "-0.0e-999",
    "00000000000000000",
    "1e4",
    "1e+4",
    "1E+0004",
    "1e00004",
    "9999.9",
    "1e-15",
    "1e-16",
    "1.e-15",
    "1E-15",
    "15347e-1",
    "15347e-0001",
    "15347e-00001",
    "1534.7e0000",
    "00000000001534.7",
    "0.00000000000001534",
    "+1534.7",
    "-1534.7",
    "1e999",
    "-1e999",
    "1e-999",
    "1.7976931348623157e308",
    "1.8e308",
    "4.9e-324",
    "2e-324",
    "2.4703282292062328e-324",
    "1.000000000000000000000",
    "10.00000000000000000000",
    "100.0000000000000000000",
    "1000.000000000000000000",
    "10000.00000000000000000",
    "0.1000000000000000000000",
    "1534.7000000000000454747350886464118957519531249",
    "1534.7000000000000454747350886464118957519531251",
    "123456789.123e-4",
    "1234567890.123e-4",
    "-1234567890123.45",
    "12e-12345",
    "1e12345"};

// ---- the answers of every path ---------------------------------------------

struct Feed {
  const char* name;
  std::size_t chunk;  // bytes a read; 0 for the stream's own pieces
};

constexpr std::array<Feed, 3> feeds = {
    {{"whole", std::size_t{1} << 20}, {"in its pieces", 0}, {"1000 bytes a read", 1000}}};

// rainfind's output for `stream` on every path, each way it may come in,
// as the plain rule's: with the reads of many turns paced as the program
// paces them, and at every turn they may, so that the lanes take the
// turns at every place where the stream puts them, however few a read
// takes.
void expect_plain_answers(const Stream& stream, std::span<const Feed> ways) {
  const PlainRun plain = plain_rainfind(stream.input);
  ASSERT_FALSE(plain.turns.empty());
  for (const RunnablePath& path : runnable_paths()) {
    for (const ReadPacing pacing : {ReadPacing::as_the_path_pays, ReadPacing::every_turn}) {
      for (const Feed& feed : ways) {
        const std::string output =
            feed.chunk == 0
                ? rainfind_output_in_pieces(stream.input, path, pacing, stream.piece_ends)
                : rainfind_output(stream.input, path, pacing, feed.chunk);
        const std::string difference = first_difference(stream.input, plain, output);
        EXPECT_TRUE(difference.empty())
            << "path " << path.name
            << (pacing == ReadPacing::as_the_path_pays ? ", paced" : ", every turn") << ", input "
            << feed.name << ": " << difference;
      }
    }
  }
}

// Turns with `amounts`, the first turns of pieces too, of `word` mostly
// and now and then of another name.
std::vector<Turn> turns_of(std::span<const std::string> amounts, const std::string& word,
                           Draws& draws) {
  const std::vector<std::string> names = continent_names();
  std::vector<Turn> turns(amounts.size());
  std::transform(amounts.begin(), amounts.end(), turns.begin(), [&](const std::string& amount) {
    return Turn{draws.one_in(4) ? draws.among(names) : word, amount};
  });
  return turns;
}

TEST(PlainRule, EveryPathAnswersTheNamesAndTheWordsBesideThemAsTheRuleDoes) {
  StreamBuilder stream(words_seed);
  Draws& draws = stream.draws();
  // Amounts that list countries of a continent with any, so that a word
  // taken for a name shows.
  const std::vector<std::string> amounts = {"1",  "1534.7", "1590.8", "675.9",  "1230.4",
                                            "-3", "0",      "1e4",    "1534.8", "675.95"};
  const std::vector<std::string> long_amounts = {"1534.69999999999999", "1534.70000000000001",
                                                 "0.000000000000000001", "675.900000000000000",
                                                 "1230.39999999999999"};
  const std::vector<std::string> words = names_and_neighbours();
  std::vector<Turn> probes(words.size());
  std::vector<Turn> firsts(words.size());
  for (std::size_t word = 0; word < words.size(); ++word) {
    probes[word] = {words[word], draws.among(amounts)};
    firsts[word] = {words[word], draws.among(long_amounts)};
  }
  place_everywhere(stream, probes, firsts);
  expect_plain_answers(stream.finish(), feeds);
}

TEST(PlainRule, EveryPathAnswersEachRainfallAndItsNeighboursInEveryDigitCount) {
  StreamBuilder stream(rainfalls_seed);
  Draws& draws = stream.draws();
  std::vector<Turn> probes;
  std::vector<Turn> firsts;
  for (const double rainfall : rainfalls()) {
    std::set<Decimal> amounts = rainfall_neighbours(rainfall);
    amounts.merge(long_neighbours(rainfall));
    const Spellings spellings = spellings_of(amounts, draws);
    const std::string word = continent_of(rainfall);
    const std::vector<Turn> short_turns = turns_of(spellings.short_ones, word, draws);
    const std::vector<Turn> long_turns = turns_of(spellings.long_ones, word, draws);
    probes.insert(probes.end(), short_turns.begin(), short_turns.end());
    probes.insert(probes.end(), long_turns.begin(), long_turns.end());
    firsts.insert(firsts.end(), long_turns.begin(), long_turns.end());
  }
  draws.shuffle(probes);
  place_everywhere(stream, probes, firsts);
  expect_plain_answers(stream.finish(), feeds);
}

TEST(PlainRule, EveryPathAnswersAtEveryLimitRowAndPastThem) {
  StreamBuilder stream(limit_rows_seed);
  Draws& draws = stream.draws();
  Spellings spellings = spellings_of(limit_amounts(draws), draws);
  for (const std::string& amount : amounts_by_hand) {
    spellings.add(amount);
  }
  // Every amount for each continent with a country, and now and then for
  // one without.
  const std::vector<std::string> names = continent_names();
  const std::span<const std::string> with_countries = std::span(names).first(3);
  const std::span<const std::string> without = std::span(names).subspan(3);
  std::vector<Turn> probes;
  std::vector<std::string> amounts = spellings.short_ones;
  amounts.insert(amounts.end(), spellings.long_ones.begin(), spellings.long_ones.end());
  for (const std::string& amount : amounts) {
    std::transform(with_countries.begin(), with_countries.end(), std::back_inserter(probes),
                   [&amount](const std::string& word) {
                     return Turn{word, amount};
                   });
    if (draws.one_in(4)) {
      probes.push_back({draws.among(without), amount});
    }
  }
  draws.shuffle(probes);
  std::vector<Turn> firsts(spellings.long_ones.size());
  std::transform(spellings.long_ones.begin(), spellings.long_ones.end(), firsts.begin(),
                 [&](const std::string& amount) {
                   return Turn{draws.among(with_countries), amount};
                 });
  place_everywhere(stream, probes, firsts);
  expect_plain_answers(stream.finish(), feeds);
}

// Items that are no amount, or begin with one and go on: each is followed
// by an amount, so that the turns go on in step.
const std::vector<std::string> not_amounts = {
    "+",     "-",    ".",   "+.",  "-.",  "e5",  "E5",  "1e",    "1e+",   "1e-",
    "1.2.3", "--1",  "+-1", "1:5", "1/5", "1d5", "1F5", "12abc", "1e5e5", ".e1",
    "1..2",  "0x10", "inf", "nan", "1,5", "9:",  "/1",  "1e+-5", "\2001", "1\x80"};

// Bytes at random, 1 to `most` of them, from `alphabet` or from all bytes
// where it is empty, none of them white space.
std::string random_bytes(Draws& draws, std::string_view alphabet, std::size_t most) {
  std::string bytes(1 + draws.below(most), ' ');
  for (char& byte : bytes) {
    while (is_white(byte)) {
      byte = alphabet.empty() ? draws.byte() : draws.among(alphabet);
    }
  }
  return bytes;
}

TEST(PlainRule, EveryPathAnswersTurnsOfEveryKindMixedAsTheRuleDoes) {
  StreamBuilder stream(mixed_seed);
  Draws& draws = stream.draws();
  const std::vector<std::string> words = names_and_neighbours();
  Spellings spellings = spellings_of(limit_amounts(draws), draws);
  for (const double rainfall : rainfalls()) {
    std::set<Decimal> amounts = rainfall_neighbours(rainfall);
    amounts.merge(long_neighbours(rainfall));
    const Spellings near = spellings_of(amounts, draws);
    spellings.short_ones.insert(spellings.short_ones.end(), near.short_ones.begin(),
                                near.short_ones.end());
    spellings.long_ones.insert(spellings.long_ones.end(), near.long_ones.begin(),
                               near.long_ones.end());
  }
  const std::span<const std::string> short_ones(spellings.short_ones);
  for (int turn = 0; turn < 4000; ++turn) {
    std::string word = draws.one_in(4) ? random_bytes(draws, {}, 12) : draws.among(words);
    if (word.front() == countrydata::END_MARK) {
      word.front() = 'x';
    }
    // Now and then an amount that stops a read of many turns, which the
    // item reads take.
    std::string amount;
    switch (draws.below(16)) {
      case 0:
        amount = draws.among(not_amounts) + stream.separator() + draws.among(short_ones);
        break;
      case 1:
        amount = random_bytes(draws, "0123456789.+-eE", 18);
        break;
      case 2:
        amount = draws.among(spellings.long_ones);
        break;
      default:
        amount = draws.among(short_ones);
        break;
    }
    const std::size_t white = draws.one_in(16) ? 1 + draws.below(300) : 1;
    stream.add_turn({word, amount}, stream.white(white));
  }
  stream.cut_at_random(3000);
  static constexpr std::array<Feed, 5> mixed_feeds = {{{"whole", std::size_t{1} << 20},
                                                       {"in random pieces", 0},
                                                       {"4096 bytes a read", 4096},
                                                       {"1000 bytes a read", 1000},
                                                       {"97 bytes a read", 97}}};
  expect_plain_answers(stream.finish(), mixed_feeds);
}

// ---- what the reads of many turns promise ------------------------------------

// Where the item reads would go on after a read that took no turn: past
// one item, or, where it starts as a number, past the number only, as an
// amount's read leaves the letters glued to it.
std::size_t after_one_item(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && is_white(bytes[at])) {
    ++at;
  }
  const auto in_number = [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
  };
  const bool number = at < bytes.size() && in_number(bytes[at]);
  while (at < bytes.size() && !is_white(bytes[at]) && (!number || in_number(bytes[at]))) {
    ++at;
  }
  return at;
}

// Reads of many turns with `lanes` through all of `bytes`, as a dialogue
// makes them: each goes on from where the last took its turns, and where
// it takes none, from past an item or a number, with the window the reads
// before it carried. How many bytes the reads classified in all.
std::size_t read_through(const LanePath& lanes, std::string_view bytes) {
  lanes::ItemWindow window;
  lanes::Columns columns{};
  std::size_t from = 0;
  std::size_t classified = 0;
  while (bytes.size() - from >= shortest_input) {
    window.go_on_from(0, from);
    const std::size_t before = std::max(window.classified(), from);
    const lanes::Taken taken = lanes.take(bytes.data(), from, bytes.size(), window, take_known,
                                          test_support::limits_of_no_doubt(), columns, '$');
    classified += window.classified() - before;
    from = taken.count > 0 ? taken.end : after_one_item(bytes, from);
  }
  return classified;
}

#if defined(GUARD_PAGES)
// Reads turns with `lanes` through bytes that end right before the
// guard, buffered to their last byte: every count of bytes from the
// fewest a read looks at to three blocks more, and counts about the most
// blocks a read classifies, of turns of every shape, so that items start
// at every place before the end. Exits with 0 unless a read touches the
// guard.
// Turns of every shape: amounts the lanes take, the scan takes, the long
// ones' scan takes, and none does, short and long, glued to letters,
// unknown and long words, end marks, CR LF and tabs.
constexpr std::array<std::string_view, 14> turn_shapes = {
    "asia 1\n",
    "a 1 ",
    "africa 1534.7\n",
    "w 1234567.12345678\n",
    "w 123456789012345 ",
    "america x1000\n",
    "asia 1550x\n",
    "asia 1534.70000000000015916\n",
    "w 1234567890123456789012345678901234567890\n",
    "w 0.000000000000000000001e-0001 ",
    "oseania1234 5\r\n\t",
    "x\xb0\xa1 12.5e3\n",
    "asia 1 $ 2\n",
    "w 12345678.9x "};

[[noreturn]] void take_before_the_guard(const LanePath& lanes) {
  test_support::GuardedPages page;
  for (const std::string_view turn : turn_shapes) {
    std::string turns;
    while (turns.size() < page.size()) {
      turns += turn;
    }
    std::vector<std::size_t> sizes;
    for (std::size_t size = shortest_input; size <= shortest_input + 3 * block_bytes; ++size) {
      sizes.push_back(size);
    }
    for (std::size_t size = 38 * block_bytes; size <= 42 * block_bytes + amount_reach; ++size) {
      sizes.push_back(size);
    }
    for (const std::size_t size : sizes) {
      const std::string_view bytes = std::string_view(turns).substr(turns.size() - size);
      read_through(lanes, {page.ending_with(bytes), size});
    }
  }
  std::_Exit(0);
}
#endif

TEST(ManyTurnsPromise, NoReadLooksAtABytePastTheBytesBuffered) {
#if defined(GUARD_PAGES)
  for (const RunnablePath& path : runnable_lane_paths()) {
    EXPECT_EXIT(take_before_the_guard(*path.lanes), ::testing::ExitedWithCode(0), "")
        << "the lanes " << path.name << " read past the bytes buffered";
  }
#else
  GTEST_SKIP() << "a page that may not be read takes mmap and mprotect, which this system lacks";
#endif
}

// The turns that reads of many turns with `lanes` take through all of
// `bytes`, as read_through reads them, each as its word's place and its
// amount's parts; where `moving`, before each read the bytes before its
// start are dropped and the rest moved to the front, as a reader does
// when it reads more, and the window is told how many went.
std::vector<std::array<std::int64_t, 3>> turns_read(const LanePath& lanes, std::string_view bytes,
                                                    bool moving) {
  std::string held(bytes);
  lanes::ItemWindow window;
  lanes::Columns columns{};
  std::size_t from = 0;
  std::uint64_t dropped = 0;
  std::vector<std::array<std::int64_t, 3>> turns;
  while (held.size() - from >= shortest_input) {
    if (moving) {
      held.erase(0, from);
      dropped += from;
      from = 0;
    }
    window.go_on_from(dropped, from);
    const lanes::Taken taken = lanes.take(held.data(), from, held.size(), window, take_known,
                                          test_support::limits_of_no_doubt(), columns, '$');
    for (std::size_t turn = 0; turn < taken.count; ++turn) {
      turns.push_back({columns.words[turn], columns.digits[turn], columns.exponents[turn]});
    }
    from = taken.count > 0 ? taken.end : after_one_item(held, from);
  }
  return turns;
}

// The reads take the same turns whether or not the bytes move under the
// window between them.
TEST(ManyTurnsPromise, TheWindowMovesWithTheBytesItHolds) {
  std::string mixed;
  for (std::size_t turn = 0; mixed.size() < 20000; turn = (turn * 5 + 3) % turn_shapes.size()) {
    mixed += turn_shapes[turn];
  }
  for (const RunnablePath& path : runnable_lane_paths()) {
    const auto still = turns_read(*path.lanes, mixed, false);
    EXPECT_GT(still.size(), 100U) << path.name;
    EXPECT_TRUE(turns_read(*path.lanes, mixed, true) == still) << path.name;
  }
}

// Reads through turns of each shape, and of all of them mixed, each read
// stopping where a turn is declined and the next going on after it: no
// byte is classified twice.
TEST(ManyTurnsPromise, NoReadClassifiesABytePassedBefore) {
  std::string mixed;
  for (std::size_t turn = 0; mixed.size() < 20000; turn = (turn * 5 + 3) % turn_shapes.size()) {
    mixed += turn_shapes[turn];
  }
  std::vector<std::string> inputs = {mixed};
  for (const std::string_view shape : turn_shapes) {
    std::string turns;
    while (turns.size() < 20000) {
      turns += shape;
    }
    inputs.push_back(turns);
  }
  for (const RunnablePath& path : runnable_lane_paths()) {
    for (const std::string& input : inputs) {
      EXPECT_LE(read_through(*path.lanes, input), input.size())
          << path.name << " classified bytes twice in turns of " << input.substr(0, 40);
    }
  }
}

std::vector<std::string> names_of(std::span<const RunnablePath> paths) {
  std::vector<std::string> names(paths.size());
  std::ranges::transform(paths, names.begin(),
                         [](const RunnablePath& path) { return std::string(path.name); });
  return names;
}

TEST(PathTable, EveryPathTheProcessorRunsIsRun) {
  const Extensions extensions = processor_extensions();
  std::vector<std::string> expected = paths_on_any_processor();
  if (extensions.sse4) {
    expected.emplace_back("sse4");
  }
  if (extensions.avx2) {
    expected.emplace_back("avx2");
  }
  EXPECT_EQ(names_of(runnable_paths()), expected);
  for (const RunnablePath& path : runnable_lane_paths()) {
    EXPECT_NE(path.lanes, nullptr) << path.name;
  }
}

// Each path reads by lanes of its own width, and each request settles on
// the path of its name; fastest on the widest that the processor runs.
TEST(PathTable, EachRequestSettlesOnThePathOfItsName) {
  const Extensions extensions = processor_extensions();
  const std::string_view widest = extensions.avx2 ? "avx2" : extensions.sse4 ? "sse4" : "none";
  EXPECT_EQ(lane_width(lanes::settled_path(lanes::fastest)), width_of(widest))
      << "fastest must read by the lanes of " << widest;
  EXPECT_EQ(lanes::settled_path(lanes::no_lanes), nullptr);
  EXPECT_EQ(lanes::settled_path("avx512"), nullptr);
  for (const RunnablePath& path : runnable_paths()) {
    EXPECT_EQ(lane_width(path.lanes), width_of(path.name)) << "the path " << path.name;
    EXPECT_EQ(lanes::settled_path(path.name), path.lanes) << "the path " << path.name;
  }
}

// The lanes of the path a counted dialogue reads by, and the calls of
// their take.
const LanePath* counted_path = nullptr;
std::size_t counted_takes = 0;

lanes::Taken counted_take(const char* held, std::size_t from, std::size_t buffered,
                          lanes::ItemWindow& window, const lanes::KnownWords& words,
                          const turns::RankedLimits& limits, lanes::Columns& turns, char stop) {
  ++counted_takes;
  return counted_path->take(held, from, buffered, window, words, limits, turns, stop);
}

TEST(PathTable, RainfindReadsByThePathItIsGiven) {
  std::string input;
  for (int turn = 0; turn < 1000; ++turn) {
    input += "asia 1534.7\n";
  }
  input += "$ 0\n";
  const std::string expected =
      rainfind_output(input, runnable_paths().front(), ReadPacing::as_the_path_pays, input.size());
  for (const RunnablePath& path : runnable_lane_paths()) {
    counted_path = path.lanes;
    counted_takes = 0;
    const LanePath counted = {path.lanes->turns_that_pay, counted_take, path.lanes->pick};
    EXPECT_EQ(
        rainfind_output(input, {path.name, &counted}, ReadPacing::as_the_path_pays, input.size()),
        expected)
        << path.name;
    EXPECT_GT(counted_takes, 0U) << "rainfind read by other lanes than " << path.name << "'s";
  }
}

// Where every other amount is no number, the lanes read after each turn
// the item reads take when read at every turn, and wait where they pace
// the reads as the path pays: the tests that read at every turn do put
// turns at every place of the lanes.
TEST(PathTable, ReadAtEveryTurnTheLanesReadAfterEachTurnDeclined) {
  constexpr std::size_t declined = 500;
  std::string input;
  for (std::size_t turn = 0; turn < declined; ++turn) {
    input += "asia 1534.7\nasia x 1\n";
  }
  // Room after the last turn, so that a read may look at it.
  input += std::string(shortest_input, ' ') + "$ 0\n";
  for (const RunnablePath& path : runnable_lane_paths()) {
    counted_path = path.lanes;
    const LanePath counted = {path.lanes->turns_that_pay, counted_take, path.lanes->pick};
    counted_takes = 0;
    rainfind_output(input, {path.name, &counted}, ReadPacing::every_turn, input.size());
    EXPECT_GE(counted_takes, declined) << path.name;
    counted_takes = 0;
    rainfind_output(input, {path.name, &counted}, ReadPacing::as_the_path_pays, input.size());
    EXPECT_LT(counted_takes, declined / 4) << path.name;
  }
}

}  // namespace
