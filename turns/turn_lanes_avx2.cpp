// The lane algorithm over 256-bit AVX2 vectors, four turns side by side,
// for x86-64 processors that have AVX2; its functions are built for AVX2
// and only called once the processor has said it runs them.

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
#define TURN_LANES_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace console::turn_lanes {

#if defined(TURN_LANES_AVX2)

// Every function from here to the end of the region is built for AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#endif

namespace avx2 {

struct Lanes {
  using Lane = __m256i;
  static constexpr std::size_t width = 4;
  static constexpr const char* name = "avx2";

  static Lane splat(std::uint64_t word) { return _mm256_set1_epi64x(static_cast<long long>(word)); }
  static Lane and_(Lane a, Lane b) { return _mm256_and_si256(a, b); }
  static Lane or_(Lane a, Lane b) { return _mm256_or_si256(a, b); }
  static Lane xor_(Lane a, Lane b) { return _mm256_xor_si256(a, b); }
  static Lane and_not(Lane a, Lane b) { return _mm256_andnot_si256(a, b); }
  static Lane add(Lane a, Lane b) { return _mm256_add_epi64(a, b); }
  static Lane sub(Lane a, Lane b) { return _mm256_sub_epi64(a, b); }
  template <int bits>
  static Lane shift_up(Lane a) {
    return _mm256_slli_epi64(a, bits);
  }
  // Shifts by 64 and more give zero.
  static Lane shift_up_by(Lane a, Lane bits) { return _mm256_sllv_epi64(a, bits); }
  static Lane equal(Lane a, Lane b) { return _mm256_cmpeq_epi64(a, b); }
  static Lane greater(Lane a, Lane b) { return _mm256_cmpgt_epi64(a, b); }
  static Lane smaller(Lane a, Lane b) { return _mm256_min_epu32(a, b); }

  static Lane digit_bytes(Lane a) {
    const __m256i above_zero = _mm256_sub_epi8(a, _mm256_set1_epi8('0'));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(above_zero, _mm256_set1_epi8(9)), above_zero);
  }
  static Lane bytes_equal(Lane a, char c) { return _mm256_cmpeq_epi8(a, _mm256_set1_epi8(c)); }
  // Summed by adding up ones.
  static Lane marked_bytes(Lane marks) {
    return _mm256_sad_epu8(_mm256_and_si256(marks, _mm256_set1_epi8(1)), _mm256_setzero_si256());
  }
  // Added up pairwise: two digits to 16 bits, then four to each 32-bit
  // half, then the halves.
  static Lane top_digits_value(Lane top) {
    const __m256i pairs = _mm256_maddubs_epi16(top, _mm256_set1_epi16(0x010A));
    const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
    return _mm256_add_epi64(_mm256_mul_epu32(fours, _mm256_set1_epi64x(10000)),
                            _mm256_srli_epi64(fours, 32));
  }
  static unsigned lane_bits(Lane a) {
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(a)));
  }
  static void store(std::int64_t* column, Lane a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(column), a);
  }
  static Lane load(const std::int64_t* column) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column));
  }
  static Lane multiply_low(Lane a, Lane b) { return _mm256_mul_epu32(a, b); }

  // Four places apart, loaded one by one, which is quicker than a gather.
  static Lane heads(const char* bytes, const std::uint32_t* starts) {
    const auto head0 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[0]));
    const auto head1 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[4]));
    const auto head2 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[8]));
    const auto head3 = static_cast<long long>(byte_masks::little_endian_word(bytes + starts[12]));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set_epi64x(head1, head0)),
                                   _mm_set_epi64x(head3, head2), 1);
  }
  // The starts and ends of four items, in the changes of four turns.
  static Lane lengths(const std::uint32_t* starts) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts + 8));
    const __m256i bounds =
        _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(first, second), 0b11'01'10'00);
    return _mm256_sub_epi64(_mm256_srli_epi64(bounds, 32),
                            _mm256_and_si256(bounds, _mm256_set1_epi64x(0xFFFF'FFFF)));
  }

  // Space, or tab to carriage return: the bytes at most 4 above tab.
  static std::uint32_t white_space_bits(__m256i bytes) {
    const __m256i space = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' '));
    const __m256i above_tab = _mm256_sub_epi8(bytes, _mm256_set1_epi8('\t'));
    const __m256i control =
        _mm256_cmpeq_epi8(_mm256_min_epu8(above_tab, _mm256_set1_epi8('\r' - '\t')), above_tab);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(space, control)));
  }
  static std::uint64_t white_space_mask(const char* block) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    return white_space_bits(low) | std::uint64_t{white_space_bits(high)} << 32;
  }

  // A byte of bits at a time, its places looked up rather than found one
  // after another.
  static std::size_t write_places(std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
    std::uint32_t* const first = out;
    // The byte's place in every lane, moved on a byte at a time.
    __m256i offsets = _mm256_set1_epi32(static_cast<int>(offset));
    for (std::uint32_t byte = 0; byte < 8; ++byte) {
      const auto bits_of_byte = static_cast<std::uint8_t>(bits >> (8 * byte));
      const __m256i places = _mm256_add_epi32(
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(
              reinterpret_cast<const __m128i*>(set_bit_places::in_byte[bits_of_byte].data()))),
          offsets);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), places);
      out += set_bit_places::counts[bits_of_byte];
      offsets = _mm256_add_epi32(offsets, _mm256_set1_epi32(8));
    }
    return static_cast<std::size_t>(out - first);
  }
};

#include "turns/turn_lanes_generic.h"

}  // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace {

// Whether the processor has AVX2 and the other extensions the AVX2 path
// is built with, and the operating system keeps the 256-bit registers
// across switches: asked once, by cpuid and xgetbv.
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

bool has_avx2() {
  static const bool has = processor_runs_avx2();
  return has;
}

}  // namespace

const LaneFamily* avx2_lanes() { return has_avx2() ? &avx2::family : nullptr; }

#else

const LaneFamily* avx2_lanes() { return nullptr; }

#endif

}  // namespace console::turn_lanes
