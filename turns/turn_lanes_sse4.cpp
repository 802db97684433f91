// The lane algorithm over 128-bit SSE4.2 vectors, two turns side by side,
// for x86-64 processors that have SSE4.2 but not AVX2: the steps of this
// width that no operator says, and the vector lane type and the algorithm
// built over them; its functions are built for SSE4.2 and only called once
// the processor has said it runs them.

#include "turns/paths.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>

// Every function from here to the end of the region is built for SSE4.2,
// which brings SSSE3 and SSE4.1 with it.
#define LANE_TARGET "sse4.2,popcnt"
#include "turns/lane_region_begin.h"

namespace turns::sse4 {
namespace {

// The steps of the lanes that no operator of the vector extensions says,
// over 128-bit vectors: two turns side by side.
struct PathInstructions {
  typedef std::int64_t Lane __attribute__((vector_size(16)));
  // Two turns side by side save a tenth of what the item reads spend on
  // them, which pays what a call costs once, and the lanes' work on the
  // amounts they leave to the scan, only over many turns
  // (bench/instructions.py).
  static constexpr std::size_t turns_that_pay = 48;

  // A shift by a register shifts both lanes by the low lane's count: one
  // shift for each lane's count, and each lane kept from its own.
  static Lane shift_up_by(Lane a, Lane bits) {
    const __m128i by_low = _mm_sll_epi64((__m128i)a, (__m128i)bits);
    const __m128i by_high =
        _mm_sll_epi64((__m128i)a, _mm_unpackhi_epi64((__m128i)bits, (__m128i)bits));
    return (Lane)_mm_blend_epi16(by_low, by_high, 0xF0);
  }
  // The operators: with pandn, which GCC cannot see through, this width
  // runs more instructions, not fewer.
  static Lane and_not(Lane a, Lane b) { return ~a & b; }
  static unsigned lane_bits(Lane a) { return static_cast<unsigned>(_mm_movemask_pd((__m128d)a)); }
  static std::uint32_t byte_bits(Lane a) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8((__m128i)a));
  }
  static Lane byte_sums(Lane a) { return (Lane)_mm_sad_epu8((__m128i)a, _mm_setzero_si128()); }
  static Lane pair_sums_of_bytes(Lane a, Lane b) {
    return (Lane)_mm_maddubs_epi16((__m128i)a, (__m128i)b);
  }
  static Lane pair_sums_of_halves(Lane a, Lane b) {
    return (Lane)_mm_madd_epi16((__m128i)a, (__m128i)b);
  }
  static Lane multiply_low(Lane a, Lane b) { return (Lane)_mm_mul_epu32((__m128i)a, (__m128i)b); }
  static Lane shuffle_sixteens(Lane a, Lane places) {
    return (Lane)_mm_shuffle_epi8((__m128i)a, (__m128i)places);
  }
  // Four places to a vector.
  static void write_eight_places(std::uint32_t* out, const std::uint8_t* places, Lane offsets) {
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(places));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_add_epi32(_mm_cvtepu8_epi32(eight), (__m128i)offsets));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_add_epi32(_mm_cvtepu8_epi32(_mm_srli_si128(eight, 4)), (__m128i)offsets));
  }
};

#include "turns/lanes_of_instructions.h"

}  // namespace
}  // namespace turns::sse4

#include "turns/lane_region_end.h"

namespace turns {
namespace {

// Whether the processor has SSE4.2 and POPCNT, by cpuid; every x86-64
// operating system keeps the 128-bit registers.
bool processor_runs_sse4() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  constexpr unsigned wanted = bit_SSSE3 | bit_SSE4_1 | bit_SSE4_2 | bit_POPCNT;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & wanted) == wanted;
}

}  // namespace

const LanePath* sse4_path() {
  static const LanePath* const path = processor_runs_sse4() ? &sse4::path : nullptr;
  return path;
}

}  // namespace turns

#else

const turns::LanePath* turns::sse4_path() { return nullptr; }

#endif
