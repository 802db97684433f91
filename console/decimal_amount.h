#pragma once

#include <cstdint>

namespace console {

// An amount as written in decimal, of at most most_digits digits: its
// digits read as one integer, the point left out, times ten to the power
// `exponent`, which counts both the digits after the point and any
// exponent written after them.
struct DecimalAmount {
  // Every integer of this many digits is exact in a double's mantissa.
  static constexpr int most_digits = 15;
  static constexpr std::int64_t most_digits_value = 999'999'999'999'999;

  std::int64_t digits;
  std::int32_t exponent;
  bool negative;

  // The nearest double: what read_amount gives for the same text.
  double value() const;
};

}  // namespace console
