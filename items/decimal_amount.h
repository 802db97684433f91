#pragma once

// An amount as its parts, and the one converter that turns them into the
// nearest double. The one scanner that turns an item's bytes into them is
// amount_scan.h.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <span>

namespace items {

// Every integer of this many decimal digits is an exact double.
inline constexpr std::size_t most_digits = 15;

// Every power of ten that a 64-bit word holds.
inline constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 10;
  }
  return powers;
}();
static_assert(powers_of_ten.size() > most_digits);

// An amount as written in decimal, of at most most_digits digits: its
// digits read as one integer, the point left out, times ten to the power
// `exponent`, which counts both the digits after the point and any
// exponent written after them.
struct DecimalAmount {
  std::int64_t digits;
  std::int32_t exponent;
  bool negative;

  // The nearest double: what read_amount gives for the same text.
  double value() const;
};

// ---- the converter ---------------------------------------------------------

// An amount of 1 to most_digits digits with an exponent above the highest
// is at least 10^309, above the largest double; with one below the lowest,
// it is below 10^-324, under half the smallest double above zero, and
// rounds to zero.
inline constexpr std::int64_t highest_finite_exponent = 308;
inline constexpr std::int64_t lowest_nonzero_exponent =
    -324 - static_cast<std::int64_t>(most_digits) + 1;

// The largest power of ten that a double holds exactly.
inline constexpr std::int64_t largest_exact_power = 22;

// An exponent's factor and divisor, by exponent from -largest_exact_power
// to largest_exact_power: one of them is 1 and the other an exact power of
// ten, so that one multiplication and one division, each exact or rounded
// once, give the nearest double to any amount of most_digits digits, which
// is exact too. Exponents beyond are quick_double's or the converter's. Two
// tables rather than one of pairs: a place in either is found by one scaled
// index.
inline constexpr std::size_t exponent_places = 2 * largest_exact_power + 1;
struct ExponentFactors {
  std::array<double, exponent_places> factor;
  std::array<double, exponent_places> divisor;
};
inline constexpr ExponentFactors exponent_factors = [] {
  ExponentFactors factors{};
  // Each product is exact, as every power up to the largest is.
  double power = 1.0;
  for (std::int64_t exponent = 0; exponent <= largest_exact_power; ++exponent) {
    factors.factor[largest_exact_power + exponent] = power;
    factors.divisor[largest_exact_power + exponent] = 1.0;
    factors.factor[largest_exact_power - exponent] = 1.0;
    factors.divisor[largest_exact_power - exponent] = power;
    power *= 10.0;
  }
  return factors;
}();
static_assert(lowest_nonzero_exponent < -largest_exact_power &&
                  highest_finite_exponent > largest_exact_power,
              "the table's amounts are all within the range of doubles");

// The nearest double to `mantissa`, of at most most_digits digits, times
// ten to the power `exponent`, beyond the table's, where it is quick to
// find: zero, or beyond the range of doubles. False where it takes the full
// conversion; `value` is then of no use. It takes no branch: the mix of
// exponents in an input is hard to predict.
inline bool quick_double(std::uint64_t mantissa, std::int64_t exponent, double& value) {
  const bool zero = mantissa == 0;
  const bool overflows = exponent > highest_finite_exponent;
  const bool underflows = exponent < lowest_nonzero_exponent;
  // Infinity where a mantissa other than zero overflows, else zero.
  const std::uint64_t infinite =
      static_cast<std::uint64_t>(overflows) & static_cast<std::uint64_t>(!zero);
  value =
      std::bit_cast<double>(std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()) &
                            (std::uint64_t{0} - infinite));
  // Or rather than ||, which would branch on each.
  return (static_cast<unsigned>(zero) | static_cast<unsigned>(overflows) |
          static_cast<unsigned>(underflows)) != 0;
}

// The nearest double to `digits` times ten to the power `exponent` by the
// library's exact conversion, for what quick_double declines.
double converted_magnitude(std::int64_t digits, std::int32_t exponent);

// The nearest double to the digits written in `text` before `digits_end`
// times ten to the power `exponent`, which is written after them, by the
// library's exact conversion; `text` has room for the exponent and the
// end.
double nearest_to_digits(std::span<char> text, char* digits_end, std::int64_t exponent);

// Most amounts are written with an exponent that one exact power of ten
// takes to their value: those take a branch that predicts well, and no
// more than the one multiplication and division.
inline double DecimalAmount::value() const {
  double magnitude = 0.0;
  if (exponent >= -largest_exact_power && exponent <= largest_exact_power) {
    const auto place = static_cast<std::size_t>(exponent + largest_exact_power);
    // cppcheck-suppress containerOutOfBounds
    magnitude = static_cast<double>(digits) * exponent_factors.factor[place] /
                exponent_factors.divisor[place];
  } else if (!quick_double(static_cast<std::uint64_t>(digits), exponent, magnitude)) {
    magnitude = converted_magnitude(digits, exponent);
  }
  // The sign bit set rather than a branch on the sign.
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(negative) << 63;
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign_bit);
}

}  // namespace items
