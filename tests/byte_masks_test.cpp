#include "console/byte_masks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

bool is_white_space(unsigned byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool is_digit(unsigned byte) { return byte >= '0' && byte <= '9'; }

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
        ASSERT_EQ(mask & ~console::byte_masks::high_bits, 0u);
      }
    }
  }
}

TEST(ByteMasks, MarkExactlyTheWhiteSpaceBytes) {
  expect_mask_marks_exactly(console::byte_masks::white_space, is_white_space);
}

TEST(ByteMasks, MarkExactlyTheDigits) {
  expect_mask_marks_exactly(console::byte_masks::digits, is_digit);
}

// Every byte value in every one of the 16 places, among random neighbours:
// the digit bits are the digits, whichever way they are worked out.
void expect_digit_bits_exact(std::uint32_t (*digit_bits)(const char*)) {
  std::mt19937_64 random(2028);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same cases every run
  for (int round = 0; round < 16; ++round) {
    std::array<char, 16> neighbours{};
    std::generate(neighbours.begin(), neighbours.end(), [&random] {
      return static_cast<char>(random() % 3 == 0 ? '0' + random() % 10 : random());
    });
    for (std::size_t place = 0; place < 16; ++place) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::array<char, 16> bytes = neighbours;
        bytes[place] = static_cast<char>(byte);
        std::uint32_t expected = 0;
        for (std::size_t i = 0; i < 16; ++i) {
          expected |= is_digit(static_cast<unsigned char>(bytes[i])) ? 1U << i : 0;
        }
        ASSERT_EQ(digit_bits(bytes.data()), expected) << "byte " << byte << " in place " << place;
      }
    }
  }
}

TEST(ByteMasks, DigitBitsMarkExactlyTheDigitsOfSixteenBytes) {
  expect_digit_bits_exact(console::byte_masks::digit_bits_by_words);
  expect_digit_bits_exact(console::byte_masks::digit_bits);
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
    ASSERT_EQ(console::byte_masks::first_marked(console::byte_masks::first_below(bytes, '!')),
              first)
        << std::hex << bytes;
  }
}

}  // namespace
