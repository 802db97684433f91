// The bulk reads' steps: each AVX2 step against its scalar twin, and each
// amount they take against what the item reads take.

#include "console/bulk_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/byte_masks.h"
#include "console/item_reader.h"
#include "support/memory_streams.h"

namespace {

namespace bulk = console::bulk_items;

// Random bytes, half of them white space, so that every mix of the two
// comes up.
std::array<char, bulk::block_bytes> random_block(std::minstd_rand& random) {
  static constexpr std::string_view white = " \t\n\v\f\r";
  std::array<char, bulk::block_bytes> block{};
  std::generate(block.begin(), block.end(), [&random] {
    return random() % 2 == 0 ? white[random() % white.size()] : static_cast<char>(random());
  });
  return block;
}

TEST(WhiteSpaceMask, MarksExactlyTheWhiteSpaceOnEveryPath) {
  const bulk::WhiteSpaceMask avx2 = bulk::white_space_mask_avx2();
  std::minstd_rand random(64);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 2000; ++round) {
    const std::array<char, bulk::block_bytes> block = random_block(random);
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
      expected |= (console::byte_masks::is_white_space(block[i]) ? std::uint64_t{1} : 0) << i;
    }
    ASSERT_EQ(bulk::white_space_mask_by_words(block.data()), expected);
    if (avx2 != nullptr) {
      ASSERT_EQ(avx2(block.data()), expected);
    }
  }
}

// What read_amount gives for `item` followed by white space, and whether it
// took the item whole.
struct GeneralRead {
  double amount = 0.0;
  bool whole = false;
};

GeneralRead read_as_item(const std::string& item) {
  testing_support::StringSource source(item + " next");
  testing_support::StringSink sink;
  console::TextWriter writer(sink);
  console::ItemReader reader(source, writer, console::BulkPath::none);
  GeneralRead read;
  console::Word word;
  read.whole = reader.read_amount(read.amount) == console::ItemRead::stored &&
               reader.read_word(word) == console::ItemRead::stored && word.text() == "next";
  return read;
}

// `item` where amount_of may read amount_reach bytes, with white space
// after it as in a buffer.
std::string padded(const std::string& item) { return item + std::string(bulk::amount_reach, ' '); }

// Both paths take the same items with the same amounts, and each amount is
// the one read_amount takes whole from its item.
void expect_taken_alike(const std::string& item) {
  const std::string bytes = padded(item);
  console::DecimalAmount by_words{};
  const bool taken = bulk::amount_of_by_words(bytes.data(), item.size(), by_words);
  if (const bulk::AmountOf avx2 = bulk::amount_of_avx2()) {
    console::DecimalAmount by_avx2{};
    ASSERT_EQ(avx2(bytes.data(), item.size(), by_avx2), taken) << item;
    if (taken) {
      EXPECT_EQ(by_avx2.digits, by_words.digits) << item;
      EXPECT_EQ(by_avx2.exponent, by_words.exponent) << item;
      EXPECT_EQ(by_avx2.negative, by_words.negative) << item;
    }
  }
  if (taken) {
    const GeneralRead read = read_as_item(item);
    ASSERT_TRUE(read.whole) << item << " is taken, but read_amount leaves part of it";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(by_words.value()),
              std::bit_cast<std::uint64_t>(read.amount))
        << item;
  }
}

struct AmountForm {
  const char* item;
  bool taken;
};

class AmountOf : public ::testing::TestWithParam<AmountForm> {};

TEST_P(AmountOf, TakesTheFormsItHoldsAndLeavesTheRest) {
  const AmountForm& form = GetParam();
  const std::string item = form.item;
  console::DecimalAmount amount{};
  EXPECT_EQ(bulk::amount_of_by_words(padded(item).data(), item.size(), amount), form.taken);
  expect_taken_alike(form.item);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AmountOf,
    ::testing::Values(AmountForm{"1534.7", true}, AmountForm{"-0", true}, AmountForm{"+.5", true},
                      AmountForm{"5.", true}, AmountForm{"1E-3", true}, AmountForm{"2.5e+2", true},
                      AmountForm{"1e0005", true}, AmountForm{"-1e999", true},
                      AmountForm{"1e-30", true}, AmountForm{"12345e-300", true},
                      AmountForm{"9.5e307", true}, AmountForm{"123456789012345", true},
                      AmountForm{"0.00000000012345", true},
                      // Left to the item reads: no number, or not all of the item one.
                      AmountForm{".", false}, AmountForm{"+.", false}, AmountForm{"1e", false},
                      AmountForm{"1e+", false}, AmountForm{"1.2.3", false},
                      AmountForm{"12abc", false}, AmountForm{"1e5e5", false},
                      AmountForm{"--1", false},
                      // Left to them too: more than the quick forms hold.
                      AmountForm{"1234567890123456", false}, AmountForm{"1e00005", false},
                      AmountForm{"-1234567890123.45", false}));

TEST(AmountOf, BothPathsTakeRandomItemsAsTheItemReadsDo) {
  static constexpr std::string_view alphabet = "0123456789.+-eE";
  std::minstd_rand random(15);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 20000; ++round) {
    std::string item(1 + random() % 16, ' ');
    for (char& byte : item) {
      byte =
          random() % 50 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
      byte = console::byte_masks::is_white_space(byte) ? '0' : byte;
    }
    expect_taken_alike(item);
  }
}

}  // namespace

// Words that are known or nearly so, each before an amount: every path
// places each exactly as its bytes say, four turns side by side or not.
TEST(KnownWords, EveryPathPlacesOnlyTheWordsWithExactlyTheirBytes) {
  static constexpr std::array<std::string_view, 3> names = {"asia", "africa", "oseania"};
  static constexpr bulk::KnownWords known(names);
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
  input.append(bulk::shortest_input, ' ');
  std::vector<bulk::TakeTurns> paths = {bulk::take_turns_by_words};
  if (const bulk::TakeTurns avx2 = bulk::take_turns_avx2()) {
    paths.push_back(avx2);
  }
  for (const bulk::TakeTurns take : paths) {
    bulk::TurnColumns turns{};
    const bulk::TakenTurns taken = take(input.data(), input.size(), known, turns, '$');
    ASSERT_EQ(taken.count, 3 * words.size());
    for (std::size_t turn = 0; turn < taken.count; ++turn) {
      const auto& [word, place] = words[turn % words.size()];
      EXPECT_EQ(turns.known_words[turn], place) << "word \"" << word << "\", turn " << turn;
      if (word.size() <= bulk::KnownWords::longest) {
        EXPECT_EQ(known.place_of(bulk::KnownWords::key_of(word.data(), word.size())), place);
      }
    }
  }
}
