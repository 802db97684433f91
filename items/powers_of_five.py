#!/usr/bin/env python3
"""Writes items/powers_of_five.h, the table of long_amount.cpp.

For each q from LOWEST to HIGHEST, the top 128 bits of 5^q, normalised so
that the highest is set. For a negative q: 2^b // 5^-q + 1, cut to 128
bits, so that a product with it is never below the true one; b is 127 more
than the bits of 5^-q where that fits a word (q >= -27), else twice them
and 128 more.

    python3 items/powers_of_five.py > items/powers_of_five.h
    python3 items/powers_of_five.py --check items/powers_of_five.h
"""

import sys

LOWEST = -80
HIGHEST = 60


def top_bits(q):
    if q >= 0:
        power = 5 ** q
    else:
        five = 5 ** -q
        z = five.bit_length()
        b = z + 127 if q >= -27 else 2 * z + 128
        power = (1 << b) // five + 1
    bits = power.bit_length()
    return power >> (bits - 128) if bits > 128 else power << (128 - bits)


def header():
    lines = ["// Written by items/powers_of_five.py: do not edit.",
             "#pragma once", "", "#include <array>", "#include <cstdint>", "",
             "namespace items::powers_of_five {", "",
             "inline constexpr std::int32_t lowest = %d;" % LOWEST,
             "inline constexpr std::int32_t highest = %d;" % HIGHEST, "",
             "struct TopBits {", "  std::uint64_t high;", "  std::uint64_t low;", "};", "",
             "// By q from the lowest.",
             "inline constexpr std::array<TopBits, %d> top_bits = {{" % (HIGHEST - LOWEST + 1)]
    for q in range(LOWEST, HIGHEST + 1):
        value = top_bits(q)
        lines.append("    {0x%016x, 0x%016x},  // 5^%d" % (value >> 64, value & (2 ** 64 - 1), q))
    lines += ["}};", "", "}  // namespace items::powers_of_five", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="ascii") as committed:
            if committed.read() != header():
                sys.exit("%s is not what items/powers_of_five.py writes" % sys.argv[2])
    else:
        sys.stdout.write(header())
