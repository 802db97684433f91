#pragma once

// Plain definitions that the tests and the fuzz targets hold the reads to,
// written apart from the reads' own.

#include <cstring>

#include "items/decimal_amount.h"

namespace test_support {

// The bytes the formatted reads take as white space.
inline bool is_white(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

// Two amounts with the same parts: digits, exponent and sign alike.
inline bool same_parts(const items::DecimalAmount& one, const items::DecimalAmount& other) {
  return one.digits == other.digits && one.exponent == other.exponent &&
         one.negative == other.negative;
}

}  // namespace test_support
