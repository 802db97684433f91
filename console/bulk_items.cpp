#include "console/bulk_items.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "console/byte_masks.h"
#include "console/short_items.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define BULK_ITEMS_AVX2 1
#endif

namespace console::bulk_items {
namespace {

using short_items::eight_bytes_at;
using short_items::powers_of_ten;
using short_items::sign_length;
using short_items::value_of_digits;

static_assert(powers_of_ten.size() > DecimalAmount::most_digits);

// ---- the steps both paths share --------------------------------------------

// The items among the first blocks at `bytes`, as if white space came
// before them: where each starts and where the white space after it
// starts. An item whose end is past the blocks is not among them.
class ItemBounds {
 public:
  // A call takes a few dozen turns; more blocks would only be classified
  // in vain where a turn stops it early.
  static constexpr std::size_t most_blocks = 8;

  template <typename Path>
  ItemBounds(Path /*path*/, const char* bytes, std::size_t blocks) {
    std::uint64_t white_before = 1;
    for (std::size_t i = 0; i < std::min(blocks, most_blocks); ++i) {
      const std::uint64_t white = Path::white_space_mask(bytes + i * block_bytes);
      changes_ += Path::write_places(changes_at_.data() + changes_,
                                     static_cast<std::uint32_t>(i * block_bytes),
                                     white ^ (white << 1 | white_before));
      white_before = white >> 63;
    }
  }

  std::size_t size() const { return changes_ / 2; }
  std::uint32_t start(std::size_t item) const { return changes_at_[2 * item]; }
  std::uint32_t end(std::size_t item) const { return changes_at_[2 * item + 1]; }
  std::uint32_t length(std::size_t item) const { return end(item) - start(item); }
  // A turn's word start and end, then its amount's, from changes_at(4 * turn).
  const std::uint32_t* changes_at(std::size_t change) const { return changes_at_.data() + change; }

  // Each path writes the places of a block's set bits, `offset` added,
  // eight at a time with no test between them; there is room for eight
  // past the most a block can have.
  static constexpr std::size_t room_past = 8;

 private:
  // Where white space gives way to an item or an item to white space: the
  // starts and ends in turn.
  std::size_t changes_ = 0;
  std::array<std::uint32_t, most_blocks * block_bytes + room_past> changes_at_;
};

// An amount's first 16 bytes classified, one bit a byte.
struct AmountBits {
  std::uint32_t digits;
  std::uint32_t points;
  std::uint32_t letters_e;  // 'e' or 'E'
};

// The longest item taken as an amount: its bytes fit one 16-byte vector.
constexpr std::size_t longest_amount = 16;
constexpr std::size_t most_exponent_digits = 4;

// The parts of an amount: a sign, integer digits, a point and fraction
// digits, which make the mantissa, then perhaps an exponent. Where there is
// no point, point_at is the mantissa's end.
struct AmountForm {
  std::uint32_t sign;  // 0 or 1 byte
  std::uint32_t point_at;
  std::uint32_t end;

  constexpr bool point() const { return point_at != end; }
  constexpr std::uint32_t integer_digits() const { return point_at - sign; }
  constexpr std::uint32_t fraction_digits() const {
    return end - point_at - static_cast<std::uint32_t>(point());
  }
};

std::uint32_t low_bits(std::size_t count) { return (std::uint32_t{1} << count) - 1; }

// As in the general read, an exponent needs a digit after the letter and
// its sign; a letter without one ends the amount before it, so not where
// the item ends. True when the bytes from `at` to `length` are an exponent;
// its value in `exponent`.
bool exponent_of(const char* item, std::size_t at, std::size_t length, std::uint32_t digits,
                 std::int64_t& exponent) {
  const std::size_t sign = sign_length(item[at]);
  const std::size_t count = length - at - sign;
  const bool written = count - 1 < most_exponent_digits &&
                       (digits >> (at + sign) & low_bits(count)) == low_bits(count);
  const auto magnitude = static_cast<std::int64_t>(
      value_of_digits(eight_bytes_at(item + at + sign),
                      count & (std::size_t{0} - static_cast<std::size_t>(written))));
  exponent = item[at] == '-' ? -magnitude : magnitude;
  return written;
}

// The form of the `length` bytes at `item`, at most longest_amount, when
// they are a whole amount with at most DecimalAmount::most_digits digits
// and at most most_exponent_digits in its exponent; its exponent's value
// in `exponent`. The mantissa ends at the first letter e, if any.
bool form_of(const char* item, std::size_t length, const AmountBits& bits, AmountForm& form,
             std::int64_t& exponent) {
  const auto end =
      static_cast<std::uint32_t>(std::countr_zero(bits.letters_e | std::uint32_t{1} << length));
  const std::uint32_t mantissa = low_bits(end);
  const std::uint32_t points = bits.points & mantissa;
  form.sign = static_cast<std::uint32_t>(sign_length(item[0]));
  form.point_at = static_cast<std::uint32_t>(std::countr_zero(points | std::uint32_t{1} << end));
  form.end = end;
  // Every byte a digit but the sign and one point, and digits enough.
  const std::uint32_t others = mantissa & ~(bits.digits | points | form.sign);
  const std::uint32_t second_point = points & (points - 1);
  const std::uint32_t digits = form.integer_digits() + form.fraction_digits();
  exponent = 0;
  if ((others | second_point) != 0 || digits - 1 >= DecimalAmount::most_digits) {
    return false;
  }
  return end == length || exponent_of(item, end + 1, length, bits.digits, exponent);
}

// An amount from the bits and the mantissa's value, which `Path` works out
// from the item.
template <typename Path>
bool amount_with(const char* item, std::size_t length, DecimalAmount& amount) {
  if (length > longest_amount) {
    return false;
  }
  const AmountBits bits = Path::bits_of(item);
  AmountForm form{};
  std::int64_t exponent = 0;
  if (!form_of(item, length, bits, form, exponent)) {
    return false;
  }
  amount.digits = static_cast<std::int64_t>(Path::mantissa(item, form));
  amount.exponent =
      static_cast<std::int32_t>(exponent - static_cast<std::int64_t>(form.fraction_digits()));
  amount.negative = item[0] == '-';
  return true;
}

// The key of the word of `length` bytes at `word`, as KnownWords::key_of
// gives it, from one load.
std::uint64_t key_at(const char* word, std::size_t length) {
  const std::size_t kept = std::min(length, KnownWords::longest);
  const std::uint64_t bytes = eight_bytes_at(word) & (~std::uint64_t{0} >> (64 - 8 * kept));
  return bytes | std::uint64_t{std::min(length, KnownWords::longest + 1)} << 56;
}

// Turn `turn` of `items`, into the columns; false when it is one to stop
// before.
template <typename Path>
bool take_turn(const char* bytes, const ItemBounds& items, std::size_t turn,
               const KnownWords& words, char stop, TurnColumns& turns) {
  const std::size_t word = 2 * turn;
  const std::size_t amount = word + 1;
  DecimalAmount taken{};
  if (bytes[items.start(word)] == stop ||
      !amount_with<Path>(bytes + items.start(amount), items.length(amount), taken)) {
    return false;
  }
  turns.set_amount(turn, taken);
  turns.known_words[turn] = words.place_of(key_at(bytes + items.start(word), items.length(word)));
  return true;
}

template <typename Path>
TakenTurns take_turns_with(const char* bytes, std::size_t buffered, const KnownWords& words,
                           TurnColumns& turns, char stop) {
  const ItemBounds items(Path{}, bytes, (buffered - amount_reach) / block_bytes);
  const std::size_t taken = Path::take_turns(
      bytes, items, std::min(TurnColumns::most, items.size() / 2), words, turns, stop);
  return {taken, taken > 0 ? items.end(2 * taken - 1) : 0};
}

// ---- eight bytes at a time ---------------------------------------------------

struct ByWords {
  // A block mostly has more than eight places, and a loop that stopped at
  // each would mispredict its end.
  static std::size_t write_places(std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
    constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
    const auto count = static_cast<std::size_t>(std::popcount(bits));
    for (const std::uint32_t* const filled = out + count; out < filled; out += 8) {
      for (std::size_t i = 0; i < 8; ++i) {
        // The top bit only counts when it is the last one left; with it set
        // the compiler needs no branch for running out of bits.
        out[i] = offset + static_cast<std::uint32_t>(std::countr_zero(bits | top_bit));
        bits &= bits - 1;
      }
    }
    return count;
  }

  static std::size_t take_turns(const char* bytes, const ItemBounds& items, std::size_t most,
                                const KnownWords& words, TurnColumns& turns, char stop) {
    std::size_t taken = 0;
    while (taken < most && take_turn<ByWords>(bytes, items, taken, words, stop, turns)) {
      ++taken;
    }
    return taken;
  }

  static std::uint64_t white_space_mask(const char* block) {
    std::uint64_t mask = 0;
    for (std::size_t word = 0; word < block_bytes / 8; ++word) {
      mask |= std::uint64_t{byte_masks::mask_bits(
                  byte_masks::white_space(eight_bytes_at(block + 8 * word)))}
              << (8 * word);
    }
    return mask;
  }

  static AmountBits bits_of(const char* item) {
    AmountBits bits{};
    for (std::size_t word = 0; word < longest_amount / 8; ++word) {
      const std::uint64_t bytes = eight_bytes_at(item + 8 * word);
      const std::size_t place = 8 * word;
      bits.digits |= byte_masks::mask_bits(byte_masks::digits(bytes)) << place;
      bits.points |= byte_masks::mask_bits(byte_masks::in_range(bytes, '.', '.')) << place;
      bits.letters_e |=
          byte_masks::mask_bits(byte_masks::in_range(bytes | byte_masks::ones * 0x20, 'e', 'e'))
          << place;
    }
    return bits;
  }

  // The number that the `count` digits at `at` spell, up to 15.
  static std::uint64_t value_at(const char* at, std::size_t count) {
    const std::size_t first = std::min<std::size_t>(count, 8);
    return value_of_digits(eight_bytes_at(at), first) * powers_of_ten[count - first] +
           value_of_digits(eight_bytes_at(at + 8), count - first);
  }

  static std::uint64_t mantissa(const char* item, const AmountForm& form) {
    return value_at(item + form.sign, form.integer_digits()) *
               powers_of_ten[form.fraction_digits()] +
           value_at(item + form.point_at + 1, form.fraction_digits());
  }
};

// ---- AVX2 ------------------------------------------------------------------

#if defined(BULK_ITEMS_AVX2)
// For each form, by its end, point and sign, where each of 16 lanes takes
// its byte from: the digits in the last lanes, the point left out, and
// lanes before the first digit marked to take zero.
constexpr std::size_t gather_index(const AmountForm& form) {
  return (form.end * (longest_amount + 1) + form.point_at) * 2 + form.sign;
}

constexpr std::size_t gather_forms = (longest_amount + 1) * (longest_amount + 1) * 2;

constexpr std::array<std::array<char, 16>, gather_forms> digit_gathers = [] {
  std::array<std::array<char, 16>, gather_forms> gathers{};
  for (std::uint32_t end = 0; end <= longest_amount; ++end) {
    for (std::uint32_t point_at = 0; point_at <= end; ++point_at) {
      for (std::uint32_t sign = 0; sign <= 1 && sign <= point_at; ++sign) {
        const AmountForm form{sign, point_at, end};
        const auto digits = static_cast<int>(form.integer_digits() + form.fraction_digits());
        std::array<char, 16>& gather = gathers[gather_index(form)];
        for (int lane = 0; lane < 16; ++lane) {
          const int digit = lane - (16 - digits);
          const auto integer_digits = static_cast<int>(form.integer_digits());
          const int from = digit < integer_digits
                               ? static_cast<int>(sign) + digit
                               : static_cast<int>(point_at) + 1 + (digit - integer_digits);
          gather[static_cast<std::size_t>(lane)] = static_cast<char>(digit < 0 ? 0x80 : from);
        }
      }
    }
  }
  return gathers;
}();

// Four turns' amounts read side by side, each from the eight bytes at its
// start in a 64-bit lane: those of at most eight bytes.
struct FourAmounts {
  __m256i digits;
  __m256i exponents;
  __m256i negatives;  // all ones or zero
  unsigned taken;     // bit t for lane t
};

// The places of the set bits of each byte, lowest first.
constexpr std::array<std::array<std::uint8_t, 8>, 256> places_in_byte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> places{};
  for (std::size_t byte = 0; byte < places.size(); ++byte) {
    std::size_t count = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit) {
      if ((byte >> bit & 1) != 0) {
        places[byte][count++] = bit;
      }
    }
  }
  return places;
}();

// The count of set bits of each byte: a load where the byte is already an
// index, rather than a count of its own.
constexpr std::array<std::uint8_t, 256> bit_counts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (std::size_t byte = 0; byte < counts.size(); ++byte) {
    counts[byte] = static_cast<std::uint8_t>(std::popcount(byte));
  }
  return counts;
}();

struct Avx2 {
  // A byte of bits at a time, its places looked up rather than found one
  // after another.
  [[gnu::target("avx2,popcnt")]] static std::size_t write_places(std::uint32_t* out,
                                                                 std::uint32_t offset,
                                                                 std::uint64_t bits) {
    std::uint32_t* const first = out;
    // The byte's place in every lane, moved on a byte at a time.
    __m256i offsets = _mm256_set1_epi32(static_cast<int>(offset));
    for (std::uint32_t byte = 0; byte < 8; ++byte) {
      const auto bits_of_byte = static_cast<std::uint8_t>(bits >> (8 * byte));
      const __m256i places = _mm256_add_epi32(
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(
              reinterpret_cast<const __m128i*>(places_in_byte[bits_of_byte].data()))),
          offsets);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), places);
      out += bit_counts[bits_of_byte];
      offsets = _mm256_add_epi32(offsets, _mm256_set1_epi32(8));
    }
    return static_cast<std::size_t>(out - first);
  }

  [[gnu::target("avx2")]] static __m256i bytes_below(__m256i counts) {
    // Shifts by 64 and more give zero, so a count of 8 keeps every byte.
    const __m256i ones = _mm256_set1_epi64x(-1);
    return _mm256_andnot_si256(_mm256_sllv_epi64(ones, _mm256_slli_epi64(counts, 3)), ones);
  }

  // Lanes whose first byte is `c`: all ones in that byte.
  [[gnu::target("avx2")]] static __m256i first_byte_is(__m256i bytes, char c) {
    return _mm256_and_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)),
                            _mm256_set1_epi64x(0xFF));
  }

  // All ones in lanes where `mask` is zero.
  [[gnu::target("avx2")]] static __m256i none(__m256i mask) {
    return _mm256_cmpeq_epi64(mask, _mm256_setzero_si256());
  }

  // The bytes below the lowest marked one: all of them where none is.
  [[gnu::target("avx2")]] static __m256i below_first(__m256i marks) {
    const __m256i first = _mm256_and_si256(marks, _mm256_sub_epi64(_mm256_setzero_si256(), marks));
    return _mm256_sub_epi64(first, _mm256_set1_epi64x(1));
  }

  // The bytes of `below` and the one above them: from below_first, the
  // bytes up to and with the first marked one.
  [[gnu::target("avx2")]] static __m256i through(__m256i below) {
    return _mm256_or_si256(_mm256_slli_epi64(below, 8), _mm256_set1_epi64x(0xFF));
  }

  // How many bytes of `bytes` are all ones, summed by adding up ones.
  [[gnu::target("avx2")]] static __m256i count_bytes(__m256i bytes) {
    return _mm256_sad_epu8(_mm256_and_si256(bytes, _mm256_set1_epi8(1)), _mm256_setzero_si256());
  }

  // The digit values in each lane, the last at the top and zeros below the
  // first, added up pairwise: two digits to 16 bits, then four to each
  // 32-bit half.
  [[gnu::target("avx2")]] static __m256i four_digit_halves(__m256i top) {
    const __m256i pairs = _mm256_maddubs_epi16(top, _mm256_set1_epi16(0x010A));
    return _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  }
  // The number those spell: up to four digits, and up to eight.
  [[gnu::target("avx2")]] static __m256i four_digits_value(__m256i top) {
    return _mm256_srli_epi64(four_digit_halves(top), 32);
  }
  [[gnu::target("avx2")]] static __m256i eight_digits_value(__m256i top) {
    const __m256i fours = four_digit_halves(top);
    return _mm256_add_epi64(_mm256_mul_epu32(fours, _mm256_set1_epi64x(10000)),
                            _mm256_srli_epi64(fours, 32));
  }

  // Each byte of each lane's item classified straight from the bytes, each
  // class on its own: all ones in the bytes of the class.
  struct AmountBytes {
    __m256i item;    // the item's bytes
    __m256i values;  // each byte less '0', a digit's value
    __m256i digits;
    __m256i minus;
    __m256i signs;          // '-' or '+'
    __m256i before_letter;  // before the first 'e' or 'E': all where none is
    __m256i points;         // '.' anywhere; the mantissa's first is its point
  };

  [[gnu::target("avx2")]] static AmountBytes bytes_of(__m256i heads, __m256i lengths) {
    AmountBytes of{};
    of.item = bytes_below(lengths);
    const __m256i bytes = _mm256_and_si256(heads, of.item);
    of.values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
    of.digits = _mm256_cmpeq_epi8(_mm256_min_epu8(of.values, _mm256_set1_epi8(9)), of.values);
    of.minus = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'));
    of.signs = _mm256_or_si256(of.minus, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('+')));
    of.before_letter = below_first(
        _mm256_cmpeq_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('e')));
    of.points = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.'));
    return of;
  }

  // The mantissa: after a leading sign and before the letter. Its digits
  // are moved together, the integer digits up a byte onto the point, if
  // there is one, so that the fraction's follow them, and then the last up
  // to the lane's top, where they are added up. Taken where every byte is
  // a digit but one point, with a digit at least.
  [[gnu::target("avx2")]] static __m256i mantissas_of(const AmountBytes& of, __m256i& value,
                                                      __m256i& fraction_digits) {
    const __m256i ones = _mm256_set1_epi64x(-1);
    const __m256i before_exponent = _mm256_and_si256(of.item, of.before_letter);
    const __m256i mantissa =
        _mm256_andnot_si256(_mm256_and_si256(of.signs, _mm256_set1_epi64x(0xFF)), before_exponent);
    const __m256i before_point = below_first(_mm256_and_si256(of.points, mantissa));
    const __m256i through_point = through(before_point);
    const __m256i point = _mm256_andnot_si256(before_point, through_point);
    const __m256i fraction = _mm256_andnot_si256(through_point, mantissa);
    const __m256i has_point = _mm256_xor_si256(_mm256_cmpeq_epi64(before_point, ones), ones);
    const __m256i together = _mm256_or_si256(
        _mm256_sllv_epi64(_mm256_and_si256(of.values, _mm256_and_si256(before_point, mantissa)),
                          _mm256_and_si256(has_point, _mm256_set1_epi64x(8))),
        _mm256_and_si256(of.values, fraction));
    const __m256i to_top =
        _mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(8), count_bytes(before_exponent)), 3);
    value = eight_digits_value(_mm256_sllv_epi64(together, to_top));
    fraction_digits = count_bytes(fraction);
    return _mm256_andnot_si256(
        none(_mm256_and_si256(mantissa, of.digits)),
        none(_mm256_andnot_si256(_mm256_or_si256(of.digits, point), mantissa)));
  }

  // The exponent after the letter: perhaps a sign, then digits, which end
  // the item and so are read from the lane's top. Taken where there is no
  // letter, or one to four digits after it and its sign, and nothing else.
  [[gnu::target("avx2")]] static __m256i exponents_of(const AmountBytes& of, __m256i lengths,
                                                      __m256i& exponent) {
    const __m256i ones = _mm256_set1_epi64x(-1);
    const __m256i after_letter = _mm256_andnot_si256(through(of.before_letter), of.item);
    const __m256i sign = _mm256_and_si256(
        of.signs, _mm256_andnot_si256(_mm256_slli_epi64(after_letter, 8), after_letter));
    const __m256i digits = _mm256_andnot_si256(sign, after_letter);
    const __m256i to_top = _mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(8), lengths), 3);
    const __m256i magnitude =
        four_digits_value(_mm256_sllv_epi64(_mm256_and_si256(of.values, digits), to_top));
    const __m256i negative = _mm256_xor_si256(none(_mm256_and_si256(of.minus, sign)), ones);
    exponent = _mm256_sub_epi64(_mm256_xor_si256(magnitude, negative), negative);
    const __m256i at_most_four =
        none(_mm256_and_si256(_mm256_sllv_epi64(digits, to_top), _mm256_set1_epi64x(0xFFFF'FFFF)));
    return _mm256_or_si256(
        _mm256_cmpeq_epi64(of.before_letter, ones),
        _mm256_andnot_si256(
            none(digits),
            _mm256_and_si256(none(_mm256_andnot_si256(of.digits, digits)), at_most_four)));
  }

  // In each lane, the bytes are classified, and the parts are marked off
  // by where the first letter e and the mantissa's first point stand: a
  // leading sign, the mantissa's integer and fraction digits, and the
  // exponent's sign and digits. The mantissa and the exponent are then
  // read apart, each in short steps.
  [[gnu::target("avx2")]] static FourAmounts four_amounts(__m256i heads, __m256i lengths) {
    const AmountBytes of = bytes_of(heads, lengths);
    __m256i value;
    __m256i fraction_digits;
    __m256i exponent;
    const __m256i taken =
        _mm256_and_si256(_mm256_and_si256(mantissas_of(of, value, fraction_digits),
                                          exponents_of(of, lengths, exponent)),
                         _mm256_cmpgt_epi64(_mm256_set1_epi64x(9), lengths));
    const __m256i first_byte = _mm256_set1_epi64x(0xFF);
    return {value, _mm256_sub_epi64(exponent, fraction_digits),
            _mm256_cmpeq_epi64(_mm256_and_si256(of.minus, first_byte), first_byte),
            static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(taken)))};
  }

  // Each lane's word as KnownWords::place_of finds it, from its first
  // eight bytes and its length.
  [[gnu::target("avx2")]] static __m256i known_words(__m256i heads, __m256i lengths,
                                                     const KnownWords& words) {
    const __m256i kept = _mm256_min_epu32(lengths, _mm256_set1_epi64x(KnownWords::longest));
    const __m256i keys = _mm256_or_si256(
        _mm256_and_si256(heads, bytes_below(kept)),
        _mm256_slli_epi64(_mm256_min_epu32(lengths, _mm256_set1_epi64x(KnownWords::longest + 1)),
                          56));
    __m256i places = _mm256_setzero_si256();
    for (std::size_t i = 0; i < words.count(); ++i) {
      const __m256i same =
          _mm256_cmpeq_epi64(keys, _mm256_set1_epi64x(static_cast<long long>(words.key(i))));
      places = _mm256_or_si256(
          places, _mm256_and_si256(same, _mm256_set1_epi64x(static_cast<long long>(i) + 1)));
    }
    return places;
  }

  // Each lane a start and an end, in turn order, from the changes of four
  // turns: the word's where `pick` is 0, the amount's where it is 1.
  template <int pick>
  [[gnu::target("avx2")]] static __m256i bounds_of_four(__m256i first, __m256i second) {
    const __m256i pairs =
        pick == 0 ? _mm256_unpacklo_epi64(first, second) : _mm256_unpackhi_epi64(first, second);
    return _mm256_permute4x64_epi64(pairs, 0b11'01'10'00);
  }

  // The first eight bytes of four turns' items, each from the place
  // `starts` gives it, four places apart: loaded one by one, which is
  // quicker than a gather.
  [[gnu::target("avx2")]] static __m256i heads_of_four(const char* bytes,
                                                       const std::uint32_t* starts) {
    const auto head = [bytes, starts](std::size_t turn) {
      return static_cast<long long>(eight_bytes_at(bytes + starts[4 * turn]));
    };
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set_epi64x(head(1), head(0))),
                                   _mm_set_epi64x(head(3), head(2)), 1);
  }

  [[gnu::target("avx2")]] static void store(std::int64_t* column, __m256i values) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(column), values);
  }

  // Four turns from `turn` on: how many are taken before one to stop at.
  [[gnu::target("avx2")]] static std::size_t take_four(const char* bytes, const ItemBounds& items,
                                                       std::size_t turn, const KnownWords& words,
                                                       TurnColumns& turns, char stop) {
    const std::uint32_t* const changes = items.changes_at(4 * turn);
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(changes));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(changes + 8));
    const __m256i low_half = _mm256_set1_epi64x(0xFFFF'FFFF);
    const __m256i word_bounds = bounds_of_four<0>(first, second);
    const __m256i amount_bounds = bounds_of_four<1>(first, second);
    const __m256i word_starts = _mm256_and_si256(word_bounds, low_half);
    const __m256i amount_starts = _mm256_and_si256(amount_bounds, low_half);
    const __m256i word_heads = heads_of_four(bytes, changes);
    const __m256i amount_heads = heads_of_four(bytes, changes + 2);

    const FourAmounts four = four_amounts(
        amount_heads, _mm256_sub_epi64(_mm256_srli_epi64(amount_bounds, 32), amount_starts));
    store(turns.known_words.data() + turn,
          known_words(word_heads, _mm256_sub_epi64(_mm256_srli_epi64(word_bounds, 32), word_starts),
                      words));
    store(turns.digits.data() + turn, four.digits);
    store(turns.exponents.data() + turn, four.exponents);
    store(turns.negatives.data() + turn, four.negatives);
    const auto stops = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(
        _mm256_cmpeq_epi64(first_byte_is(word_heads, stop), _mm256_set1_epi64x(0xFF)))));
    if (four.taken == 0b1111 && stops == 0) {
      return 4;
    }
    // The rest lane by lane: the end mark, or an amount that the lanes
    // leave to the read of a single amount.
    for (std::size_t lane = 0; lane < 4; ++lane) {
      if ((stops >> lane & 1) != 0) {
        return lane;
      }
      if ((four.taken >> lane & 1) == 0) {
        DecimalAmount amount{};
        if (!amount_with<Avx2>(bytes + items.start(2 * (turn + lane) + 1),
                               items.length(2 * (turn + lane) + 1), amount)) {
          return lane;
        }
        turns.set_amount(turn + lane, amount);
      }
    }
    return 4;
  }

  [[gnu::target("avx2")]] static std::size_t take_turns(const char* bytes, const ItemBounds& items,
                                                        std::size_t most, const KnownWords& words,
                                                        TurnColumns& turns, char stop) {
    std::size_t taken = 0;
    while (taken + 4 <= most) {
      const std::size_t four = take_four(bytes, items, taken, words, turns, stop);
      taken += four;
      if (four < 4) {
        return taken;
      }
    }
    while (taken < most && take_turn<Avx2>(bytes, items, taken, words, stop, turns)) {
      ++taken;
    }
    return taken;
  }

  // Space, or tab to carriage return: the bytes at most 4 above tab.
  [[gnu::target("avx2")]] static std::uint32_t white_space_bits(__m256i bytes) {
    const __m256i space = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' '));
    const __m256i above_tab = _mm256_sub_epi8(bytes, _mm256_set1_epi8('\t'));
    const __m256i control =
        _mm256_cmpeq_epi8(_mm256_min_epu8(above_tab, _mm256_set1_epi8('\r' - '\t')), above_tab);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(space, control)));
  }

  [[gnu::target("avx2")]] static std::uint64_t white_space_mask(const char* block) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    return white_space_bits(low) | std::uint64_t{white_space_bits(high)} << 32;
  }

  [[gnu::target("avx2")]] static AmountBits bits_of(const char* item) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item));
    const __m128i above_zero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(above_zero, _mm_set1_epi8(9)), above_zero);
    const __m128i points = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
    const __m128i letters_e =
        _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(digits)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(points)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(letters_e))};
  }

  // The digits gathered into the last lanes of a vector, the point left
  // out and zeros before them, then added up pairwise: two digits to a
  // number in each 16 bits, four in each 32, eight in each of two.
  [[gnu::target("avx2")]] static std::uint64_t mantissa(const char* item, const AmountForm& form) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(item));
    const __m128i gather =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(digit_gathers[gather_index(form)].data()));
    const __m128i values = _mm_subs_epu8(_mm_shuffle_epi8(bytes, gather), _mm_set1_epi8('0'));
    const __m128i pairs = _mm_maddubs_epi16(
        values, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights = _mm_madd_epi16(_mm_packus_epi32(fours, fours),
                                          _mm_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0));
    const auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low = static_cast<std::uint32_t>(_mm_extract_epi32(eights, 1));
    return std::uint64_t{high} * 100'000'000 + low;
  }
};

// All of a call inlined into it, so that the shared steps run with AVX2
// too and the per-item steps need no call.
[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] TakenTurns take_turns_of_avx2(
    const char* bytes, std::size_t buffered, const KnownWords& words, TurnColumns& turns,
    char stop) {
  return take_turns_with<Avx2>(bytes, buffered, words, turns, stop);
}

[[gnu::target("avx2,bmi,bmi2,popcnt"), gnu::flatten]] bool amount_of_of_avx2(
    const char* item, std::size_t length, DecimalAmount& amount) {
  return amount_with<Avx2>(item, length, amount);
}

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
#endif

}  // namespace

TakenTurns take_turns_by_words(const char* bytes, std::size_t buffered, const KnownWords& words,
                               TurnColumns& turns, char stop) {
  return take_turns_with<ByWords>(bytes, buffered, words, turns, stop);
}

std::uint64_t white_space_mask_by_words(const char* block) {
  return ByWords::white_space_mask(block);
}

bool amount_of_by_words(const char* item, std::size_t length, DecimalAmount& amount) {
  return amount_with<ByWords>(item, length, amount);
}

#if defined(BULK_ITEMS_AVX2)
TakeTurns take_turns_avx2() { return has_avx2() ? take_turns_of_avx2 : nullptr; }
WhiteSpaceMask white_space_mask_avx2() { return has_avx2() ? Avx2::white_space_mask : nullptr; }
AmountOf amount_of_avx2() { return has_avx2() ? amount_of_of_avx2 : nullptr; }
#else
TakeTurns take_turns_avx2() { return nullptr; }
WhiteSpaceMask white_space_mask_avx2() { return nullptr; }
AmountOf amount_of_avx2() { return nullptr; }
#endif

}  // namespace console::bulk_items
