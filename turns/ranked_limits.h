#pragma once

// The limits a dialogue hands a read of many turns to pick each turn's
// answer by (ManyTurns::pick), prepared by the dialogue with its own rule.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace turns {

// Limits from which a dialogue picks each turn's answer, prepared by the
// dialogue with its own rule: a row of `ranks` limits for each word place
// and each exponent from `lowest_exponent` to `highest_exponent`, any
// other exponent taken as the nearer of those. A turn's pick is its
// place's first pick and the count of its row's limits that the amount's
// digits, negated for a negative amount, are at most. A limit of the
// least integer is never counted.
struct RankedLimits {
  static constexpr std::size_t ranks = 4;
  using Row = std::array<std::int64_t, ranks>;

  std::int32_t lowest_exponent;
  std::int32_t highest_exponent;
  // By place, then by exponent from the lowest.
  const Row* rows;
  // By place.
  const std::size_t* firsts;

  // The row for the word at `place` and an amount of `exponent`.
  const Row& row(std::int64_t place, std::int32_t exponent) const {
    const std::int32_t clamped = std::clamp(exponent, lowest_exponent, highest_exponent);
    return rows[place * (highest_exponent - lowest_exponent + 1) + (clamped - lowest_exponent)];
  }
};

}  // namespace turns
