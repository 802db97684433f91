// The item reader on its own: what each read takes and what it leaves.

#include "console/item_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "console/memory_streams.h"

namespace {

using console::ItemRead;

// A reader over a string, delivered `chunk` bytes per read.
struct Reading {
  explicit Reading(std::string_view input, std::size_t chunk)
      : source(input, chunk), writer(sink), reader(source, writer) {}
  console::StringSource source;
  console::StringSink sink;
  console::TextWriter writer;
  console::ItemReader reader;

  // The next word, or "<end>" when none is left.
  std::string rest() {
    console::Word word;
    return reader.read_word(word) == ItemRead::item ? std::string(word.text()) : "<end>";
  }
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
TEST_P(Amount, IsTheNearestDoubleOfTheLongestNumberPrefix) {
  const AmountCase& c = GetParam();
  const std::string number = c.text.substr(0, c.text.size() - c.rest.size());
  const double expected = std::strtod(number.c_str(), nullptr);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 16}) {
    Reading reading(c.text, chunk);
    double amount = 0.0;
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::item) << c.text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(amount), std::bit_cast<std::uint64_t>(expected))
        << number << " read as " << amount << ", expected " << expected;
    EXPECT_EQ(reading.rest(), c.rest.empty() ? "<end>" : c.rest);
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
        AmountCase{"1e5e5", "e5"}, AmountCase{"123456789012345678901234567890", ""},
        AmountCase{"0.30000000000000004441", ""}, AmountCase{"1.7976931348623157e308", ""},
        AmountCase{"1.7976931348623159e308", ""}, AmountCase{"1e309", ""}, AmountCase{"-1e400", ""},
        AmountCase{"1e999999999999999999999999", ""}, AmountCase{"4.9406564584124654e-324", ""},
        AmountCase{"2.4703282292062328e-324", ""}, AmountCase{"2.4703282292062327e-324", ""},
        AmountCase{"1e-400", ""}, AmountCase{"-1e-99999999999999999999", ""},
        AmountCase{"0e999999999999", ""},
        // A tie goes to the even neighbour, unless a non-zero digit stands far
        // behind it.
        AmountCase{"9007199254740993", ""}, AmountCase{"9007199254740993." + thousand_zeros, ""},
        AmountCase{"9007199254740993." + thousand_zeros + "1", ""},
        AmountCase{"0." + thousand_zeros + "1e1010", ""},
        AmountCase{"1" + thousand_zeros + "e-1000", ""}));

TEST(Amount, TieDecidedAfterTheThousandthDigitRoundsUp) {
  // Worked out by hand: 2^53 + 1 lies halfway between 2^53 and 2^53 + 2.
  for (const auto& [text, value] :
       {std::pair{std::string("9007199254740993"), 9007199254740992.0},
        std::pair{"9007199254740993." + thousand_zeros + "1", 9007199254740994.0}}) {
    Reading reading(text, 7);
    double amount = 0.0;
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::item);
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
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::item);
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

TEST(Word, KeepsItsFirstBytesAndItsFullLength) {
  const std::string long_word = "asia" + std::string(100000, 'x');
  Reading reading("  " + long_word + "\tafrica", 4096);
  console::Word word;
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::item);
  EXPECT_EQ(word.length(), long_word.size());
  EXPECT_EQ(word.text(), long_word.substr(0, console::Word::kept_bytes));
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::item);
  EXPECT_EQ(word.text(), "africa");
  EXPECT_EQ(reading.reader.read_word(word), ItemRead::end);
  EXPECT_FALSE(reading.reader.failed());
}

TEST(Word, TakesEveryByteButWhiteSpace) {
  const std::string bytes("a\0\x7F\x80\xFF$", 6);
  Reading reading(bytes + "\x0B" + "b", 1);
  console::Word word;
  ASSERT_EQ(reading.reader.read_word(word), ItemRead::item);
  EXPECT_EQ(word.text(), bytes);
  EXPECT_EQ(reading.rest(), "b");
}

}  // namespace
