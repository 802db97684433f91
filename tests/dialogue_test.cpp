// Each program's dialogue driven in-process: input text in, exact output
// bytes out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "popsum/popsum.h"
#include "rainfind/found_answers.h"
#include "rainfind/rainfind.h"
#include "rainsum/rainsum.h"
#include "support/expected_text.h"
#include "support/memory_streams.h"
#include "support/paths.h"

namespace {

using namespace test_support::expected;

// Feeds whole input texts to the three dialogues in memory and compares all the bytes they write,
// prompts included, along with the exit status. The tables of cases hold an input and its full
// output, and each case is run again for several read sizes and, for rainfind, for each path the
// processor can run. Separate tests call the rules directly on the country table, so a wrong total
// can be told from a wrong dialogue. The many-turn tests compare the lane paths with the item
// reads and with the rule itself. The last tests put special sources and sinks around a dialogue
// to watch when output leaves, how many writes it takes and what a failed read or write does.
struct DialogueCase {
  const char* name;
  // Kept as a std::string with its own length, since one case carries a NUL byte that a C string
  // would end at.
  std::string input;
  // Holds everything the dialogue writes, from the first prompt on, because the comparison is of
  // the whole output and not of a part found in it.
  std::string output;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages,
// where it would otherwise dump the bytes of the object.
void PrintTo(const DialogueCase& c, std::ostream* out) { *out << c.name; }

// Every case is run with the input arriving whole and byte by byte, so
// that no item depends on where a read happens to end.
void expect_dialogue_by(const console::Conversation& dialogue, const DialogueCase& c,
                        std::string_view path) {
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
    const test_support::Transcript run = test_support::run_in_memory(dialogue, c.input, chunk);
    EXPECT_EQ(run.output, c.output)
        << "input delivered " << chunk << " bytes per read, path " << path;
    EXPECT_EQ(run.exit_status, 0);
  }
}

void expect_dialogue(items::Dialogue dialogue, const DialogueCase& c) {
  expect_dialogue_by(items::ItemDialogue(dialogue), c, "none");
}

// rainfind's on every path of reads of many turns this processor runs.
void expect_rainfind(const DialogueCase& c) {
  for (const test_support::RunnablePath& path : test_support::runnable_paths()) {
    expect_dialogue_by(test_support::DialogueOnPath(rainfind::run_dialogue, path.lanes), c,
                       path.name);
  }
}

// GoogleTest makes this the last part of the test's name, so case names must be unique within a
// suite and use only letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<DialogueCase>& info) {
  return info.param.name;
}

// The number is passed already padded to eight characters, as in four spaces and "0.00", so the
// expected text pins the width as well as the two decimals.
const std::string pop_zero = population("    0.00");
const std::string pop_asia = population("  148.00");
const std::string rain_zero = rainfall("    0.00");

// ---- each program's rule on its own ---------------------------------------

TEST(Rules, FindTheCountriesWhoseRainfallReachesTheAmountInTableOrder) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    std::int32_t code;
    double amount;
    std::string found;
  } cases[] = {
      {0, 1534.7, country("Korea") + country("Japan")},
      {0, 1534.71, country("Japan")},
      {0, 1590.7, country("Japan")},
      {0, 1590.71, ""},
      {0, -infinity, country("Korea") + country("Japan")},
      {0, infinity, ""},
      {2, 1230.4, country("USA")},
      {3, -infinity, ""},
      {-1, 0.0, bad_value},
  };
  for (const auto& c : cases) {
    // An empty expected text requires an empty answer, so a list with nothing in it must not
    // produce a message either.
    EXPECT_EQ(rainfind::countries_found(table, c.code, c.amount).view(), c.found)
        << "code " << c.code << ", amount " << c.amount;
  }
}

// ---- popsum --------------------------------------------------------------

class Popsum : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Popsum, AnswersExactly) { expect_dialogue(popsum::run_dialogue, GetParam()); }

// A code of zero or more is answered and ends the dialogue, so "3\n4\n" leaves the 4 unanswered. A
// negative code gets a zero total and a new prompt, with the message before it only for -1. Items
// need no white space between them: "-1abc 0" gives -1, then the bad item abc, then 0. A bad item
// is dropped up to the next white space, so "+-5" costs one message while "- +" costs two. End of
// input after a prompt leaves that prompt as the last output.
INSTANTIATE_TEST_SUITE_P(
    Codes, Popsum,
    ::testing::Values(
        DialogueCase{"Asia", "0\n", code_prompt + pop_asia},
        DialogueCase{"Africa", "1", code_prompt + population("    6.70")},
        DialogueCase{"America", "2\n", code_prompt + population("  203.40")},
        DialogueCase{"ContinentWithoutCountryEnds", "3\n4\n", code_prompt + pop_zero},
        DialogueCase{"LargeCodeEnds", "5 0", code_prompt + pop_zero},
        DialogueCase{
            "MinusOneIsReportedAndAsksAgain", "-1\n2\n",
            code_prompt + no_such_continent + pop_zero + code_prompt + population("  203.40")},
        DialogueCase{"OtherNegativeAsksAgainSilently", "-7 1",
                     code_prompt + pop_zero + code_prompt + population("    6.70")},
        DialogueCase{"ThreeCodesOnOneLine", "-1 -1 0\n",
                     code_prompt + no_such_continent + pop_zero + code_prompt + no_such_continent +
                         pop_zero + code_prompt + pop_asia},
        DialogueCase{"WhiteSpaceAndPlusSign", " \t\r\n\v\f\n+0\n", code_prompt + pop_asia},
        DialogueCase{"CrLfLineEnds", "-1\r\n0\r\n",
                     code_prompt + no_such_continent + pop_zero + code_prompt + pop_asia},
        DialogueCase{"MinusZeroIsZero", "-0", code_prompt + pop_asia},
        DialogueCase{"LeadingZerosNeverOverflow", "0000000000000000000000000001",
                     code_prompt + population("    6.70")},
        // Saturation: wrapping would read 4294967296 as 0 and 4294967295 as -1.
        DialogueCase{"AboveRangeActsAsLargest", "4294967296", code_prompt + pop_zero},
        DialogueCase{"AboveRangeNeverWrapsToMinusOne", "4294967295", code_prompt + pop_zero},
        DialogueCase{"LargestCode", "2147483647", code_prompt + pop_zero},
        DialogueCase{"BelowRangeActsAsSmallest", "-4294967297 -99999999999999999999 0",
                     code_prompt + pop_zero + code_prompt + pop_zero + code_prompt + pop_asia},
        DialogueCase{"SmallestCode", "-2147483648 0",
                     code_prompt + pop_zero + code_prompt + pop_asia},
        DialogueCase{"LetterIsDiscardedAndAskedAgain", "abc 1",
                     code_prompt + bad_value + code_prompt + population("    6.70")},
        DialogueCase{"SignsWithoutDigitsAreOneBadItem", "+-5\n- +\n2",
                     code_prompt + bad_value + code_prompt + bad_value + code_prompt + bad_value +
                         code_prompt + population("  203.40")},
        DialogueCase{"KoreanBytesAreABadItem", "\xB0\xAA 0",
                     code_prompt + bad_value + code_prompt + pop_asia},
        DialogueCase{"GluedRestStaysInTheInput", "-1abc 0",
                     code_prompt + no_such_continent + pop_zero + code_prompt + bad_value +
                         code_prompt + pop_asia},
        DialogueCase{"NumberWithGluedLettersEnds", "12abc", code_prompt + pop_zero},
        DialogueCase{"EmptyInputEndsAfterThePrompt", "", code_prompt},
        DialogueCase{"WhiteSpaceOnlyEndsAfterThePrompt", "\n\n  \n", code_prompt},
        DialogueCase{"EndOfInputAfterANegativeCode", "-1\n",
                     code_prompt + no_such_continent + pop_zero + code_prompt},
        DialogueCase{"EndOfInputAfterABadItem", "x", code_prompt + bad_value + code_prompt}),
    case_name);

// ---- rainsum -------------------------------------------------------------

class Rainsum : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Rainsum, AnswersExactly) { expect_dialogue(rainsum::run_dialogue, GetParam()); }

// Only a word whose first byte is the dollar sign ends the dialogue, and it is still answered like
// an unknown name: "$asia asia" writes one message and one zero total, while "a$ $" goes on to a
// second word. The names europe and oseania are known but have no country, so they give a zero
// total without the message. The NUL case passes the length 7 explicitly, because the literal
// would otherwise be cut after "asia".
INSTANTIATE_TEST_SUITE_P(
    Words, Rainsum,
    ::testing::Values(
        DialogueCase{"ThreeWordsOnOneLine", "asia africa $\n",
                     name_prompt + rainfall(" 3125.40") + name_prompt + rainfall("  675.90") +
                         name_prompt + no_such_continent + rain_zero},
        DialogueCase{
            "America", "america\n$\n",
            name_prompt + rainfall(" 1230.40") + name_prompt + no_such_continent + rain_zero},
        DialogueCase{"CapitalLetterIsNoName", "Asia $",
                     name_prompt + no_such_continent + rain_zero + name_prompt + no_such_continent +
                         rain_zero},
        DialogueCase{"ContinentWithoutCountryHasNoMessage", "europe oseania $",
                     name_prompt + rain_zero + name_prompt + rain_zero + name_prompt +
                         no_such_continent + rain_zero},
        DialogueCase{"DollarThenNameEnds", "$asia asia",
                     name_prompt + no_such_continent + rain_zero},
        DialogueCase{"DollarInsideDoesNotEnd", "a$ $",
                     name_prompt + no_such_continent + rain_zero + name_prompt + no_such_continent +
                         rain_zero},
        DialogueCase{"NulByteMakesNoName", std::string("asia\0 $", 7),
                     name_prompt + no_such_continent + rain_zero + name_prompt + no_such_continent +
                         rain_zero},
        DialogueCase{"LongWordIsConsumedWhole", "asia" + std::string(100000, 'a') + " asia $",
                     name_prompt + no_such_continent + rain_zero + name_prompt +
                         rainfall(" 3125.40") + name_prompt + no_such_continent + rain_zero},
        DialogueCase{"KoreanWordIsNoName", "\xBE\xC6\xBD\xC3\xBE\xC6\r\n$\r\n",
                     name_prompt + no_such_continent + rain_zero + name_prompt + no_such_continent +
                         rain_zero},
        DialogueCase{"EmptyInputEndsAfterThePrompt", "", name_prompt},
        DialogueCase{"EndOfInputWithoutEndMark", "asia",
                     name_prompt + rainfall(" 3125.40") + name_prompt}),
    case_name);

// ---- rainfind ------------------------------------------------------------

class Rainfind : public ::testing::TestWithParam<DialogueCase> {};

// Goes through expect_rainfind, so each exact answer below is required of the lane paths as well
// as of the item reads.
TEST_P(Rainfind, AnswersExactly) { expect_rainfind(GetParam()); }

// The amount prompt follows any word, even the end mark, so a complete turn always begins with
// these two texts.
const std::string both_prompts = name_prompt + amount_prompt;
// The zero is a valid amount; the bad value text is the answer to the word "$", which names no
// continent. Defined after both_prompts, since strings at namespace scope are built in the order
// they stand in the file.
const std::string last_turn = both_prompts + bad_value;  // "$ 0"
const std::string korea = country("Korea");
const std::string japan = country("Japan");

// The bad value text has two roles. After an unreadable amount it is followed by the amount prompt
// alone and the word is kept: "asia x 1590 $ 0" reports x, asks again and then lists Japan, as
// 1590.7 reaches 1590 and 1534.7 does not. After a readable amount it is the answer to an unknown
// word. An amount takes the longest prefix that is a number, and the rest becomes the next word:
// "asia 1e 0" answers for 1, then reads the word e with the amount 0.
INSTANTIATE_TEST_SUITE_P(
    Turns, Rainfind,
    ::testing::Values(
        DialogueCase{"EqualAmountLists", "asia 1534.7 $ 0\n",
                     both_prompts + korea + japan + last_turn},
        DialogueCase{"AboveKoreaListsJapan", "asia 1534.71 $ 0", both_prompts + japan + last_turn},
        DialogueCase{"EqualToJapan", "asia 1590.7 $ 0", both_prompts + japan + last_turn},
        DialogueCase{"AboveAllListsNothing", "asia 1590.71 $ 0", both_prompts + last_turn},
        DialogueCase{"Africa", "africa 675.9 africa 676 $ 0",
                     both_prompts + country("Naizria") + both_prompts + last_turn},
        DialogueCase{"NegativeAmount", "america -5 $ 0", both_prompts + country("USA") + last_turn},
        DialogueCase{"ContinentWithoutCountry", "europe -1e300 oseania 0 $ 0",
                     both_prompts + both_prompts + last_turn},
        DialogueCase{"CapitalLetterIsNoName", "Asia 0 $ 0", both_prompts + bad_value + last_turn},
        DialogueCase{"HugeAmountsAreInfinities", "america 1e999 america -1e999 $ 0",
                     both_prompts + both_prompts + country("USA") + last_turn},
        DialogueCase{"ExponentIsExact", "asia 1.5347e3 asia 15347E-1 $ 0",
                     both_prompts + korea + japan + both_prompts + korea + japan + last_turn},
        DialogueCase{"LoneDollarStillAsksForTheAmount", "$ 5", last_turn},
        DialogueCase{"LoneDollarWithoutAmountEnds", "$", both_prompts},
        DialogueCase{"BadAmountIsAskedAgainKeepingTheWord", "asia x 1590 $ 0",
                     both_prompts + bad_value + amount_prompt + japan + last_turn},
        DialogueCase{"NoInfinityOrNanForms", "africa inf -nan . +. -.e5 e5 1 $ 0",
                     both_prompts + bad_value + amount_prompt + bad_value + amount_prompt +
                         bad_value + amount_prompt + bad_value + amount_prompt + bad_value +
                         amount_prompt + bad_value + amount_prompt + country("Naizria") +
                         last_turn},
        DialogueCase{"LetterAfterExponentStaysInTheInput", "asia 1e 0 $ 0",
                     both_prompts + korea + japan + both_prompts + bad_value + last_turn},
        DialogueCase{"SignAfterExponentStaysInTheInput", "asia 1600e+ 0 $ 0",
                     both_prompts + both_prompts + bad_value + last_turn},
        DialogueCase{"NoHexadecimal", "asia 0x5 7 $ 0",
                     both_prompts + korea + japan + both_prompts + bad_value + last_turn},
        DialogueCase{"FractionForms", "asia .16e4 asia 1534. $ 0",
                     both_prompts + both_prompts + korea + japan + last_turn},
        DialogueCase{"ItemsOnSeveralLines", "asia\r\n\r\n1500\r\n$\r\n0\r\n",
                     both_prompts + korea + japan + last_turn},
        DialogueCase{"EmptyInputEndsAfterThePrompt", "", name_prompt},
        DialogueCase{"EndOfInputAfterTheWord", "asia ", both_prompts},
        DialogueCase{"EndOfInputAfterABadAmount", "asia -",
                     both_prompts + bad_value + amount_prompt}),
    case_name);

// Many turns of every form, for the reads of many turns: each path must answer
// them as the item reads do, wherever the reads of the input end and
// whichever turns send it back to the item reads.
std::string mixed_turns(std::size_t turns) {
  // Beside the real names stand near misses: a byte short, a byte long, a capital, and "asi" with
  // a NUL, which is as long as "asia" and needs its explicit length to keep that last byte.
  const std::vector<std::string> words = {"asia",     "africa",
                                          "america",  "europe",
                                          "oseania",  "Asia",
                                          "asi",      "asian",
                                          "oseania1", "americA",
                                          "x",        std::string("asi\0", 4),
                                          "\xB0\xAD", std::string(40, 'w')};
  // Several entries spell the same value, as 1534.7, 15347E-1 and 153470000000000e-11 do, and must
  // be answered alike. Others put the stream out of step: "1534.7x" leaves x as the next word, so
  // the following word is refused as an amount and the amount after it answers for x.
  const std::vector<std::string> amounts = {"1534.7",
                                            "1534.71",
                                            "1590.7",
                                            "0",
                                            "-5",
                                            "675.9",
                                            "676",
                                            "1230.4",
                                            "1e3",
                                            "2.5e2",
                                            "-1e999",
                                            "1e999",
                                            ".5",
                                            "+1600",
                                            "-0",
                                            "1534.70000000000",
                                            "1534.69999999999",
                                            "153470000000000e-11",
                                            "15347E-1",
                                            "6759e-1",
                                            "1590.700",
                                            "1e22",
                                            "1e23",
                                            "1e-23",
                                            "9e-999",
                                            "1.5e+3",
                                            "1e0005",
                                            "1e00005",
                                            "0000000000001534.7",
                                            "12345678901234567",
                                            "1534.7x",
                                            "abc",
                                            "1e",
                                            "+.",
                                            "-.5",
                                            "5.",
                                            "1.2.3",
                                            "-1230.4",
                                            "00675.90"};
  // The lengths differ, with two of the five being two bytes long, so items do not keep a fixed
  // distance from one another.
  const std::vector<std::string> separators = {" ", "\n", "\r\n", "\t", "  "};
  // The generator is local and seeded anew in each call, so the same number of turns gives the
  // same text again and a failure can be repeated.
  std::minstd_rand random(2026);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same turns every run
  // Returns a reference into the list, so nothing is copied; the list must not be empty, since its
  // size is the divisor.
  const auto pick = [&random](const std::vector<std::string>& from) -> const std::string& {
    return from[random() % from.size()];
  };
  // And a third of the amounts made of number bytes at random.
  const auto random_amount = [&random] {
    // Ten of the fifteen characters are digits, so many results begin with a number, while others,
    // such as "+e", are no amount at all and send the dialogue back to its amount prompt.
    static constexpr std::string_view alphabet = "0123456789.+-eE";
    // Gives a length of 1 to 12, never 0: an empty amount would make the next turn's word stand in
    // the amount's place.
    std::string amount(1 + random() % 12, ' ');
    std::generate(amount.begin(), amount.end(),
                  [&random] { return alphabet[random() % alphabet.size()]; });
    return amount;
  };
  std::string input;
  for (std::size_t turn = 0; turn < turns; ++turn) {
    // No word, amount or separator contains a dollar sign, so nothing can end the dialogue before
    // the closing turn however far the pairing of words and amounts has slipped.
    input += pick(words) + pick(separators) +
             (random() % 3 == 0 ? random_amount() : pick(amounts)) + pick(separators);
  }
  // If the stream is out of step here, the dollar sign is refused as an amount and the 0 completes
  // the waiting turn; the dialogue then stops at the end of the input instead.
  return input + "$ 0\n";
}

TEST(ManyTurnPaths, AnswerManyTurnsOfEveryFormAsTheItemReadsDo) {
  const std::string input = mixed_turns(3000);
  const std::string expected =
      test_support::run_in_memory(test_support::DialogueOnPath(rainfind::run_dialogue, nullptr),
                                  input, 1 << 20)
          .output;
  for (const test_support::RunnablePath& path : test_support::runnable_paths()) {
    for (const std::size_t chunk : {std::size_t{97}, std::size_t{4096}, std::size_t{1} << 20}) {
      const test_support::Transcript run = test_support::run_in_memory(
          test_support::DialogueOnPath(rainfind::run_dialogue, path.lanes), input, chunk);
      EXPECT_EQ(run.output, expected) << "path " << path.name << ", " << chunk << " bytes per read";
      EXPECT_EQ(run.exit_status, 0);
    }
  }
}

// Each lane path's pick over the limits made for `table` against the rule
// itself: at each row's limit and the integers beside it, at every exponent
// that has limits and a few beyond them, of both signs, for every continent
// code, in reads that end inside a group of lanes.
void expect_picks_as_the_rule(const countrydata::CountryTable& table) {
  const rainfind::FoundAnswers answers(table, rainfind::countries_found);
  const turns::RankedLimits limits = answers.ranked_limits();
  const std::int32_t exponents = limits.highest_exponent - limits.lowest_exponent + 1;
  struct Turn {
    std::int64_t place;
    items::DecimalAmount amount;
  };
  std::vector<Turn> turns;
  for (std::int64_t place = 0; place < std::int64_t{countrydata::CODE_COUNT}; ++place) {
    for (std::int32_t exponent = limits.lowest_exponent - 3;
         exponent <= limits.highest_exponent + 3; ++exponent) {
      const std::int32_t row =
          std::clamp(exponent, limits.lowest_exponent, limits.highest_exponent) -
          limits.lowest_exponent;
      for (const std::int64_t limit : limits.rows[place * exponents + row]) {
        if (limit == std::numeric_limits<std::int64_t>::min()) {
          continue;
        }
        for (const std::int64_t digits : {std::int64_t{0}, limit - 1, limit, limit + 1}) {
          // An amount has at most most_digits digits.
          if (digits < 0 ||
              digits >= static_cast<std::int64_t>(items::powers_of_ten[items::most_digits])) {
            continue;
          }
          turns.push_back({place, {digits, exponent, false}});
          turns.push_back({place, {digits, exponent, true}});
        }
      }
    }
  }
  constexpr std::size_t read = turns::Columns::most - 3;
  for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
    for (std::size_t first = 0; first < turns.size(); first += read) {
      const std::size_t count = std::min(read, turns.size() - first);
      turns::Columns columns{};
      for (std::size_t turn = 0; turn < count; ++turn) {
        columns.words[turn] = turns[first + turn].place;
        columns.set_amount(turn, turns[first + turn].amount);
      }
      std::array<std::size_t, turns::Columns::most> picks{};
      path.lanes->pick(columns, count, limits, picks.data());
      for (std::size_t turn = 0; turn < count; ++turn) {
        const Turn& t = turns[first + turn];
        const auto code = static_cast<std::int32_t>(t.place) + rainfind::NO_CONTINENT;
        ASSERT_EQ(answers.answer_at(picks[turn]).alone.view(),
                  rainfind::countries_found(table, code, t.amount.value()).view())
            << "lanes " << path.name << ", code " << code << ", digits " << t.amount.digits
            << ", exponent " << t.amount.exponent << ", negative " << t.amount.negative;
      }
    }
  }
}

TEST(ManyTurnPaths, PickAsTheRuleDoesAtEveryLimit) {
  expect_picks_as_the_rule(countrydata::build_country_table());
  // Rainfalls at both ends of what the rows of limits rely on, 1 and just
  // under 10 to the highest limit exponent: the built-in ones, all above
  // 600, make the lowest rows alike, so that a row too few there answers
  // them the same.
  countrydata::CountryTable edges = countrydata::build_country_table();
  // Only the rainfalls change, so each row keeps its country and continent, and the rule and the
  // limits are both worked out from the changed table.
  edges[0].rainfall = 1.0;
  // The next double above 1, about 1.0000000000000002, puts two rainfalls as close together as
  // doubles allow.
  edges[1].rainfall = std::nextafter(1.0, 2.0);
  // The largest double below 10000, about 9999.999999999998; the 9999.9 after it is an ordinary
  // short decimal near the same end.
  edges[2].rainfall = std::nextafter(10'000.0, 0.0);
  edges[3].rainfall = 9'999.9;
  expect_picks_as_the_rule(edges);
}

// ---- the binding of a dialogue to its streams ----------------------------

// Records, at every read, how much output had reached the sink.
class WatchedSource final : public console::ByteSource {
 public:
  WatchedSource(std::string_view input, const test_support::StringSink& sink)
      : source_(input, 1), sink_(sink) {}
  console::ReadResult read_some(std::span<char> into) override {
    output_at_read.push_back(sink_.text().size());
    return source_.read_some(into);
  }
  std::vector<std::size_t> output_at_read;

 private:
  test_support::StringSource source_;
  const test_support::StringSink& sink_;
};

TEST(DialogueStreams, EveryPromptIsOutBeforeTheReadThatWaitsForItsAnswer) {
  test_support::StringSink sink;
  WatchedSource source("-1\n2\n", sink);
  ASSERT_EQ(console::run_conversation(items::ItemDialogue(popsum::run_dialogue), source, sink), 0);
  const std::size_t first_prompt = code_prompt.size();
  const std::size_t second_prompt =
      first_prompt + no_such_continent.size() + pop_zero.size() + code_prompt.size();
  // Reads deliver one byte each: "-", "1" and the "\n" that ends the number
  // after the first prompt, "2" and its "\n" after the second.
  const std::vector<std::size_t> expected = {first_prompt, first_prompt, first_prompt,
                                             second_prompt, second_prompt};
  EXPECT_EQ(source.output_at_read, expected);
}

TEST(DialogueStreams, LargeInputIsAnsweredInFewLargeWrites) {
  std::string input;
  for (int turn = 0; turn < 100000; ++turn) {
    input += "asia\n";
  }
  test_support::StringSource source(input, 1 << 16);
  test_support::StringSink sink;
  ASSERT_EQ(console::run_conversation(items::ItemDialogue(rainsum::run_dialogue), source, sink), 0);
  const std::size_t full_buffers = sink.text().size() / console::TextWriter::capacity;
  EXPECT_LE(sink.writes(), source.reads() + full_buffers + 1);
}

TEST(DialogueStreams, FailedWriteEndsTheDialogueWithStatusOne) {
  const std::string endless(1 << 20, '\n');
  for (const std::size_t room : {std::size_t{0}, std::size_t{30}}) {
    test_support::StringSource source("-1 -1 -1 -1 " + endless + "0", 1);
    test_support::StringSink sink(room);
    EXPECT_EQ(console::run_conversation(items::ItemDialogue(popsum::run_dialogue), source, sink),
              1);
    // One byte per read: the first read after the failure is the last.
    EXPECT_LE(source.reads(), 4u) << "the dialogue went on after its output failed";
  }
}

// Hands out its text and then reports an error on every further read, where an ordinary source
// would report the end of input.
class FailingSource final : public console::ByteSource {
 public:
  // Keeps a view and not a copy, so the characters passed in must outlive the source.
  explicit FailingSource(std::string_view before) : before_(before) {}
  console::ReadResult read_some(std::span<char> into) override {
    if (before_.empty()) {
      return {console::ReadResult::Status::error, 0};
    }
    // Copies no more than the caller has room for; the rest stays in the view for the next read,
    // and the error comes only after the last byte.
    const std::size_t count = before_.copy(into.data(), into.size());
    before_.remove_prefix(count);
    return {console::ReadResult::Status::data, count};
  }

 private:
  std::string_view before_;
};

// rainfind as the program runs it by default.
void rainfind_as_built(items::ItemReader& in, console::TextWriter& out) {
  rainfind::run_dialogue(in, out, turns::settled_path(turns::fastest));
}

TEST(DialogueStreams, ReadErrorEndsTheDialogueWithStatusOne) {
  // The error cuts the last item short, so nothing is answered for it.
  const struct {
    items::Dialogue dialogue;
    std::string_view input;
    std::string output;
  } cases[] = {
      {popsum::run_dialogue, "-1 1", code_prompt + no_such_continent + pop_zero + code_prompt},
      {rainsum::run_dialogue, "asia", name_prompt},
      {rainfind_as_built, "asia 15", both_prompts},
  };
  for (const auto& c : cases) {
    FailingSource source(c.input);
    test_support::StringSink sink;
    EXPECT_EQ(console::run_conversation(items::ItemDialogue(c.dialogue), source, sink), 1);
    EXPECT_EQ(sink.text(), c.output);
  }
}

}  // namespace
