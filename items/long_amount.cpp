#include "items/long_amount.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "items/byte_classes_sse2.h"
#include "items/byte_masks.h"
#include "items/powers_of_five.h"

namespace items {
namespace {

// The exponents the converter holds powers of five for
// (powers_of_five.h): those of the leading digits of amounts written with
// up to about sixty digits on either side of the point. Others go to the
// library.
constexpr std::int32_t lowest_power = powers_of_five::lowest;
constexpr std::int32_t highest_power = powers_of_five::highest;

// ---- the conversion ------------------------------------------------------

struct Product {
  std::uint64_t high;
  std::uint64_t low;
};

Product product(std::uint64_t a, std::uint64_t b) {
  const __uint128_t full = static_cast<__uint128_t>(a) * b;
  return {static_cast<std::uint64_t>(full >> 64), static_cast<std::uint64_t>(full)};
}

constexpr int explicit_bits = 52;
constexpr int exponent_bias = 1023;

// The bits of the nearest double to `digits` (not zero) times 10^q, q
// among the powers held, by the product of the digits with the top bits
// of 5^q, which always has bits enough past the double's to round it:
// the method of Eisel and Lemire, with the bound of Mushtak and Lemire.
// No amount of 19 digits at these exponents is beyond the range of
// normal doubles.
std::uint64_t nearest_bits(std::uint64_t digits, std::int32_t q) {
  const powers_of_five::TopBits& power =
      powers_of_five::top_bits[static_cast<std::size_t>(q - lowest_power)];
  const int leading_zeros = std::countl_zero(digits);
  const std::uint64_t normal = digits << leading_zeros;
  Product first = product(normal, power.high);
  // The bits that decide the rounding all ones: the low half of the power
  // may carry into them.
  constexpr std::uint64_t below_rounding = ~std::uint64_t{0} >> (explicit_bits + 3);
  if ((first.high & below_rounding) == below_rounding) {
    const Product second = product(normal, power.low);
    first.low += second.high;
    first.high += static_cast<std::uint64_t>(second.high > first.low);
  }
  const int upper_bit = static_cast<int>(first.high >> 63);
  const int shift = upper_bit + 64 - explicit_bits - 3;
  std::uint64_t mantissa = first.high >> shift;
  // floor(q * log2(10)) + 63, by a fixed-point product, which C++20
  // shifts down as a floor for a negative q too.
  // cppcheck-suppress shiftNegativeLHS
  std::int32_t power2 = ((217706 * q) >> 16) + 63 + upper_bit - leading_zeros + exponent_bias;
  // Halfway between two doubles, which only an exact product can be:
  // rounded to the even one.
  constexpr std::int32_t lowest_tie = -4;
  constexpr std::int32_t highest_tie = 23;
  if (first.low <= 1 && q >= lowest_tie && q <= highest_tie && (mantissa & 3) == 1 &&
      mantissa << shift == first.high) {
    mantissa &= ~std::uint64_t{1};
  }
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= std::uint64_t{2} << explicit_bits) {
    mantissa = std::uint64_t{1} << explicit_bits;
    ++power2;
  }
  mantissa &= ~(std::uint64_t{1} << explicit_bits);
  return mantissa | static_cast<std::uint64_t>(power2) << explicit_bits;
}

// All ones in the first `count` bits.
constexpr std::uint64_t low_bits(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// The number that the `count` digits at `digits` spell, 1 to 19, eight at
// a time.
std::uint64_t value_of_digits(const char* digits, std::size_t count) {
  using byte_masks::little_endian_word;
  using byte_masks::value_of_first_digits;
  std::uint64_t value = 0;
  for (; count > 8; count -= 8, digits += 8) {
    value = value * powers_of_ten[8] + value_of_first_digits(little_endian_word(digits), 8);
  }
  return value * powers_of_ten[count] + value_of_first_digits(little_endian_word(digits), count);
}

// The classes of an item's bytes, a bit a byte, the first in the lowest.
struct ItemBits {
  std::uint64_t digits;
  std::uint64_t zeros;
  std::uint64_t points;
  std::uint64_t letters;  // 'e' or 'E'
};

#if !defined(__SSE2__)
// The classes of `length` bytes, eight at a time by byte masks, on any
// machine and byte order (the cross builds' tests run it).
ItemBits classified_portable(const char* bytes, std::size_t length) {
  namespace masks = byte_masks;
  ItemBits bits{};
  for (std::size_t word = 0; 8 * word < length; ++word) {
    const std::uint64_t eight = masks::little_endian_word(bytes + 8 * word);
    const std::size_t place = 8 * word;
    bits.digits |= std::uint64_t{masks::mask_bits(masks::digits(eight))} << place;
    bits.zeros |= std::uint64_t{masks::mask_bits(masks::equal_to(eight, '0'))} << place;
    bits.points |= std::uint64_t{masks::mask_bits(masks::equal_to(eight, masks::point))} << place;
    bits.letters |= std::uint64_t{masks::mask_bits(masks::exponent_letters(eight))} << place;
  }
  return bits;
}
#else
// Sixteen at a time, where every x86-64 processor has the instructions:
// the same classes, the digits as the scanner's SSE2 classes find them.
ItemBits classified_at_once(const char* bytes, std::size_t length) {
  namespace classes = byte_classes_sse2;
  const auto bits_of = [](__m128i marks) { return std::uint64_t{classes::bits_of(marks)}; };
  ItemBits bits{};
  for (std::size_t place = 0; place < length; place += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + place));
    bits.digits |= bits_of(classes::in_range(sixteen, byte_masks::digit_range)) << place;
    bits.zeros |=
        bits_of(classes::equal_to(sixteen, static_cast<char>(byte_masks::digit_range.lowest)))
        << place;
    bits.points |= bits_of(classes::equal_to(sixteen, byte_masks::point)) << place;
    bits.letters |= bits_of(classes::exponent_letters(sixteen)) << place;
  }
  return bits;
}
#endif

// The classes of the `length` bytes at `bytes`, read sixteen at a time.
ItemBits classified(const char* bytes, std::size_t length) {
#if defined(__SSE2__)
  const ItemBits bits = classified_at_once(bytes, length);
#else
  const ItemBits bits = classified_portable(bytes, length);
#endif
  const std::uint64_t item = low_bits(length);
  return {bits.digits & item, bits.zeros & item, bits.points & item, bits.letters & item};
}

std::size_t lowest_set(std::uint64_t bits) {
  return static_cast<std::size_t>(std::countr_zero(bits));
}

// Where an item's parts stand, found from its classes: the mantissa ends
// at the first letter e, if any, and its point is the first one before
// that; every other byte of it is a digit.
struct MantissaPlaces {
  std::uint64_t significant;  // the mantissa's digits other than '0'
  std::size_t point_at;       // the end where there is no point
  std::size_t has_point;      // 1 or 0
  std::size_t end;            // of the mantissa
  std::int64_t written;       // the exponent after the letter, if any
  bool negative;
};

// The places of the `length` bytes at `item`, read sixteen at a time from
// its first, where they are one whole amount.
bool mantissa_places(const char* item, std::size_t length, MantissaPlaces& places) {
  if (length == 0 || length > longest_long_amount) {
    return false;
  }
  static_assert(longest_long_amount % 16 == 0);
  const ItemBits bits = classified(item, length);
  const std::size_t sign = byte_masks::sign_length(item[0]);
  const std::size_t end = std::min<std::size_t>(std::countr_zero(bits.letters), length);
  const std::uint64_t mantissa = low_bits(end) & ~low_bits(sign);
  const std::uint64_t points = bits.points & mantissa;
  const std::uint64_t first_point = points & (0 - points);
  std::int64_t written = 0;
  if ((mantissa & ~(bits.digits | first_point)) != 0 || (bits.digits & mantissa) == 0 ||
      (end != length && !exponent_after_letter(item, length, end, bits.digits, written))) {
    return false;
  }
  places = {bits.digits & ~bits.zeros & mantissa,
            first_point != 0 ? lowest_set(first_point) : end,
            static_cast<std::size_t>(first_point != 0),
            end,
            written,
            item[0] == '-'};
  return true;
}

// The first `most` significant digits of an amount at `places` (which has
// one), counted without the point.
struct LeadingDigits {
  std::size_t first_in_item;
  std::size_t kept;
  bool truncated;
  // The power of ten of the last kept digit, the written exponent added.
  std::int64_t exponent;
};

LeadingDigits leading_digits(const MantissaPlaces& places, std::size_t most) {
  const std::size_t first_in_item = lowest_set(places.significant);
  const std::size_t digits_end = places.end - places.has_point;
  const std::size_t first =
      first_in_item - static_cast<std::size_t>(first_in_item > places.point_at);
  const std::size_t kept = std::min(digits_end - first, most);
  // A digit other than '0' in the item past those kept, the point, if
  // any, counted in again.
  const std::size_t past_kept = first + kept;
  const std::size_t past_in_item =
      past_kept + static_cast<std::size_t>(places.has_point != 0 && past_kept >= places.point_at);
  const bool truncated = (places.significant & ~low_bits(past_in_item)) != 0;
  // The place of the first significant digit: its power of ten.
  const auto first_power =
      static_cast<std::int64_t>(places.point_at) - 1 - static_cast<std::int64_t>(first);
  return {first_in_item, kept, truncated,
          first_power - static_cast<std::int64_t>(kept) + 1 + places.written};
}

}  // namespace

bool exponent_after_letter(const char* item, std::size_t length, std::size_t letter,
                           std::uint64_t digits, std::int64_t& exponent) {
  const std::size_t at = letter + 1;
  const std::size_t sign = at < length ? byte_masks::sign_length(item[at]) : 0;
  const std::size_t count = length - at - sign;
  if (count - 1 >= most_exponent_digits ||
      (digits >> (at + sign) & low_bits(count)) != low_bits(count)) {
    return false;
  }
  const auto magnitude = static_cast<std::int64_t>(byte_masks::value_of_first_digits(
      static_cast<std::uint32_t>(byte_masks::little_endian_word(item + at + sign)), count));
  exponent = item[at] == byte_masks::minus ? -magnitude : magnitude;
  return true;
}

// The bytes are read sixteen at a time from the item's first, and its
// digits' values eight at a time, up to long_scan_past bytes past it.
bool scan_long_amount(const char* item, std::size_t length, LongAmount& amount) {
  MantissaPlaces places{};
  if (!mantissa_places(item, length, places)) {
    return false;
  }
  if (places.significant == 0) {
    amount = {0, 0, places.negative, false, 0};
    return true;
  }
  const LeadingDigits leading = leading_digits(places, most_leading_digits);
  const std::size_t first_in_item = leading.first_in_item;
  const std::size_t kept = leading.kept;
  const std::size_t point_at = places.point_at;
  // The digits kept, in one run or in one before the point and one after.
  const std::size_t before_point = first_in_item < point_at ? point_at - first_in_item : 0;
  const std::uint64_t value = kept <= before_point || before_point == 0
                                  ? value_of_digits(item + first_in_item, kept)
                                  : value_of_digits(item + first_in_item, before_point) *
                                            powers_of_ten[kept - before_point] +
                                        value_of_digits(item + point_at + 1, kept - before_point);
  amount = {value, static_cast<std::int32_t>(leading.exponent), places.negative, leading.truncated,
            kept};
  return true;
}

// The kept digits, at most sixteen bytes from the first with the point
// among them, read as two words with the point left out: the bytes before
// it from the item, those after it from a byte further on.
bool scan_leading_amount(const char* item, std::size_t length, DecimalAmount& amount, bool& cut) {
  MantissaPlaces places{};
  if (!mantissa_places(item, length, places)) {
    return false;
  }
  if (places.significant == 0) {
    amount = {0, 0, places.negative};
    cut = false;
    return true;
  }
  static_assert(most_digits < 16);
  const LeadingDigits leading = leading_digits(places, most_digits);
  const char* const from = item + leading.first_in_item;
  const std::size_t point = places.point_at > leading.first_in_item
                                ? std::min<std::size_t>(places.point_at - leading.first_in_item, 16)
                                : 16;
  const auto together = [from, point](std::size_t word) {
    const std::uint64_t from_item = byte_masks::little_endian_word(from + 8 * word);
    const std::uint64_t past_point = byte_masks::little_endian_word(from + 8 * word + 1);
    const auto before_point =
        static_cast<std::uint64_t>(scan_steps::bytes_below[point] >> (64 * word));
    return past_point ^ ((from_item ^ past_point) & before_point);
  };
  const std::size_t low_count = std::min<std::size_t>(leading.kept, 8);
  const std::size_t high_count = leading.kept - low_count;
  const std::uint64_t low = byte_masks::value_of_first_digits(together(0), low_count);
  // No digits in the second word give zero: shifted out in two steps, as
  // a shift by the whole width would be undefined.
  const std::uint64_t high = byte_masks::value_of_top_digits(
      ((together(1) << 1) << (63 - 8 * high_count)) & byte_masks::low_nibbles);
  amount = {static_cast<std::int64_t>(low * powers_of_ten[high_count] + high),
            static_cast<std::int32_t>(leading.exponent), places.negative};
  cut = leading.truncated;
  return true;
}

bool nearest_double(const LongAmount& amount, double& value) {
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(amount.negative) << 63;
  if (amount.digits == 0) {
    value = std::bit_cast<double>(sign_bit);
    return true;
  }
  if (amount.exponent < lowest_power || amount.exponent > highest_power) {
    return false;
  }
  const std::uint64_t bits = nearest_bits(amount.digits, amount.exponent);
  if (amount.truncated && nearest_bits(amount.digits + 1, amount.exponent) != bits) {
    return false;
  }
  value = std::bit_cast<double>(bits | sign_bit);
  return true;
}

std::size_t long_item_length(const char* item) {
  static_assert(longest_long_amount % 16 == 0 && long_item_reach == longest_long_amount + 16);
  std::size_t length = 0;
#if defined(__SSE2__)
  for (; length <= longest_long_amount; length += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item + length));
    const std::uint32_t in_item = byte_classes_sse2::bits_of(
        byte_classes_sse2::in_range(sixteen, byte_masks::amount_item_range));
    if (in_item != 0xFFFF) {
      return std::min(length + static_cast<std::size_t>(std::countr_one(in_item)),
                      longest_long_amount + 1);
    }
  }
  return longest_long_amount + 1;
#else
  while (length <= longest_long_amount &&
         byte_masks::amount_item_range.holds(static_cast<unsigned char>(item[length]))) {
    ++length;
  }
  return length;
#endif
}

double nearest_by_library(const char* item) { return std::strtod(item, nullptr); }

bool LongAmount::cut_to_decimal(DecimalAmount& amount) const {
  const std::size_t cut = count > most_digits ? count - most_digits : 0;
  const std::uint64_t divisor = powers_of_ten[cut];
  amount = {static_cast<std::int64_t>(digits / divisor), exponent + static_cast<std::int32_t>(cut),
            negative};
  return truncated || digits % divisor != 0;
}

}  // namespace items
