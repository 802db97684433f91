// The item reader on its own: what each read takes and what it leaves.

#include "items/item_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "support/memory_streams.h"

namespace {

using items::ItemRead;

// A reader over a string, delivered `chunk` bytes per read.
struct Reading {
  explicit Reading(std::string_view input, std::size_t chunk)
      : source(input, chunk), writer(sink), reader(source, writer) {}
  test_support::StringSource source;
  test_support::StringSink sink;
  console::TextWriter writer;
  items::ItemReader reader;

  // The next word, or "<end>" when none is left.
  std::string rest() {
    items::Word word;
    return reader.read_word(word) == ItemRead::stored
               ? std::string(word.as_name<items::Word::kept_bytes - 1>())
               : "<end>";
  }
};

// Words to put around an item. The first read fills the buffer; the words
// after are together long enough that the item is then read where it
// stands in the buffer, and each is short enough to be kept whole.
const std::string lead_word = "lead";
const std::string next_word(30, 'z');
const std::string two_next_words = next_word + " " + next_word;

// The input `item` alone, or between the words around it, with the first
// of them read.
struct ItemInput {
  ItemInput(const std::string& item, bool surrounded, std::size_t chunk)
      : reading(surrounded ? lead_word + " " + item + "\n" + two_next_words : item, chunk),
        after_item(surrounded ? next_word : "<end>") {
    if (surrounded) {
      EXPECT_EQ(reading.rest(), lead_word);
    }
  }
  Reading reading;
  std::string after_item;  // what a word read after the item gives
};

struct AmountCase {
  std::string text;  // the item
  std::string rest;  // what the number leaves of it
};

void PrintTo(const AmountCase& c, std::ostream* out) {
  *out << c.text.substr(0, 24) << (c.text.size() > 24 ? "..." : "");
}

class Amount : public ::testing::TestWithParam<AmountCase> {};

// The nearest double as the C library's strtod gives it for the part of the
// item that is the number.
// Each case is read at the very end of the input, in pieces, and with more
// input behind it in the buffer, where the reader takes it in one go.
TEST_P(Amount, IsTheNearestDoubleOfTheLongestNumberPrefix) {
  const AmountCase& c = GetParam();
  const std::string number = c.text.substr(0, c.text.size() - c.rest.size());
  const double expected = std::strtod(number.c_str(), nullptr);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
    for (const bool surrounded : {false, true}) {
      ItemInput input(c.text, surrounded, chunk);
      double amount = 0.0;
      ASSERT_EQ(input.reading.reader.read_amount(amount), ItemRead::stored) << c.text;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(amount), std::bit_cast<std::uint64_t>(expected))
          << number << " read as " << amount << ", expected " << expected;
      EXPECT_EQ(input.reading.rest(), c.rest.empty() ? input.after_item : c.rest);
    }
  }
}

const std::string thousand_zeros(1000, '0');

INSTANTIATE_TEST_SUITE_P(
    Numbers, Amount,
    ::testing::Values(
        AmountCase{"0", ""}, AmountCase{"-0", ""}, AmountCase{"+12", ""}, AmountCase{"1534.7", ""},
        AmountCase{"0.1", ""}, AmountCase{".5", ""}, AmountCase{"5.", ""}, AmountCase{"-.5e-1", ""},
        AmountCase{"1E2", ""}, AmountCase{"00012.50e0001", ""}, AmountCase{"1e", "e"},
        AmountCase{"1e+", "e+"}, AmountCase{"1E-x", "E-x"}, AmountCase{"2e+5x", "x"},
        AmountCase{"0x5", "x5"}, AmountCase{"1.2.3", ".3"}, AmountCase{"7$", "$"},
        AmountCase{"1e5e5", "e5"}, AmountCase{"5,5", ",5"}, AmountCase{"1.2345678", ""},
        AmountCase{"1234567.1234567", ""}, AmountCase{"12345678.5", ""},
        AmountCase{"1.23456789", ""}, AmountCase{"1e0000007", ""}, AmountCase{"1e00000007", ""},
        AmountCase{"1.234567e+000001", ""}, AmountCase{"-123456.7e-00001", ""},
        AmountCase{"1e-22", ""}, AmountCase{"3e23", ""}, AmountCase{"123e-25", ""},
        AmountCase{"-5.e-3x", "x"}, AmountCase{"123456789012345678901234567890", ""},
        AmountCase{"0.30000000000000004441", ""}, AmountCase{"1.7976931348623157e308", ""},
        AmountCase{"1.7976931348623159e308", ""}, AmountCase{"1e309", ""}, AmountCase{"-1e400", ""},
        AmountCase{"1e999999999999999999999999", ""}, AmountCase{"4.9406564584124654e-324", ""},
        AmountCase{"2.4703282292062328e-324", ""}, AmountCase{"2.4703282292062327e-324", ""},
        AmountCase{"1e-400", ""}, AmountCase{"-1e-99999999999999999999", ""},
        AmountCase{"0e999999999999", ""},
        // Next to the exponents beyond which every amount of up to 15 digits
        // is infinite or zero, and past them; a long number that overflows
        // with a negative exponent, and one that underflows with a positive.
        AmountCase{"1e308", ""}, AmountCase{"9.99999999999999e308", ""},
        AmountCase{"999999999999999e-338", ""}, AmountCase{"999999999999999e-339", ""},
        AmountCase{"1" + thousand_zeros + "e-600", ""},
        AmountCase{"0." + thousand_zeros + "1e600", ""},
        // A tie goes to the even neighbour, unless a non-zero digit stands far
        // behind it.
        AmountCase{"9007199254740993", ""}, AmountCase{"9007199254740993." + thousand_zeros, ""},
        AmountCase{"9007199254740993." + thousand_zeros + "1", ""},
        AmountCase{"0." + thousand_zeros + "1e1010", ""},
        AmountCase{"1" + thousand_zeros + "e-1000", ""},
        // Bytes below '!' or above 127 end a number as white space does: a
        // control byte, or the first byte of a Korean letter; not 127.
        AmountCase{"12\x01", "\x01"}, AmountCase{"-2.5e2\xb0\xa1", "\xb0\xa1"},
        AmountCase{"1.5\x7f", "\x7f"}, AmountCase{"1e\x1b", "e\x1b"}));

struct CodeCase {
  std::string text;   // the item
  std::int32_t code;  // its value, when it is a number
  std::string rest;   // what the number leaves of it; the whole item when none
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.text; }

class Code : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Code, SaturatesAtThirtyTwoBitsAndLeavesWhatFollowsTheDigits) {
  const CodeCase& c = GetParam();
  const bool is_number = c.rest != c.text;
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 16}) {
    for (const bool surrounded : {false, true}) {
      ItemInput input(c.text, surrounded, chunk);
      std::int32_t code = 12345;
      ASSERT_EQ(input.reading.reader.read_code(code),
                is_number ? ItemRead::stored : ItemRead::malformed)
          << c.text;
      if (is_number) {
        EXPECT_EQ(code, c.code) << c.text;
      }
      EXPECT_EQ(input.reading.rest(), is_number && !c.rest.empty() ? c.rest : input.after_item);
    }
  }
}

constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Numbers, Code,
    ::testing::Values(CodeCase{"0", 0, ""}, CodeCase{"-0", 0, ""}, CodeCase{"+7", 7, ""},
                      CodeCase{"-1", -1, ""}, CodeCase{"1234567", 1234567, ""},
                      CodeCase{"12345678", 12345678, ""}, CodeCase{"-123456789", -123456789, ""},
                      CodeCase{"2147483647", largest, ""}, CodeCase{"2147483648", largest, ""},
                      CodeCase{"-2147483648", smallest, ""}, CodeCase{"-2147483649", smallest, ""},
                      CodeCase{"4294967295", largest, ""}, CodeCase{"000000000000001", 1, ""},
                      CodeCase{"0000000000000001", 1, ""}, CodeCase{"00000000000000001", 1, ""},
                      CodeCase{"-9999999999999999", smallest, ""},
                      CodeCase{"99999999999999999999", largest, ""}, CodeCase{"12abc", 12, "abc"},
                      CodeCase{"-7-7", -7, "-7"}, CodeCase{"5.5", 5, ".5"},
                      CodeCase{"1\xB0\xAA", 1, "\xB0\xAA"}, CodeCase{"abc", 0, "abc"},
                      CodeCase{"+-5", 0, "+-5"}, CodeCase{"-", 0, "-"},
                      CodeCase{"\xB0\xAA", 0, "\xB0\xAA"}));

TEST(Amount, TieDecidedAfterTheThousandthDigitRoundsUp) {
  // Worked out by hand: 2^53 + 1 lies halfway between 2^53 and 2^53 + 2.
  for (const auto& [text, value] :
       {std::pair{std::string("9007199254740993"), 9007199254740992.0},
        std::pair{"9007199254740993." + thousand_zeros + "1", 9007199254740994.0}}) {
    Reading reading(text, 7);
    double amount = 0.0;
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
    EXPECT_EQ(amount, value);
  }
}

TEST(Amount, OverflowAndUnderflowKeepTheSign) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1e400", std::numeric_limits<double>::infinity()},
               {"-1e400", -std::numeric_limits<double>::infinity()},
               {"1e-400", 0.0},
               {"-1e-400", -0.0}};
  for (const auto& c : cases) {
    Reading reading(c.text, 64);
    double amount = 1.0;
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
    EXPECT_EQ(amount, c.value) << c.text;
    EXPECT_EQ(std::signbit(amount), std::signbit(c.value)) << c.text;
  }
}

TEST(Amount, ItemThatIsNoNumberIsDiscardedWhole) {
  for (const char* text : {"inf", "-infinity", "nan", "NAN(1)", "+", "-", ".", "+.", "-.e5", "e5",
                           "x1", "+-1", "\xB0\xAA", "$"}) {
    Reading reading(std::string(text) + " next", 1);
    double amount = 0.0;
    EXPECT_EQ(reading.reader.read_amount(amount), ItemRead::malformed) << text;
    EXPECT_EQ(reading.rest(), "next") << text;
  }
}

TEST(Word, KeepsItsFirstBytesWhateverItsLength) {
  const std::string long_word = "asia" + std::string(100000, 'x');
  Reading reading("  " + long_word + "\tafrica", 4096);
  items::Word word;
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::stored);
  EXPECT_EQ(word.as_name<items::Word::kept_bytes - 1>(),
            long_word.substr(0, items::Word::kept_bytes));
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::stored);
  EXPECT_EQ(word.as_name<items::Word::kept_bytes - 1>(), "africa");
  EXPECT_EQ(reading.reader.read_word(word), ItemRead::end);
  EXPECT_FALSE(reading.reader.failed());
}

TEST(Word, EndsAtTheFirstWhiteSpaceWhateverItsLength) {
  for (std::size_t length = 1; length <= 12; ++length) {
    for (const char white : {' ', '\t', '\n', '\v', '\f', '\r'}) {
      std::string word(length, static_cast<char>('a' + length));
      // Control bytes are below every white-space byte but belong to the word.
      word[length / 2] = length % 3 == 0 ? '\0' : length % 3 == 1 ? '\x1F' : 'x';
      ItemInput input(word + white, true, 1 << 16);
      EXPECT_EQ(input.reading.rest(), word) << length;
      EXPECT_EQ(input.reading.rest(), next_word) << length;
    }
  }
}

TEST(Word, TakesEveryByteButWhiteSpace) {
  const std::string bytes("a\0\x7F\x80\xFF$", 6);
  Reading reading(bytes + "\x0B" + "b", 1);
  items::Word word;
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::stored);
  EXPECT_EQ(word.as_name<items::Word::kept_bytes - 1>(), bytes);
  EXPECT_EQ(reading.rest(), "b");
}

}  // namespace
