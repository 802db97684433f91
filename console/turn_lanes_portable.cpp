// The lane algorithm over plain 64-bit words, one turn at a time: for
// every machine and byte order, since each word is loaded with its first
// byte in the lowest place.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "console/byte_masks.h"
#include "console/decimal_amount.h"
#include "console/turn_lanes.h"

namespace console::turn_lanes {
namespace portable {

struct Lanes {
  using Lane = std::uint64_t;
  static constexpr std::size_t width = 1;

  static Lane splat(std::uint64_t word) { return word; }
  static Lane and_(Lane a, Lane b) { return a & b; }
  static Lane or_(Lane a, Lane b) { return a | b; }
  static Lane xor_(Lane a, Lane b) { return a ^ b; }
  static Lane and_not(Lane a, Lane b) { return ~a & b; }
  static Lane add(Lane a, Lane b) { return a + b; }
  static Lane sub(Lane a, Lane b) { return a - b; }
  template <int bits>
  static Lane shift_up(Lane a) {
    return a << bits;
  }
  template <int bits>
  static Lane shift_down(Lane a) {
    return a >> bits;
  }
  static Lane shift_up_by(Lane a, Lane bits) { return bits < 64 ? a << bits : 0; }
  static Lane equal(Lane a, Lane b) { return a == b ? ~Lane{0} : 0; }
  static Lane greater(Lane a, Lane b) {
    return static_cast<std::int64_t>(a) > static_cast<std::int64_t>(b) ? ~Lane{0} : 0;
  }
  static Lane smaller(Lane a, Lane b) { return std::min(a, b); }

  // A mask's high bits spread over their bytes.
  static Lane spread(std::uint64_t mask) { return (mask >> 7) * 0xFF; }
  static Lane digit_bytes(Lane a) { return spread(byte_masks::digits(a)); }
  static Lane bytes_equal(Lane a, char c) {
    const auto byte = static_cast<unsigned char>(c);
    return spread(byte_masks::in_range(a, byte, byte));
  }
  static Lane marked_bytes(Lane marks) { return static_cast<Lane>(std::popcount(marks)) / 8; }
  static Lane top_digits_value(Lane top) { return byte_masks::value_of_top_digits(top); }
  static unsigned lane_bits(Lane a) { return static_cast<unsigned>(a >> 63); }
  static void store(std::int64_t* column, Lane a) { *column = static_cast<std::int64_t>(a); }
  static Lane load(const std::int64_t* column) { return static_cast<Lane>(*column); }
  static Lane multiply_low(Lane a, Lane b) { return (a & 0xFFFF'FFFF) * (b & 0xFFFF'FFFF); }

  static Lane heads(const char* bytes, const std::uint32_t* starts) {
    return byte_masks::little_endian_word(bytes + starts[0]);
  }
  static Lane lengths(const std::uint32_t* starts) { return starts[1] - starts[0]; }

  static std::uint64_t white_space_mask(const char* block) {
    std::uint64_t mask = 0;
    for (std::size_t word = 0; word < block_bytes / 8; ++word) {
      mask |= std::uint64_t{byte_masks::mask_bits(
                  byte_masks::white_space(byte_masks::little_endian_word(block + 8 * word)))}
              << (8 * word);
    }
    return mask;
  }

  // A block mostly has more than eight places, and a loop that stopped at
  // each would mispredict its end.
  static std::size_t write_places(std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
    constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
    const auto count = static_cast<std::size_t>(std::popcount(bits));
    for (const std::uint32_t* const filled = out + count; out < filled; out += 8) {
      for (std::size_t i = 0; i < 8; ++i) {
        // The top bit only counts when it is the last one left; with it set
        // the compiler needs no branch for running out of bits.
        out[i] = offset + static_cast<std::uint32_t>(std::countr_zero(bits | top_bit));
        bits &= bits - 1;
      }
    }
    return count;
  }
};

#include "console/turn_lanes_generic.h"

}  // namespace portable

Taken take_turns_portable(const char* bytes, std::size_t buffered, const KnownWords& words,
                          Columns& turns, char stop) {
  return portable::take_turns(bytes, buffered, words, turns, stop);
}

void pick_turns_portable(const Columns& turns, std::size_t count, const RankedLimits& limits,
                         std::size_t* picks) {
  portable::pick_turns(turns, count, limits, picks);
}

std::uint64_t white_space_mask_portable(const char* block) {
  return portable::Lanes::white_space_mask(block);
}

bool lanes_take_portable(const char* item, std::size_t length) {
  return portable::lanes_take(item, length);
}

}  // namespace console::turn_lanes
