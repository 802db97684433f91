#include "items/byte_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "items/amount_scan.h"
#include "items/decimal_amount.h"
#include "items/short_items.h"
#include "support/plain_items.h"

namespace {

namespace masks = items::byte_masks;

bool is_white_space(unsigned byte) { return test_support::is_white(static_cast<char>(byte)); }

bool is_digit(unsigned byte) { return byte >= '0' && byte <= '9'; }

// Every byte value, as the reads hand it to the tests of one byte: an
// unsigned char, a char, which may be negative, and -1 where the input has
// none.
TEST(ByteClasses, TestExactlyTheBytesOfEachClass) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto as_char = static_cast<char>(byte);
    const auto as_int = static_cast<int>(byte);
    ASSERT_EQ(masks::is_white_space(as_char), is_white_space(byte)) << byte;
    ASSERT_EQ(masks::is_digit(as_int), is_digit(byte)) << byte;
    ASSERT_EQ(masks::is_digit(as_char), is_digit(byte)) << byte;
  }
  EXPECT_FALSE(masks::is_digit(-1));
}

// Every byte value in every place, among neighbours of every kind: the mask
// marks exactly the bytes of its class.
void expect_mask_marks_exactly(std::uint64_t (*mask_of)(std::uint64_t),
                               bool (*in_class)(unsigned)) {
  std::mt19937_64 random(2026);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 64; ++round) {
    const std::uint64_t neighbours = random();
    for (int place = 0; place < 8; ++place) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint64_t bytes = neighbours;
        bytes &= ~(std::uint64_t{0xFF} << (8 * place));
        bytes |= std::uint64_t{byte} << (8 * place);
        const std::uint64_t mask = mask_of(bytes);
        for (int i = 0; i < 8; ++i) {
          const unsigned here = (bytes >> (8 * i)) & 0xFF;
          ASSERT_EQ((mask >> (8 * i + 7)) & 1, in_class(here) ? 1u : 0u)
              << "byte " << here << " in place " << i;
        }
        ASSERT_EQ(mask & ~masks::high_bits, 0u);
      }
    }
  }
}

// The vectors' test of a range, as a signed byte of one lane computes it,
// holds exactly the range's bytes, for every range that is classified so.
TEST(ByteClasses, SignedRangeTestHoldsExactlyTheRange) {
  std::vector<masks::ByteRange> ranges(masks::white_space_ranges.begin(),
                                       masks::white_space_ranges.end());
  ranges.push_back(masks::digit_range);
  ranges.push_back(masks::amount_item_range);
  for (const masks::ByteRange range : ranges) {
    const masks::SignedRangeTest test = masks::signed_range_test(range);
    for (unsigned byte = 0; byte < 256; ++byte) {
      const auto moved = static_cast<signed char>(static_cast<unsigned char>(byte + test.add));
      EXPECT_EQ(moved > test.above, range.holds(static_cast<int>(byte)))
          << "byte " << byte << ", range " << range.lowest << " to " << range.highest;
    }
  }
}

TEST(ByteMasks, MarkExactlyTheWhiteSpaceBytes) {
  expect_mask_marks_exactly(masks::white_space, is_white_space);
}

TEST(ByteMasks, MarkExactlyTheDigits) { expect_mask_marks_exactly(masks::digits, is_digit); }

// Every byte value in every one of the scanned places, among random
// neighbours: each class's bits are exactly its bytes, the first byte in
// the lowest bit on every byte order, whichever way they are worked out.
void expect_scanned_bits_exact(items::ScannedBits (*scanned_bits)(const char*)) {
  std::mt19937_64 random(2028);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 16; ++round) {
    std::array<char, items::longest_scanned> neighbours{};
    std::generate(neighbours.begin(), neighbours.end(), [&random] {
      return static_cast<char>(random() % 3 == 0 ? '0' + random() % 10 : random());
    });
    for (std::size_t place = 0; place < neighbours.size(); ++place) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::array<char, items::longest_scanned> bytes = neighbours;
        bytes[place] = static_cast<char>(byte);
        items::ScannedBits expected{};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          const auto c = static_cast<unsigned char>(bytes[i]);
          expected.digits |= is_digit(c) ? 1U << i : 0;
          expected.points |= c == '.' ? 1U << i : 0;
          expected.letters_e |= c == 'e' || c == 'E' ? 1U << i : 0;
          expected.ends |= c < '!' || c > 127 ? 1U << i : 0;
        }
        const items::ScannedBits bits = scanned_bits(bytes.data());
        ASSERT_EQ(bits.digits, expected.digits) << "byte " << byte << " in place " << place;
        ASSERT_EQ(bits.points, expected.points) << "byte " << byte << " in place " << place;
        ASSERT_EQ(bits.letters_e, expected.letters_e) << "byte " << byte << " in place " << place;
        ASSERT_EQ(bits.ends, expected.ends) << "byte " << byte << " in place " << place;
      }
    }
  }
}

TEST(ScannedBits, MarkExactlyTheBytesOfEachClass) {
  expect_scanned_bits_exact(items::scanned_bits_portable);
  expect_scanned_bits_exact(items::scanned_bits);
}

// Every count of digits a word can hold, each digit in every place, in
// words of both widths, and the none of a code's second word.
TEST(ByteMasks, ValueOfFirstDigitsReadsTheFirstDigitsOfAWord) {
  const char* const digits = "9876543210123456";
  for (std::size_t from = 0; from < 8; ++from) {
    const std::uint64_t word = masks::little_endian_word(digits + from);
    std::uint64_t expected = 0;
    for (std::size_t count = 1; count <= 8; ++count) {
      expected = expected * 10 + static_cast<std::uint64_t>(digits[from + count - 1] - '0');
      ASSERT_EQ(masks::value_of_first_digits(word, count), expected)
          << count << " digits from " << from;
      if (count <= 4) {
        ASSERT_EQ(masks::value_of_first_digits(static_cast<std::uint32_t>(word), count), expected)
            << count << " digits from " << from << " in 32 bits";
      }
    }
    ASSERT_EQ(items::short_items::value_of_digits(word, 0), 0U) << "none from " << from;
    ASSERT_EQ(items::short_items::value_of_digits(word, 8), expected) << "eight from " << from;
  }
}

// The first byte below the limit is marked, and none before it.
TEST(ByteMasks, FirstBelowFindsTheFirstByteBelowTheLimit) {
  std::mt19937_64 random(2027);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 100000; ++round) {
    std::uint64_t bytes = random();
    // Bytes near the limit, where borrows and wrong marks come from.
    for (int place = 0; place < 8; ++place) {
      if ((random() & 1) != 0) {
        bytes &= ~(std::uint64_t{0xFF} << (8 * place));
        bytes |= (std::uint64_t{0x1E} + random() % 6) << (8 * place);
      }
    }
    std::size_t first = 8;
    for (std::size_t place = 0; place < 8 && first == 8; ++place) {
      first = ((bytes >> (8 * place)) & 0xFF) < '!' ? place : first;
    }
    ASSERT_EQ(masks::first_marked(masks::first_below(bytes, '!')), first) << std::hex << bytes;
  }
}

}  // namespace
