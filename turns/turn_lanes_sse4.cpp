// The lane algorithm over 128-bit SSE4.2 vectors, two turns side by side,
// for x86-64 processors that have SSE4.2 but not AVX2; its functions are
// built for SSE4.2 and only called once the processor has said it runs
// them.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "items/byte_masks.h"
#include "items/decimal_amount.h"
#include "turns/set_bit_places.h"
#include "turns/turn_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define TURN_LANES_SSE4 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace console::turn_lanes {

#if defined(TURN_LANES_SSE4)

// Every function from here to the end of the region is built for SSE4.2,
// which brings SSSE3 and SSE4.1 with it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.2,popcnt")
#endif

namespace sse4 {

struct Lanes {
  using Lane = __m128i;
  static constexpr std::size_t width = 2;
  static constexpr const char* name = "sse4";

  static Lane splat(std::uint64_t word) { return _mm_set1_epi64x(static_cast<long long>(word)); }
  static Lane and_(Lane a, Lane b) { return _mm_and_si128(a, b); }
  static Lane or_(Lane a, Lane b) { return _mm_or_si128(a, b); }
  static Lane xor_(Lane a, Lane b) { return _mm_xor_si128(a, b); }
  static Lane and_not(Lane a, Lane b) { return _mm_andnot_si128(a, b); }
  static Lane add(Lane a, Lane b) { return _mm_add_epi64(a, b); }
  static Lane sub(Lane a, Lane b) { return _mm_sub_epi64(a, b); }
  template <int bits>
  static Lane shift_up(Lane a) {
    return _mm_slli_epi64(a, bits);
  }
  // A shift by a register shifts both lanes by the low lane's count: one
  // shift for each lane's count, and each lane kept from its own. Shifts
  // by 64 and more give zero.
  static Lane shift_up_by(Lane a, Lane bits) {
    const __m128i by_low = _mm_sll_epi64(a, bits);
    const __m128i by_high = _mm_sll_epi64(a, _mm_unpackhi_epi64(bits, bits));
    return _mm_blend_epi16(by_low, by_high, 0xF0);
  }
  static Lane equal(Lane a, Lane b) { return _mm_cmpeq_epi64(a, b); }
  static Lane greater(Lane a, Lane b) { return _mm_cmpgt_epi64(a, b); }
  static Lane smaller(Lane a, Lane b) { return _mm_min_epu32(a, b); }

  static Lane digit_bytes(Lane a) {
    const __m128i above_zero = _mm_sub_epi8(a, _mm_set1_epi8('0'));
    return _mm_cmpeq_epi8(_mm_min_epu8(above_zero, _mm_set1_epi8(9)), above_zero);
  }
  static Lane bytes_equal(Lane a, char c) { return _mm_cmpeq_epi8(a, _mm_set1_epi8(c)); }
  // Summed by adding up ones.
  static Lane marked_bytes(Lane marks) {
    return _mm_sad_epu8(_mm_and_si128(marks, _mm_set1_epi8(1)), _mm_setzero_si128());
  }
  // Added up pairwise: two digits to 16 bits, then four to each 32-bit
  // half, then the halves.
  static Lane top_digits_value(Lane top) {
    const __m128i pairs = _mm_maddubs_epi16(top, _mm_set1_epi16(0x010A));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    return _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi64x(10000)), _mm_srli_epi64(fours, 32));
  }
  static unsigned lane_bits(Lane a) {
    return static_cast<unsigned>(_mm_movemask_pd(_mm_castsi128_pd(a)));
  }
  static void store(std::int64_t* column, Lane a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(column), a);
  }
  static Lane load(const std::int64_t* column) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(column));
  }
  static Lane multiply_low(Lane a, Lane b) { return _mm_mul_epu32(a, b); }

  static Lane heads(const char* bytes, const std::uint32_t* starts) {
    const auto head0 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[0]));
    const auto head1 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[4]));
    return _mm_set_epi64x(head1, head0);
  }
  // The starts and ends of two items, in the changes of two turns.
  static Lane lengths(const std::uint32_t* starts) {
    const __m128i bounds =
        _mm_unpacklo_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(starts)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts + 4)));
    return _mm_sub_epi64(_mm_srli_epi64(bounds, 32),
                         _mm_and_si128(bounds, _mm_set1_epi64x(0xFFFF'FFFF)));
  }

  // Space, or tab to carriage return: the bytes at most 4 above tab.
  static std::uint64_t white_space_bits(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i above_tab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_min_epu8(above_tab, _mm_set1_epi8('\r' - '\t')), above_tab);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(space, control)));
  }
  static std::uint64_t white_space_mask(const char* block) {
    constexpr std::size_t vector_bytes = 16;
    static_assert(block_bytes % vector_bytes == 0, "a block is whole vectors");
    std::uint64_t mask = 0;
    for (std::size_t at = 0; at < block_bytes; at += vector_bytes) {
      mask |= white_space_bits(block + at) << at;
    }
    return mask;
  }

  // A byte of bits at a time, its places looked up rather than found one
  // after another, and written four at a time.
  static std::size_t write_places(std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
    std::uint32_t* const first = out;
    // The byte's place in every lane, moved on a byte at a time.
    __m128i offsets = _mm_set1_epi32(static_cast<int>(offset));
    for (std::uint32_t byte = 0; byte < 8; ++byte) {
      const auto bits_of_byte = static_cast<std::uint8_t>(bits >> (8 * byte));
      const __m128i places = _mm_loadl_epi64(
          reinterpret_cast<const __m128i*>(set_bit_places::in_byte[bits_of_byte].data()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_add_epi32(_mm_cvtepu8_epi32(places), offsets));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                       _mm_add_epi32(_mm_cvtepu8_epi32(_mm_srli_si128(places, 4)), offsets));
      out += set_bit_places::counts[bits_of_byte];
      offsets = _mm_add_epi32(offsets, _mm_set1_epi32(8));
    }
    return static_cast<std::size_t>(out - first);
  }
};

#include "turns/turn_lanes_generic.h"

}  // namespace sse4

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

// Whether the processor has SSE4.2 and POPCNT, asked once by cpuid; every
// x86-64 operating system keeps the 128-bit registers.
bool has_sse4() {
  static const bool has = [] {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    constexpr unsigned wanted = bit_SSSE3 | bit_SSE4_1 | bit_SSE4_2 | bit_POPCNT;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & wanted) == wanted;
  }();
  return has;
}

}  // namespace

const LaneFamily* sse4_lanes() { return has_sse4() ? &sse4::family : nullptr; }

#else

const LaneFamily* sse4_lanes() { return nullptr; }

#endif

}  // namespace console::turn_lanes
