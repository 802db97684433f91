// Reads of many turns at once: each lane type's steps against the bytes,
// every limit of the scan and the lanes at its boundary, on every path and
// next to the end of the bytes a read may look at, and the reads through
// a reader's buffered bytes.

#include "support/paths.h"
#include "turns/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/amount_scan.h"
#include "items/byte_masks.h"
#include "items/decimal_amount.h"
#include "items/item_reader.h"
#include "items/long_amount.h"
#include "support/memory_streams.h"
#include "support/plain_items.h"

namespace {

namespace lanes = turns;
using items::DecimalAmount;
using items::ItemRead;
using test_support::same_parts;

// What read_amount gives for `item` followed by white space, and whether it
// took the item whole.
struct GeneralRead {
  double amount = 0.0;
  bool whole = false;
};

GeneralRead read_as_item(const std::string& item) {
  test_support::StringSource source(item + " next");
  test_support::StringSink sink;
  console::TextWriter writer(sink);
  items::ItemReader reader(source, writer);
  GeneralRead read;
  items::Word word;
  read.whole = reader.read_amount(read.amount) == ItemRead::stored &&
               reader.read_word(word) == ItemRead::stored &&
               word.as_name<items::Word::kept_bytes - 1>() == "next";
  return read;
}

constexpr std::array<std::string_view, 1> one_name = {"w"};
constexpr turns::KnownWords known_w(one_name);

// The parts a read of many turns takes `item` as, by limits that leave
// no amount in doubt: the scan's, or else the long amount's, cut to the
// digits the limits compare.
bool parts_taken(const std::string& item, DecimalAmount& parts) {
  std::string padded = item + std::string(items::scan_reach, ' ');
  if (items::scan_amount(padded.data(), item.size(), parts)) {
    return true;
  }
  items::LongAmount long_parts{};
  if (!items::scan_long_amount(padded.data(), item.size(), long_parts)) {
    return false;
  }
  long_parts.cut_to_decimal(parts);
  return true;
}

// Four turns of `item` in a row, which the vector paths read side by side,
// in bytes of exactly the length a read needs, so that the last turn ends
// where the bytes a read may look at end: each path takes all four, each
// with the parts that parts_taken gives, or none. A read past the bytes
// shows in the sanitizer builds.
void expect_lanes_take_as_the_scan(const std::string& item) {
  DecimalAmount parts{};
  const bool scanned = parts_taken(item, parts);
  std::string turns;
  for (int turn = 0; turn < 4; ++turn) {
    turns.append("w ").append(item).append(" ");
  }
  // The last white space at the end of the blocks looked at.
  const std::size_t blocks = (turns.size() + lanes::block_bytes - 1) / lanes::block_bytes;
  const std::string before(blocks * lanes::block_bytes - turns.size(), ' ');
  const std::size_t size = blocks * lanes::block_bytes + lanes::amount_reach;
  const std::unique_ptr<char[]> bytes(new char[size]);
  const std::string all = before + turns + std::string(lanes::amount_reach, '7');
  std::copy(all.begin(), all.end(), bytes.get());
  for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
    const std::string_view name = path.name;
    lanes::Columns columns{};
    const lanes::Taken taken =
        test_support::take_fresh(*path.lanes, bytes.get(), size, known_w, columns, '$');
    ASSERT_EQ(taken.count, scanned ? 4U : 0U) << item << " on the path " << name;
    for (std::size_t turn = 0; turn < taken.count; ++turn) {
      EXPECT_TRUE(same_parts(test_support::amount_of(columns, turn), parts))
          << item << " on the path " << name;
      EXPECT_EQ(columns.words[turn], 1) << item << " on the path " << name;
    }
  }
}

struct AmountForm {
  const char* item;
  bool taken;
};

class Limits : public ::testing::TestWithParam<AmountForm> {};

// The scan takes the forms within its limits and nothing else, each as the
// general read takes it whole; every lane path takes what the scan takes,
// the forms that fit a lane by the lanes alone.
TEST_P(Limits, EveryPathTakesExactlyTheFormsWithinTheLimits) {
  const std::string item = GetParam().item;
  std::string padded = item + std::string(items::scan_reach, ' ');
  DecimalAmount parts{};
  const bool scanned = items::scan_amount(padded.data(), item.size(), parts);
  EXPECT_EQ(scanned, GetParam().taken) << item;
  if (scanned) {
    const GeneralRead read = read_as_item(item);
    ASSERT_TRUE(read.whole) << item << " is scanned, but read_amount leaves part of it";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parts.value()),
              std::bit_cast<std::uint64_t>(read.amount))
        << item;
  }
  expect_lanes_take_as_the_scan(item);
}

// The item as a test name: each byte that a name cannot hold as its code.
std::string form_name(const ::testing::TestParamInfo<AmountForm>& info) {
  static constexpr std::string_view hex = "0123456789abcdef";
  std::string name;
  for (const char c : std::string_view(info.param.item)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0) {
      name += c;
    } else {
      name += std::string("_") + hex[byte >> 4] + hex[byte & 15] + "_";
    }
  }
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Limits,
    ::testing::Values(
        AmountForm{"1534.7", true}, AmountForm{"-0", true}, AmountForm{"+.5", true},
        AmountForm{"5.", true}, AmountForm{"1E-3", true}, AmountForm{"2.5e+2", true},
        AmountForm{"-1e999", true}, AmountForm{"1e-30", true}, AmountForm{"9.5e307", true},
        // Left to the item reads: no number, or not all of the item one.
        AmountForm{".", false}, AmountForm{"+.", false}, AmountForm{"1e", false},
        AmountForm{"1e+", false}, AmountForm{"1.2.3", false}, AmountForm{"12abc", false},
        AmountForm{"1e5e5", false}, AmountForm{"--1", false}, AmountForm{"e5", false},
        // Bytes next to each class's: after '9', before '0', beside 'e' and '.'.
        AmountForm{"1:5", false}, AmountForm{"1/5", false}, AmountForm{"1d5", false},
        AmountForm{"1F5", false}, AmountForm{"1,5", false}, AmountForm{"1*5", false},
        // A lane's bytes: 8 in a lane, 9 to the scan.
        AmountForm{"12345678", true}, AmountForm{"1234.567", true}, AmountForm{"-1234567", true},
        AmountForm{"12e-1234", true}, AmountForm{"123456789", true}, AmountForm{"-1234.567", true},
        AmountForm{"12e-12345", false},
        // Digits: 15 and 16, in 15 to 17 bytes.
        AmountForm{"123456789012345", true}, AmountForm{"-12345678901234", true},
        AmountForm{"1234567890123456", false}, AmountForm{"-123456789012345", true},
        AmountForm{"12345678901234.5", true}, AmountForm{"0.12345678901234", true},
        AmountForm{"0.123456789012345", false}, AmountForm{"12345678901234567", false},
        // The scan's bytes: 16 and 17, each with 15 digits or fewer.
        AmountForm{"-1234567890123.45", false}, AmountForm{"1234567890.123e-4", false},
        AmountForm{"123456789.123e-4", true},
        // Exponents: 4 and 5 digits, the first not zero or zeros first.
        AmountForm{"1e1234", true}, AmountForm{"1e12345", false}, AmountForm{"1e10001", false},
        AmountForm{"1e-1234", true}, AmountForm{"1e-12345", false}, AmountForm{"1e0001", true},
        AmountForm{"1e00001", false}, AmountForm{"1e+0000", true}, AmountForm{"1.5e-0009", true},
        AmountForm{"1e123456", false}, AmountForm{"12345e12", true}),
    form_name);

TEST(Limits, EveryPathTakesRandomItemsAsTheScanDoes) {
  static constexpr std::string_view alphabet = "0123456789.+-eE:/dF";
  std::minstd_rand random(15);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 5000; ++round) {
    std::string item(1 + random() % 18, ' ');
    for (char& byte : item) {
      byte =
          random() % 50 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
      byte = items::byte_masks::is_white_space(byte) ? '0' : byte;
    }
    std::string padded = item + std::string(items::scan_reach, ' ');
    DecimalAmount parts{};
    const bool scanned = items::scan_amount(padded.data(), item.size(), parts);
    if (scanned) {
      const GeneralRead read = read_as_item(item);
      ASSERT_TRUE(read.whole) << item;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(parts.value()),
                std::bit_cast<std::uint64_t>(read.amount))
          << item;
    }
    expect_lanes_take_as_the_scan(item);
  }
}

// Long amounts, which the lanes settle by their own vectors from 17 to 48
// bytes and leave to the settling of any length past them: each path takes
// each as its leading digits say, at every length where one way hands over
// to the other and wherever the point and the first significant digit
// stand among the sixteen bytes the digits are summed from.
// The pieces one after another: GCC 12's -Wrestrict takes an insert, or
// a sum that begins with a literal, for an overlapping copy in the aarch64
// build.
std::string joined(std::initializer_list<std::string> pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    text.append(piece);
  }
  return text;
}

TEST(LongAmounts, EveryPathSettlesEachFormAsItsLeadingDigitsSay) {
  const std::string digits40 = "1234567890123456789012345678901234567890";
  std::vector<std::string> items;
  for (const std::size_t length : {16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65}) {
    items.push_back(joined({digits40.substr(0, std::min<std::size_t>(length, 40)),
                            std::string(length > 40 ? length - 40 : 0, '7')}));
    items.push_back(joined({"-0.", std::string(length - 4, '0'), "5"}));
    items.push_back(joined({"+", std::string(length - 3, '0'), "12"}));
  }
  // The point at each place of the first sixteen digits, and past them.
  for (std::size_t point = 0; point <= 17; ++point) {
    const std::string digits = digits40.substr(0, 24);
    const std::string item = joined({digits.substr(0, point), ".", digits.substr(point)});
    items.push_back(item);
    items.push_back(joined({"0000000", item}));
  }
  // Fewer significant digits than are kept, after leading zeros.
  for (std::size_t significant = 1; significant <= 16; ++significant) {
    items.push_back(joined({std::string(20, '0'), digits40.substr(0, significant)}));
    items.push_back(joined({"0.", std::string(20, '0'), digits40.substr(0, significant)}));
  }
  items.insert(
      items.end(),
      {"000000000000000000000.0000000000", "-00000000000000000000000", "1534.70000000000000000",
       "1534.69999999999999999999", "1230.40000000000000000e-2", "1230400000000000000000e-18",
       "12345678901234567890e+1234", "12345678901234567890e1234", "12345678901234567890E-0001",
       // Left to the item reads: no whole amount.
       "12345678901234567890e12345", "12345678901234567890e", "12345678901234567890e+",
       "1234567890.1234567890.123", "12345678901234567890x", "12345678901234567890e5e5",
       "--12345678901234567890", "123456789012345678:0", ".e12345678901234567890",
       "12345678901234567890-1", "+.e1234567890123456789"});
  for (const std::string& item : items) {
    expect_lanes_take_as_the_scan(item);
  }
}

// Long amounts drawn at random, mostly whole: a sign or none, leading
// zeros, a point anywhere, an exponent or none, and now and then a byte
// of another class anywhere.
TEST(LongAmounts, EveryPathSettlesRandomLongAmountsAsTheirLeadingDigitsSay) {
  std::minstd_rand random(28);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  const auto digit = [&random] { return static_cast<char>('0' + random() % 10); };
  for (int round = 0; round < 3000; ++round) {
    std::string item = random() % 4 == 0 ? std::string(1, "+-"[random() % 2]) : "";
    item.append(random() % 3 == 0 ? random() % 20 : 0, '0');
    const std::size_t mantissa = 1 + random() % 50;
    for (std::size_t at = 0; at < mantissa; ++at) {
      item += digit();
    }
    if (random() % 3 != 0) {
      const std::size_t point = random() % (item.size() + 1);
      item = joined({item.substr(0, point), ".", item.substr(point)});
    }
    if (random() % 4 == 0) {
      item += random() % 2 == 0 ? "e" : "E";
      item += random() % 2 == 0 ? std::string(1, "+-"[random() % 2]) : "";
      for (std::size_t count = 1 + random() % 5; count > 0; --count) {
        item += digit();
      }
    }
    if (random() % 10 == 0) {
      item[random() % item.size()] = ".e+-x:/"[random() % 7];
    }
    if (item.size() > items::longest_scanned) {
      expect_lanes_take_as_the_scan(item);
    }
  }
}

// Limits for the word "w" (place 1) and amounts of `exponent` with a rank
// at `limit` for each double of `least_passing`, from `first` on, which an
// amount passes from that double on; the other ranks pass none.
struct AtALimit {
  AtALimit(std::int64_t limit, std::int32_t exponent, std::vector<double> least_passing,
           std::size_t first = 0) {
    for (lanes::RankedLimits::Row& row : rows) {
      row.fill(std::numeric_limits<std::int64_t>::min());
    }
    passing[1].fill(std::numeric_limits<double>::infinity());
    for (std::size_t rank = 0; rank < least_passing.size(); ++rank) {
      rows[1][first + rank] = limit;
      passing[1][first + rank] = least_passing[rank];
    }
    limits = {exponent, exponent, rows.data(), firsts.data(), passing.data()};
  }
  std::array<lanes::RankedLimits::Row, 2> rows{};
  std::array<std::size_t, 2> firsts{};
  std::array<lanes::RankedLimits::Doubles, 2> passing{};
  lanes::RankedLimits limits{};
};

// Amounts whose first 15 digits are the limit and whose digits after them
// are not all zero, at rainfall 1534.7: taken with the limit's digits, or
// one more where the nearest double is past the rainfall, and declined
// where even their first 19 digits leave the nearest double in doubt, as
// the exact conversion has it. The double halfway between 1534.7 and the
// one above it is 1534.70000000000015916157281026... Where a second rank
// has the same limit and is passed from 1534.7 on, an amount whose nearest
// double is 1534.7 passes it and not the first: declined. The limit at
// the last rank is settled by that rank's double. A negative amount whose
// digits, negated, stand at a limit (-1534.70000000000001, its digits one
// above the limit) passes it where its nearest double is at least the
// least passing one, here -1534.7, and keeps its digits; else it takes
// one more. Each in amounts that the lanes settle by their vectors and in
// longer ones.
TEST(LongAmounts, EveryPathSettlesAnAmountAtALimitByItsNearestDouble) {
  const double rainfall = 1534.7;
  const double above = std::nextafter(rainfall, std::numeric_limits<double>::infinity());
  const AtALimit one(153470000000000, -11, {above});
  const AtALimit two(153470000000000, -11, {above, rainfall});
  const AtALimit last(153470000000000, -11, {rainfall}, lanes::RankedLimits::ranks - 1);
  const AtALimit negative(-153470000000001, -11, {-rainfall});
  struct InDoubt {
    const AtALimit& at;
    const char* item;
    bool taken;
    std::int64_t digits;
  };
  for (const InDoubt& doubt :
       {InDoubt{one, "1534.70000000000001", true, 153470000000000},
        InDoubt{one, "1534.700000000000159", true, 153470000000000},
        InDoubt{one, "1534.700000000000160", true, 153470000000001},
        InDoubt{one, "1534.70000000000027", true, 153470000000001},
        InDoubt{one, "1534.7000000000001591615728102", false, 0},
        InDoubt{two, "1534.70000000000001", false, 0},
        InDoubt{two, "1534.70000000000027", true, 153470000000001},
        InDoubt{last, "1534.70000000000001", true, 153470000000001},
        // Past the bytes the lanes settle by their vectors.
        InDoubt{one, "1534.700000000000270000000000000000000000000000000001", true,
                153470000000001},
        InDoubt{last, "1534.700000000000010000000000000000000000000000000001", true,
                153470000000001},
        InDoubt{negative, "-1534.70000000000001", true, 153470000000000},
        InDoubt{negative, "-1534.70000000000027", true, 153470000000001},
        InDoubt{negative, "-1534.700000000000270000000000000000000000000000000001", true,
                153470000000001}}) {
    const double nearest = std::strtod(doubt.item, nullptr);
    if (doubt.taken && &doubt.at == &one) {
      ASSERT_EQ(nearest > rainfall, doubt.digits > 153470000000000) << doubt.item;
    }
    std::string input;
    for (int turn = 0; turn < 4; ++turn) {
      input.append("w ").append(doubt.item).append("\n");
    }
    input.append(lanes::shortest_input, ' ');
    for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
      lanes::Columns columns{};
      const lanes::Taken taken = test_support::take_fresh(*path.lanes, input.data(), input.size(),
                                                          known_w, columns, '$', doubt.at.limits);
      ASSERT_EQ(taken.count, doubt.taken ? 4U : 0U) << doubt.item << " on the path " << path.name;
      for (std::size_t turn = 0; turn < taken.count; ++turn) {
        EXPECT_EQ(columns.digits[turn], doubt.digits) << doubt.item << " on the path " << path.name;
        EXPECT_EQ(columns.exponents[turn], -11) << doubt.item << " on the path " << path.name;
      }
    }
  }
}

// Words that are known or nearly so, each before an amount: every path
// places each exactly as its bytes say, four turns side by side or not.
TEST(KnownWords, EveryPathPlacesOnlyTheWordsWithExactlyTheirBytes) {
  static constexpr std::array<std::string_view, 3> names = {"asia", "africa", "oseania"};
  static constexpr turns::KnownWords known(names);
  const std::vector<std::pair<std::string, std::int64_t>> words = {{"asia", 1},
                                                                   {"africa", 2},
                                                                   {"oseania", 3},
                                                                   {"Asia", 0},
                                                                   {"asi", 0},
                                                                   {"asian", 0},
                                                                   {"oseaniA", 0},
                                                                   {"oseania1", 0},
                                                                   {"a", 0},
                                                                   {"oseanias", 0},
                                                                   {"africa\xA0", 0},
                                                                   {std::string("asi\0", 4), 0},
                                                                   {std::string(40, 'a'), 0},
                                                                   {"\xBE\xC6\xBD\xC3\xBE\xC6", 0}};
  std::string input;
  for (int copy = 0; copy < 3; ++copy) {  // each word in every lane
    for (const auto& [word, place] : words) {
      input += word + " 1\n";
    }
  }
  input.append(lanes::shortest_input, ' ');
  for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
    const std::string_view name = path.name;
    lanes::Columns turns{};
    const lanes::Taken taken =
        test_support::take_fresh(*path.lanes, input.data(), input.size(), known, turns, '$');
    ASSERT_EQ(taken.count, 3 * words.size()) << name;
    for (std::size_t turn = 0; turn < taken.count; ++turn) {
      const auto& [word, place] = words[turn % words.size()];
      EXPECT_EQ(turns.words[turn], place)
          << "word \"" << word << "\", turn " << turn << ", " << name;
    }
  }
}

// Turns of short amounts and of long ones, which the lanes leave to the
// scan, with an end mark or an amount that the scan declines at each place
// in a group of lanes and in the two last turns, which are taken one by
// one, and another of either right after it: every path takes exactly the
// turns before the first, each with its amount.
TEST(Stops, EveryPathStopsAtTheFirstEndMarkOrDeclinedAmount) {
  constexpr std::size_t turns = 14;
  const std::vector<std::pair<std::string, std::string>> stops = {
      {"$ 1", "w 1"},     {"w 12abc", "w 1"},        {"$ 1", "w 12abc"},
      {"w 12abc", "$ 1"}, {"$ 1", "$ 123456789012"}, {"$ 123456789012", "w 123456789012"}};
  for (const auto& [first, second] : stops) {
    for (std::size_t at = 0; at + 1 < turns; ++at) {
      std::string input;
      std::vector<std::string> amounts;
      for (std::size_t turn = 0; turn < turns; ++turn) {
        const std::string amount = turn % 3 == 1 ? "1" : "0.1234567890" + std::to_string(turn);
        input += turn == at ? first : turn == at + 1 ? second : "w " + amount;
        input += "\n";
        amounts.push_back(amount);
      }
      input.append(lanes::shortest_input, ' ');
      for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
        const std::string_view name = path.name;
        lanes::Columns columns{};
        const lanes::Taken taken = test_support::take_fresh(*path.lanes, input.data(), input.size(),
                                                            known_w, columns, '$');
        ASSERT_EQ(taken.count, at) << first << " then " << second << " at " << at << ", " << name;
        for (std::size_t turn = 0; turn < at; ++turn) {
          std::string padded = amounts[turn] + std::string(items::scan_reach, ' ');
          DecimalAmount parts{};
          ASSERT_TRUE(items::scan_amount(padded.data(), amounts[turn].size(), parts));
          EXPECT_TRUE(same_parts(test_support::amount_of(columns, turn), parts))
              << "turn " << turn << ", " << name;
        }
      }
    }
  }
}

// ---- through a reader's buffered bytes ---------------------------------

// A reader over a string, delivered `chunk` bytes per read, and a reader
// of many turns over its bytes, with "asia" and "africa" for known words.
struct Reading {
  Reading(std::string_view input, std::size_t chunk, const test_support::LanePath* path)
      : source(input, chunk),
        writer(sink),
        reader(source, writer),
        many(reader, known, '$', path, test_support::limits_of_no_doubt()) {}
  static constexpr std::array<std::string_view, 2> names = {"asia", "africa"};
  static constexpr turns::KnownWords known{names};
  test_support::StringSource source;
  test_support::StringSink sink;
  console::TextWriter writer;
  items::ItemReader reader;
  turns::ManyTurns many;

  struct Turn {
    std::int64_t word;
    DecimalAmount amount;
  };
  // The turns a read of many takes now, checking that it reads nothing.
  std::vector<Turn> take() {
    const std::size_t reads = source.reads();
    const std::size_t taken = many.read();
    EXPECT_EQ(source.reads(), reads) << "a read of many turns read from the source";
    std::vector<Turn> found;
    for (std::size_t turn = 0; turn < taken; ++turn) {
      found.push_back({many.turns().words[turn], test_support::amount_of(many.turns(), turn)});
    }
    return found;
  }
  // The next word, or "<end>" when none is left.
  std::string rest() {
    items::Word word;
    return reader.read_word(word) == ItemRead::stored
               ? std::string(word.as_name<items::Word::kept_bytes - 1>())
               : "<end>";
  }
};

std::string repeated(std::string_view turn, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += turn;
  }
  return text;
}

TEST(ManyTurns, TakesWholeTurnsAndLeavesTheRestToTheItemReads) {
  // Room after the last turns, so that the read may look at them.
  const std::string input = repeated("asia 1534.7\n", 30) + "asia 12abc\n" +
                            repeated("africa -5e-1\n", 30) + std::string(100, ' ') + "$ 0\n";
  for (const test_support::RunnablePath& path : test_support::runnable_paths()) {
    Reading reading(input, 1 << 20, path.lanes);
    double amount = 0.0;
    // The first turn by the item reads fills the buffer.
    ASSERT_EQ(reading.rest(), "asia");
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
    const std::vector<Reading::Turn> asia = reading.take();
    if (path.lanes == nullptr) {
      EXPECT_TRUE(asia.empty());
      EXPECT_EQ(reading.many.turns_to_wait(), std::numeric_limits<std::size_t>::max());
      continue;
    }
    ASSERT_EQ(asia.size(), 29U);
    EXPECT_EQ(asia.back().word, 1);
    EXPECT_EQ(asia.back().amount.value(), 1534.7);
    // A glued number is the item reads' to split.
    EXPECT_TRUE(reading.take().empty());
    ASSERT_EQ(reading.rest(), "asia");
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
    EXPECT_EQ(amount, 12.0);
    ASSERT_EQ(reading.rest(), "abc");
    const std::vector<Reading::Turn> africa = reading.take();
    ASSERT_EQ(africa.size(), 30U);
    EXPECT_EQ(africa.front().word, 2);
    EXPECT_EQ(africa.front().amount.value(), -0.5);
    // It stops before the end mark.
    EXPECT_EQ(reading.rest(), "$");
  }
}

TEST(ManyTurns, TakesOnlyTurnsAlreadyBufferedAndNeverReads) {
  const std::string input = repeated("europe 1\n", 200) + "$ 0\n";
  for (const test_support::RunnablePath& path : test_support::runnable_paths()) {
    Reading reading(input, 100, path.lanes);
    ASSERT_EQ(reading.rest(), "europe");
    double amount = 0.0;
    ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
    std::size_t turns = 1;
    while (turns < 200) {
      const std::vector<Reading::Turn> taken = reading.take();
      // The buffer holds at most the 100 bytes of the last read, 11 turns.
      ASSERT_LE(taken.size(), 11U);
      turns += taken.size();
      if (taken.empty()) {
        ASSERT_EQ(reading.rest(), "europe");
        ASSERT_EQ(reading.reader.read_amount(amount), ItemRead::stored);
        ++turns;
      }
    }
    EXPECT_EQ(turns, 200U);
    EXPECT_EQ(reading.rest(), "$");
  }
}

}  // namespace
