#pragma once

// For the lane types that write the places of a mask's set bits a byte at
// a time, each byte's places looked up rather than found one after another.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace turns::set_bit_places {

using Places = std::array<std::uint8_t, 8>;

constexpr std::array<Places, 256> places_in_each_byte() {
  std::array<Places, 256> places{};
  for (std::size_t value = 0; value < places.size(); ++value) {
    std::size_t count = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit) {
      if ((value >> bit & 1) != 0) {
        places[value][count++] = bit;
      }
    }
  }
  return places;
}

constexpr std::array<std::uint8_t, 256> counts_in_each_byte() {
  std::array<std::uint8_t, 256> each{};
  for (std::size_t value = 0; value < each.size(); ++value) {
    each[value] = static_cast<std::uint8_t>(std::popcount(value));
  }
  return each;
}

// The places of the set bits of each byte, lowest first.
inline constexpr std::array<Places, 256> in_byte = places_in_each_byte();

// The count of set bits of each byte: a load where the byte is already an
// index, rather than a count of its own.
inline constexpr std::array<std::uint8_t, 256> counts = counts_in_each_byte();

}  // namespace turns::set_bit_places
