#pragma once

// The limits a dialogue hands a read of many turns to pick each turn's
// answer by (ManyTurns::pick), prepared by the dialogue with its own rule.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "countrydata/country_data.h"

namespace turns {

// Limits from which a dialogue picks each turn's answer, prepared by the
// dialogue with its own rule: a row of `ranks` limits for each word place
// and each exponent from `lowest_exponent` to `highest_exponent`, any
// other exponent taken as the nearer of those. A turn's pick is its
// place's first pick and the count of its row's limits that the amount's
// digits, negated for a negative amount, are at most. A limit of the
// least integer is never counted. An amount cut to its first digits, which
// then lies between a limit and the integer above it, passes that limit
// where its nearest double is at least the limit's rank's least passing
// double.
struct RankedLimits {
  // A rank for each country of the table, as one continent may have them
  // all, in whole groups of the widest lanes, four of 64 bits, which then
  // compare a row a group at a time; ranks past a continent's countries
  // hold the least integer. Known when the lanes are compiled, so that
  // their loop over a row has a fixed count.
  static constexpr std::size_t widest_lanes = 4;
  static constexpr std::size_t ranks =
      (countrydata::COUNTRY_COUNT + widest_lanes - 1) / widest_lanes * widest_lanes;
  using Row = std::array<std::int64_t, ranks>;
  using Doubles = std::array<double, ranks>;

  std::int32_t lowest_exponent;
  std::int32_t highest_exponent;
  // By place, then by exponent from the lowest.
  const Row* rows;
  // By place.
  const std::size_t* firsts;
  // By place, for each rank: the least double that passes its limits, at
  // every exponent.
  const Doubles* least_passing;

  // The row for the word at `place` and an amount of `exponent`.
  const Row& row(std::int64_t place, std::int32_t exponent) const {
    const std::int32_t clamped = std::clamp(exponent, lowest_exponent, highest_exponent);
    return rows[place * (highest_exponent - lowest_exponent + 1) + (clamped - lowest_exponent)];
  }
};

}  // namespace turns
