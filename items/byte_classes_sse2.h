#pragma once

// The byte classes of byte_masks.h for sixteen bytes at once, where every
// x86-64 processor has the instructions: all ones in the bytes of the
// class. The scans of amounts take them; the lanes take the same
// definitions over their own vectors.

#include <cstdint>

#include "items/byte_masks.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace items::byte_classes_sse2 {

inline __m128i splat(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

// By signed_range_test: one addition, none for a range up to 127, and one
// signed comparison.
inline __m128i in_range(__m128i sixteen, byte_masks::ByteRange range) {
  const byte_masks::SignedRangeTest test = byte_masks::signed_range_test(range);
  return _mm_cmpgt_epi8(_mm_add_epi8(sixteen, splat(test.add)), splat(test.above));
}

inline __m128i equal_to(__m128i sixteen, char byte) { return _mm_cmpeq_epi8(sixteen, splat(byte)); }

// The exponent's letter, of either case.
inline __m128i exponent_letters(__m128i sixteen) {
  return equal_to(_mm_or_si128(sixteen, splat(byte_masks::case_bit)), byte_masks::exponent_letter);
}

// A bit for each byte, the first in the lowest.
inline std::uint32_t bits_of(__m128i marks) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

}  // namespace items::byte_classes_sse2

#endif
