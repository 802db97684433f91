// Long amounts settled by a path's own vectors, one amount at a time: part
// of the lane algorithm (turn_lanes_generic.h), over the same lane type,
// with no include guard, as each path includes it once in a namespace of
// its own.
//
// An amount longer than the scan takes, up to longest_long bytes, is
// classified from whole vectors read at once, its parts are found from the
// classes' bits, with no branch on where its sign, point and first
// significant digit stand, and its first most_digits significant digits
// are picked into place and summed in one vector: the parts that
// settled_long_amount gives for the same bytes, which the tests hold it
// to. Amounts with and without a point or leading zeros, mixed at random,
// then cost what one of them costs; an exponent, which few amounts have,
// is read apart, as the scan reads it.

// The amounts settled here: longer than the scan takes, and up to three
// sixteens. Each byte read lies within amount_reach bytes past the item's
// end, which the bytes of a call cover, as every whole item of a window
// ends that many bytes before the buffered bytes do, at the least.
constexpr std::size_t shortest_long = items::longest_scanned + 1;
constexpr std::size_t longest_long = 48;
static_assert(longest_long <= shortest_long + amount_reach - 1 && longest_long < 64);
static_assert(longest_long % sizeof(Lane) == 0 || longest_long % sizeof(Lane) == 16,
              "the vectors read cover the longest amount, overlapping by whole sixteens");
static_assert(items::most_digits < 16, "the digits kept and the point fit sixteen bytes");

// The classes of a long amount's bytes, a bit a byte, the first in the
// lowest.
struct LongClasses {
  std::uint64_t digits;
  std::uint64_t zeros;
  std::uint64_t points;
  std::uint64_t letters;  // 'e' or 'E'
};

// The classes of the longest_long bytes at `item`, from vectors read at
// places that cover them: the last one moved back onto the one before
// where it would reach past them, whose bytes it classifies alike. The
// bits past an item's length are those of the bytes after it, which its
// steps mask off or pass by.
LongClasses long_classes(const char* item) {
  using items::byte_masks::point;
  LongClasses classes{};
  for (std::size_t place = 0; place < longest_long; place += sizeof(Lane)) {
    const std::size_t at = std::min(place, longest_long - sizeof(Lane));
    Lane bytes;
    std::memcpy(&bytes, item + at, sizeof bytes);
    const auto bits_of = [at](Lane marks) { return std::uint64_t{Lanes::byte_bits(marks)} << at; };
    classes.digits |= bits_of(Lanes::digit_bytes(bytes));
    classes.zeros |= bits_of(Lanes::bytes_equal(bytes, '0'));
    classes.points |= bits_of(Lanes::bytes_equal(bytes, point));
    classes.letters |=
        bits_of(Lanes::bytes_equal(bytes | case_fold, items::byte_masks::exponent_letter));
  }
  return classes;
}

// Each byte's place within its sixteen.
constexpr std::array<signed char, 32> places_in_sixteens = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
static_assert(sizeof(Lane) <= places_in_sixteens.size());

// The number that the first `kept` digits from `from` spell, 1 to
// most_digits, the point `point` bytes on left out (16 or more where it is
// not among them): each digit picked into the first sixteen bytes, the
// last at the end, behind zeros, and summed eight to a lane.
std::uint64_t leading_digits_value(const char* from, std::size_t point, std::size_t kept) {
  using SignedBytes = Lanes::SignedBytes;
  SignedBytes places;
  std::memcpy(&places, places_in_sixteens.data(), sizeof places);
  // The digit each byte takes, counted from the first kept: below zero
  // for the zeros before it, which the shuffle gives where the top bit is
  // set. From the point on, each is a byte further on.
  const SignedBytes digit = places - static_cast<signed char>(16 - kept);
  const SignedBytes picked = digit - (digit >= static_cast<signed char>(point));
  Lane bytes;
  std::memcpy(&bytes, from, sizeof bytes);
  const Lane sums =
      Lanes::top_digits_value(Lanes::shuffle_sixteens(bytes, (Lane)picked) & low_nibbles);
  return static_cast<std::uint64_t>(sums[0]) * items::powers_of_ten[8] +
         static_cast<std::uint64_t>(sums[1]);
}

// Where a long amount's mantissa ends, at the first letter e, if any, and
// where its point is, the first one before that: the end where there is
// none.
struct LongMantissa {
  std::uint64_t bytes;  // after a leading sign, before the end
  std::uint64_t point;  // the point's bit, or none
  std::size_t end;
  std::size_t point_at;
};

LongMantissa long_mantissa(const LongClasses& classes, const char* item, std::size_t length) {
  constexpr std::uint64_t one = 1;
  const auto end = static_cast<std::size_t>(std::countr_zero(classes.letters | one << length));
  const std::uint64_t bytes =
      ((one << end) - 1) & ~std::uint64_t{items::byte_masks::sign_length(item[0])};
  const std::uint64_t points = classes.points & bytes;
  const std::uint64_t point = points & (0 - points);
  return {bytes, point, end, static_cast<std::size_t>(std::countr_zero(point | one << end))};
}

// The ranks of `row` whose limit is `low`, a bit each: every limit
// compared at once.
unsigned ranks_at(const RankedLimits::Row& row, std::int64_t low) {
  const Lane lows = Lanes::splat(static_cast<std::uint64_t>(low));
  unsigned ranks = 0;
  for (std::size_t rank = 0; rank < RankedLimits::ranks; rank += width) {
    ranks |= Lanes::lane_bits(Lanes::load(row.data() + rank) == lows) << rank;
  }
  return ranks;
}

// Whether an amount of `length` bytes is one that the vectors settle.
bool is_long_for_vectors(std::size_t length) {
  return length - shortest_long <= longest_long - shortest_long;
}

// A long amount's bytes classified, and where its mantissa stands: read an
// amount ahead of the steps that settle it (scan_amounts_left), so that
// its loads and comparisons overlap the steps of the one before, which
// each wait for the last.
struct LongRead {
  LongClasses classes;
  LongMantissa mantissa;
};

// The long amount of `length` bytes at `item` read, where it is one to
// settle here; else nothing.
LongRead long_read(const char* item, std::size_t length) {
  if (!is_long_for_vectors(length)) {
    return {};
  }
  const LongClasses classes = long_classes(item);
  return {classes, long_mantissa(classes, item, length)};
}

// The parts of the long amount of `length` bytes at `item` (shortest_long
// to longest_long), for the word at `place`, as settled_long_amount gives
// them, and settled_doubt where that leaves them in doubt; false where
// it does, from `read`, the amount read.
bool settled_by_vectors(const char* item, std::size_t length, const LongRead& read,
                        std::int64_t place, const RankedLimits& limits,
                        items::DecimalAmount& amount) {
  const LongClasses& classes = read.classes;
  const LongMantissa& mantissa = read.mantissa;
  std::int64_t written = 0;
  if (mantissa.end != length) [[unlikely]] {
    if (!items::exponent_after_letter(item, length, mantissa.end, classes.digits, written)) {
      return false;
    }
  }
  if ((mantissa.bytes & ~(classes.digits | mantissa.point)) != 0 ||
      (classes.digits & mantissa.bytes) == 0) {
    return false;
  }
  const bool negative = item[0] == items::byte_masks::minus;
  const std::uint64_t significant = classes.digits & ~classes.zeros & mantissa.bytes;
  if (significant == 0) {
    amount = {0, 0, negative};
    return true;
  }
  const auto first_in_item = static_cast<std::size_t>(std::countr_zero(significant));
  const auto has_point = static_cast<std::size_t>(mantissa.point != 0);
  // Counted among the digits, the point left out.
  const std::size_t first =
      first_in_item - static_cast<std::size_t>(first_in_item > mantissa.point_at);
  const std::size_t kept = std::min(mantissa.end - has_point - first, items::most_digits);
  const std::size_t past_kept = first + kept;
  const std::size_t past_in_item =
      past_kept + (has_point & static_cast<std::size_t>(past_kept >= mantissa.point_at));
  const bool cut = (significant >> past_in_item) != 0;
  const auto exponent = static_cast<std::int32_t>(static_cast<std::int64_t>(mantissa.point_at) -
                                                  static_cast<std::int64_t>(past_kept) + written);
  // Where the first kept digit is after the point, the difference wraps
  // round, and the point is not among them.
  const auto digits = static_cast<std::int64_t>(leading_digits_value(
      item + first_in_item, std::min<std::size_t>(mantissa.point_at - first_in_item, 16), kept));
  amount = {digits, exponent, negative};
  // `cut` taken in as a bit, as both it and the ranks come at the end of
  // the amount's steps.
  const unsigned in_doubt = ranks_at(limits.row(place, exponent), negative ? -digits - 1 : digits) &
                            -static_cast<unsigned>(cut);
  if (in_doubt != 0) [[unlikely]] {
    return settled_as(settled_doubt(item, length, place, limits, in_doubt), amount);
  }
  return true;
}

// An amount that the lanes leave, `read` ahead: by the scan, or where it
// is longer, settled here where its length allows, else by
// settled_long_amount.
bool scanned_or_settled(const char* item, std::size_t length, const LongRead& read,
                        std::int64_t place, const RankedLimits& limits,
                        items::DecimalAmount& amount) {
  if (items::scan_amount(item, length, amount)) {
    return true;
  }
  return is_long_for_vectors(length) ? settled_by_vectors(item, length, read, place, limits, amount)
                                     : settled_long_amount(item, length, place, limits, amount);
}
