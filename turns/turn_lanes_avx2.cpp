// The lane algorithm over 256-bit AVX2 vectors, four turns side by side,
// for x86-64 processors that have AVX2: the steps of this width that no
// operator says, and the vector lane type and the algorithm built over
// them; its functions are built for AVX2 and only called once the
// processor has said it runs them.

#include "turns/paths.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>

// Every function from here to the end of the region is built for AVX2.
#define LANE_TARGET "avx2,bmi,bmi2,popcnt"
#include "turns/lane_region_begin.h"

namespace turns::avx2 {
namespace {

// The steps of the lanes that no operator of the vector extensions says,
// over 256-bit vectors: four turns side by side.
struct PathInstructions {
  typedef std::int64_t Lane __attribute__((vector_size(32)));
  // Four turns side by side save half of what the item reads spend on
  // them, which pays what a call costs once from a group on
  // (bench/instructions.py).
  static constexpr std::size_t turns_that_pay = 4;

  static Lane shift_up_by(Lane a, Lane bits) {
    return (Lane)_mm256_sllv_epi64((__m256i)a, (__m256i)bits);
  }
  // Where `a` is a comparison's, GCC turns ~a into the opposite one,
  // which x86 spells as two, and loses the and-not: vpandn keeps it.
  static Lane and_not(Lane a, Lane b) { return (Lane)_mm256_andnot_si256((__m256i)a, (__m256i)b); }
  static unsigned lane_bits(Lane a) {
    return static_cast<unsigned>(_mm256_movemask_pd((__m256d)a));
  }
  static std::uint32_t byte_bits(Lane a) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8((__m256i)a));
  }
  static Lane byte_sums(Lane a) {
    return (Lane)_mm256_sad_epu8((__m256i)a, _mm256_setzero_si256());
  }
  static Lane pair_sums_of_bytes(Lane a, Lane b) {
    return (Lane)_mm256_maddubs_epi16((__m256i)a, (__m256i)b);
  }
  static Lane pair_sums_of_halves(Lane a, Lane b) {
    return (Lane)_mm256_madd_epi16((__m256i)a, (__m256i)b);
  }
  static Lane multiply_low(Lane a, Lane b) {
    return (Lane)_mm256_mul_epu32((__m256i)a, (__m256i)b);
  }
  static Lane shuffle_sixteens(Lane a, Lane places) {
    return (Lane)_mm256_shuffle_epi8((__m256i)a, (__m256i)places);
  }
  // Eight places to a vector.
  static void write_eight_places(std::uint32_t* out, const std::uint8_t* places, Lane offsets) {
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(places));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_add_epi32(_mm256_cvtepu8_epi32(eight), (__m256i)offsets));
  }
};

#include "turns/lanes_of_instructions.h"

}  // namespace
}  // namespace turns::avx2

#include "turns/lane_region_end.h"

namespace turns {
namespace {

// Whether the processor has AVX2 and the other extensions the AVX2 path
// is built with, and the operating system keeps the 256-bit registers
// across switches: by cpuid and xgetbv.
bool processor_runs_avx2() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 ||
      (ecx & (bit_OSXSAVE | bit_AVX | bit_POPCNT)) != (bit_OSXSAVE | bit_AVX | bit_POPCNT)) {
    return false;
  }
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  constexpr unsigned sse_and_avx_state = 0b110;
  if ((low & sse_and_avx_state) != sse_and_avx_state ||
      __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  return (ebx & (bit_AVX2 | bit_BMI | bit_BMI2)) == (bit_AVX2 | bit_BMI | bit_BMI2);
}

}  // namespace

const LanePath* avx2_path() {
  static const LanePath* const path = processor_runs_avx2() ? &avx2::path : nullptr;
  return path;
}

}  // namespace turns

#else

const turns::LanePath* turns::avx2_path() { return nullptr; }

#endif
