// The lane algorithm of turn_lanes.h, written once over a lane type: no
// include guard, as each path with lanes includes it once in a namespace
// of its own (lanes_of_instructions.h), with `Lanes` its lane type:
// VectorLanes (vector_lanes.h) over 128-bit SSE4.2 vectors
// (turn_lanes_sse4.cpp) or 256-bit AVX2 vectors (turn_lanes_avx2.cpp).
//
// A lane holds a 64-bit word of bytes, the first in the lowest place, and
// a Lane holds Lanes::width of them, signed. The operators of GCC's and
// Clang's vector extensions work on each lane (& | ^ ~ + - << by a
// constant; == and > give all ones or zero), and the lane type gives:
//   splat(word) — the word in every lane
//   and_not(a, b) — ~a & b, for masks from comparisons
//   shift_up_by(a, bits) — each lane shifted by its own count, 64 or more giving 0
//   smaller(a, b) — the smaller of two words below 2^32
//   digit_bytes(a), bytes_equal(a, c) — all ones in the bytes of the class
//   marked_bytes(marks) — how many bytes are all ones
//   top_digits_value(a) — the number that digit values at the top spell behind zeros
//   lane_bits(a) — each lane's top bit, lane 0 in bit 0
//   multiply_low(a, b) — the products of each lane's low 32 bits
//   load(column), store(column, a) — width words of a column
//   heads(bytes, changes), lengths(changes) — each turn's item from the places of the changes
//   white_space_mask(block) — a bit for each white space byte of a block
//   write_places(out, offset, bits) — the places of a mask's set bits, `offset` added

using Lane = Lanes::Lane;
constexpr std::size_t width = Lanes::width;
static_assert(Columns::most % width == 0);

// ---- where the items are ---------------------------------------------------

// Each lane type writes the places of a block's set bits, `offset` added,
// eight at a time with no test between them; there is room for eight past
// the most a block can have.
constexpr std::size_t room_past = 8;

// Classifies the blocks after those `window` has classified, while it
// holds fewer whole items than the most turns a call takes have and the next
// block, and amount_reach bytes past it, are among the `buffered` bytes at
// `held`: each call takes as many turns as it may, so that what it pays
// once, and its loops' last, mispredicted tests, are shared by more turns.
void classify_ahead(const char* held, std::size_t buffered, ItemWindow& window) {
  window.classify_ahead(
      2 * Columns::most, buffered - amount_reach, room_past,
      [held](std::uint32_t at) { return Lanes::white_space_mask(held + at); },
      [](std::uint32_t* out, std::uint32_t offset, std::uint64_t bits) {
        return Lanes::write_places(out, offset, bits);
      });
}

// The whole items of a window, as pairs of places: where each starts and
// where the white space after it starts.
class ItemBounds {
 public:
  explicit ItemBounds(const ItemWindow& window)
      : changes_at_(window.changes()), size_(window.items()) {}

  std::size_t size() const { return size_; }
  std::uint32_t start(std::size_t item) const { return changes_at_[2 * item]; }
  std::uint32_t end(std::size_t item) const { return changes_at_[2 * item + 1]; }
  std::uint32_t length(std::size_t item) const { return end(item) - start(item); }
  // A turn's word start and end, then its amount's, from changes_at(4 * turn).
  const std::uint32_t* changes_at(std::size_t change) const { return changes_at_ + change; }

 private:
  const std::uint32_t* changes_at_;
  std::size_t size_;
};

// ---- the lane steps --------------------------------------------------------

// The turns a call takes by the lanes before it scans the amounts they
// left: whole groups, and few enough that where one of those amounts is
// declined, the lane work done past it weighs little.
constexpr std::size_t stretch = 32;
static_assert(stretch % width == 0 && Columns::most % stretch == 0);

// How many lanes `lanes` has set: by the builtin, which this path's
// target compiles to its popcount instruction, where std::popcount is a
// template of its own, built outside the target and, unoptimised, a call
// into the compiler's run-time library.
std::size_t set_lanes(unsigned lanes) {
  return static_cast<std::size_t>(__builtin_popcount(lanes));
}

// Each byte's low four bits, a digit's value; the bit that makes a letter
// small.
constexpr auto low_nibbles = static_cast<std::int64_t>(items::byte_masks::low_nibbles);
constexpr auto case_fold = static_cast<std::int64_t>(items::byte_masks::case_fold);

Lane all_ones() { return Lanes::splat(~std::uint64_t{0}); }
// All ones in lanes where `mask` is zero.
Lane zero_lanes(Lane mask) { return mask == 0; }
// The bytes below the lowest marked one: all of them where none is.
Lane below_first(Lane marks) { return (marks & -marks) - 1; }
// The bytes of `below` and the one above them: from below_first, the
// bytes up to and with the first marked one.
Lane with_next_byte(Lane below) { return below << 8 | 0xFF; }
// All ones in lanes whose first byte is all ones in `marks`.
Lane first_byte_marked(Lane marks) { return (marks & 0xFF) == 0xFF; }
// All ones in the first `counts` bytes of each lane.
Lane bytes_below(Lane counts) { return ~Lanes::shift_up_by(all_ones(), counts << 3); }

// Each lane's amount, read from its first lane_bytes bytes where it has no
// more, within the limits of scan_amount.
struct LaneAmounts {
  Lane digits;
  Lane exponents;
  Lane negatives;  // all ones or zero
  unsigned taken;  // bit t for lane t
  // Lanes whose amount the scan declines as the lanes do: one they hold
  // whole.
  unsigned declined;
};

static_assert(lane_bytes <= items::most_digits, "a lane's digits may not all fit a double exactly");
static_assert(lane_bytes <= items::longest_scanned, "a lane takes amounts that a scan declines");
static_assert(items::most_exponent_digits < lane_bytes, "a lane cannot hold its longest exponent");

// Each byte of each lane's item classified straight from the bytes, each
// class on its own: all ones in the bytes of the class.
struct AmountBytes {
  Lane item;    // the item's bytes
  Lane values;  // each byte's low four bits, a digit's value
  Lane digits;
  Lane minus;
  Lane signs;          // minus or plus
  Lane before_letter;  // before the first 'e' or 'E': all where none is
  Lane points;         // '.' anywhere; the mantissa's first is its point
};

AmountBytes bytes_of(Lane heads, Lane lengths) {
  AmountBytes of{};
  of.item = bytes_below(lengths);
  const Lane bytes = heads & of.item;
  of.values = bytes & low_nibbles;
  of.digits = Lanes::digit_bytes(bytes);
  of.minus = Lanes::bytes_equal(bytes, items::byte_masks::minus);
  of.signs = of.minus | Lanes::bytes_equal(bytes, items::byte_masks::plus);
  of.before_letter =
      below_first(Lanes::bytes_equal(bytes | case_fold, items::byte_masks::exponent_letter));
  of.points = Lanes::bytes_equal(bytes, items::byte_masks::point);
  return of;
}

// The mantissa: after a leading sign and before the letter. Its digits
// are moved together, the integer digits up a byte onto the point, if
// there is one, so that the fraction's follow them, and then the last up
// to the lane's top, where they are added up. Taken where every byte is a
// digit but one point, with a digit at least.
Lane mantissas_of(const AmountBytes& of, Lane& value, Lane& fraction_digits) {
  const Lane before_exponent = of.item & of.before_letter;
  const Lane mantissa = ~(of.signs & 0xFF) & before_exponent;
  const Lane before_point = below_first(of.points & mantissa);
  const Lane through_point = with_next_byte(before_point);
  const Lane point = ~before_point & through_point;
  const Lane fraction = ~through_point & mantissa;
  const Lane has_point = before_point != -1;
  const Lane together = Lanes::shift_up_by(of.values & before_point & mantissa, has_point & 8) |
                        (of.values & fraction);
  const Lane to_top = (lane_bytes - Lanes::marked_bytes(before_exponent)) << 3;
  value = Lanes::top_digits_value(Lanes::shift_up_by(together, to_top));
  fraction_digits = Lanes::marked_bytes(fraction);
  return Lanes::and_not(zero_lanes(mantissa & of.digits),
                        zero_lanes(~(of.digits | point) & mantissa));
}

// The exponent after the letter: perhaps a sign, then digits, which end
// the item and so are read from the lane's top. Taken where there is no
// letter, or one to most_exponent_digits digits after it and its sign, and
// nothing else.
Lane exponents_of(const AmountBytes& of, Lane lengths, Lane& exponent) {
  const Lane after_letter = ~with_next_byte(of.before_letter) & of.item;
  const Lane sign = of.signs & ~(after_letter << 8) & after_letter;
  const Lane digits = ~sign & after_letter;
  const Lane to_top = (lane_bytes - lengths) << 3;
  const Lane magnitude = Lanes::top_digits_value(Lanes::shift_up_by(of.values & digits, to_top));
  const Lane negative = ~zero_lanes(of.minus & sign);
  exponent = (magnitude ^ negative) - negative;
  // At the top, the exponent's digits leave the bytes below its longest.
  constexpr std::int64_t below_longest_exponent =
      ~std::uint64_t{0} >> (8 * items::most_exponent_digits);
  const Lane within_longest =
      zero_lanes(Lanes::shift_up_by(digits, to_top) & below_longest_exponent);
  return (of.before_letter == -1) |
         Lanes::and_not(zero_lanes(digits), zero_lanes(~of.digits & digits) & within_longest);
}

// In each lane, the bytes are classified, and the parts are marked off by
// where the first letter e and the mantissa's first point stand: a leading
// sign, the mantissa's integer and fraction digits, and the exponent's
// sign and digits. The mantissa and the exponent are then read apart, each
// in short steps.
// `fits` marks the lanes that hold their amounts whole.
LaneAmounts lane_amounts(Lane heads, Lane lengths, Lane fits) {
  const AmountBytes of = bytes_of(heads, lengths);
  Lane value{};
  Lane fraction_digits{};
  Lane exponent{};
  const Lane taken =
      mantissas_of(of, value, fraction_digits) & exponents_of(of, lengths, exponent) & fits;
  return {value, exponent - fraction_digits, first_byte_marked(of.minus), Lanes::lane_bits(taken),
          Lanes::lane_bits(Lanes::and_not(taken, fits))};
}

// Each lane's word as KnownWords::place_of finds it, from its key, which
// is built as KnownWords::key_of builds it.
Lane known_places(Lane heads, Lane lengths, const KnownWords& words) {
  const Lane kept = Lanes::smaller(lengths, Lanes::splat(KnownWords::longest));
  const Lane keys = (heads & bytes_below(kept)) |
                    Lanes::smaller(lengths, Lanes::splat(KnownWords::longest + 1)) << 56;
  Lane places{};
  for (std::size_t i = 0; i < words.count(); ++i) {
    places |= (keys == Lanes::splat(words.key(i))) & Lanes::splat(i + 1);
  }
  return places;
}

// Lanes whose first byte is `c`.
unsigned first_byte_is(Lane heads, char c) {
  return Lanes::lane_bits(first_byte_marked(Lanes::bytes_equal(heads, c)));
}

// The turns whose amounts the lanes leave to the scan, in order: they are
// scanned after the lanes have taken all of a call's turns, in one loop
// whose only hard branch is its end, rather than after each group of
// lanes, where how many of them are left is random.
class TurnsLeftToScan {
 public:
  // Added with no test: a whole group's places are written, and the count
  // moves past those of `lanes`. Places of 32 bits, as a byte's store
  // could be the count's and would keep the count out of a register.
  void add(std::size_t first, unsigned lanes) {
    for (std::size_t lane = 0; lane < width; ++lane) {
      turns_[count_ + lane] = static_cast<std::uint32_t>(first) + places_of[lanes][lane];
    }
    count_ += set_lanes(lanes);
  }
  void add_one(std::size_t turn) { turns_[count_++] = static_cast<std::uint32_t>(turn); }

  std::size_t size() const { return count_; }
  std::size_t operator[](std::size_t place) const { return turns_[place]; }

 private:
  // For each set of lanes, their places, lowest first.
  static constexpr std::size_t lane_sets = std::size_t{1} << width;
  static constexpr std::array<std::array<std::uint32_t, width>, lane_sets> places_of = [] {
    std::array<std::array<std::uint32_t, width>, lane_sets> places{};
    for (std::size_t set = 0; set < lane_sets; ++set) {
      std::size_t count = 0;
      for (std::size_t lane = 0; lane < width; ++lane) {
        if ((set >> lane & 1U) != 0) {
          places[set][count++] = static_cast<std::uint32_t>(lane);
        }
      }
    }
    return places;
  }();
  std::size_t count_ = 0;
  std::array<std::uint32_t, Columns::most + width> turns_;
};

// `width` turns from `turn` on: how many are taken before one to stop at.
// The lanes whose amounts are left to the scan go to `left`.
std::size_t take_lanes(const char* bytes, const ItemBounds& items, std::size_t turn,
                       const KnownWords& words, Columns& turns, char stop, TurnsLeftToScan& left) {
  const std::uint32_t* const changes = items.changes_at(4 * turn);
  const Lane word_heads = Lanes::heads(bytes, changes);
  Lanes::store(turns.words.data() + turn, known_places(word_heads, Lanes::lengths(changes), words));
  const Lane amount_lengths = Lanes::lengths(changes + 2);
  const Lane fits = amount_lengths < lane_bytes + 1;
  constexpr unsigned all_lanes = (1U << width) - 1;
  // Amounts all longer than a lane holds, as where amounts are written
  // out long: left to the scans without the lanes' steps.
  if (Lanes::lane_bits(fits) == 0) [[unlikely]] {
    const auto stopped_at = static_cast<std::size_t>(
        std::countr_zero(first_byte_is(word_heads, stop) | (all_lanes + 1)));
    left.add(turn, (1U << stopped_at) - 1);
    return stopped_at;
  }
  const LaneAmounts amounts = lane_amounts(Lanes::heads(bytes, changes + 2), amount_lengths, fits);
  Lanes::store(turns.digits.data() + turn, amounts.digits);
  Lanes::store(turns.exponents.data() + turn, amounts.exponents);
  Lanes::store(turns.negatives.data() + turn, amounts.negatives);
  // An amount that the lanes decline although they hold it whole is
  // declined here as the scan would decline it, so that no lane work is
  // spent on the turns after it, which the next call takes: the end mark,
  // if any, or the first such amount, or past the last lane. A longer one
  // is left to the scans, which stop the call at it within a stretch.
  const auto stopped_at = static_cast<std::size_t>(
      std::countr_zero(first_byte_is(word_heads, stop) | amounts.declined | (all_lanes + 1)));
  left.add(turn, ~amounts.taken & ((1U << stopped_at) - 1));
  return stopped_at;
}

// One turn on its own, with KnownWords' own key, its amount left to the
// scan: for the turns after the last whole group of lanes.
bool take_one(const char* bytes, const ItemBounds& items, std::size_t turn, const KnownWords& words,
              Columns& turns, char stop, TurnsLeftToScan& left) {
  const std::size_t word = 2 * turn;
  if (bytes[items.start(word)] == stop) {
    return false;
  }
  turns.words[turn] = words.place_of(KnownWords::key_of(
      items::byte_masks::little_endian_word(bytes + items.start(word)), items.length(word)));
  left.add_one(turn);
  return true;
}

#include "turns/long_lanes_generic.h"

// The turns' amounts left by the lanes, scanned, and those too long for
// the scan settled by their first digits: how many turns are taken, up to
// the first amount that neither takes.
std::size_t scan_amounts_left(const char* bytes, const ItemBounds& items,
                              const TurnsLeftToScan& left, std::size_t taken,
                              const RankedLimits& limits, Columns& turns) {
  // Each long amount is read an amount ahead of the steps that settle it
  // (LongRead).
  const auto read_at = [bytes, &items, &left](std::size_t place) {
    const std::size_t amount = 2 * left[place] + 1;
    return long_read(bytes + items.start(amount), items.length(amount));
  };
  LongRead ahead = left.size() > 0 ? read_at(0) : LongRead{};
  for (std::size_t place = 0; place < left.size(); ++place) {
    const std::size_t turn = left[place];
    const std::size_t amount = 2 * turn + 1;
    const LongRead read = ahead;
    if (place + 1 < left.size()) {
      ahead = read_at(place + 1);
    }
    items::DecimalAmount scanned{};
    if (!scanned_or_settled(bytes + items.start(amount), items.length(amount), read,
                            turns.words[turn], limits, scanned)) {
      return turn;
    }
    turns.set_amount(turn, scanned);
  }
  return taken;
}

Taken take_turns(const char* bytes, std::size_t from, std::size_t buffered, ItemWindow& window,
                 const KnownWords& words, const RankedLimits& limits, Columns& turns, char stop) {
  classify_ahead(bytes, buffered, window);
  const ItemBounds items(window);
  const std::size_t most = std::min(Columns::most, items.size() / 2);
  std::size_t taken = 0;
  bool stopped = false;
  // A stretch of turns at a time, its amounts left to the scan scanned
  // after it: an amount that the scan or the limits decline then leaves
  // no more than a stretch of lane work in vain, which the next call does
  // again.
  while (!stopped && taken < most) {
    const std::size_t stretch_end = std::min(most, taken + stretch);
    TurnsLeftToScan left;
    // The next group is found from a count that moves on by a whole group
    // after a branch, which predicts well, rather than by how many the
    // last took, which would hold each group's loads until the last one's
    // stop test.
    while (taken + width <= stretch_end) {
      const std::size_t now = take_lanes(bytes, items, taken, words, turns, stop, left);
      if (now < width) {
        taken += now;
        stopped = true;
        break;
      }
      taken += width;
    }
    while (!stopped && taken < stretch_end &&
           take_one(bytes, items, taken, words, turns, stop, left)) {
      ++taken;
    }
    stopped = stopped || taken < stretch_end;
    const std::size_t kept = scan_amounts_left(bytes, items, left, taken, limits, turns);
    stopped = stopped || kept < taken;
    taken = kept;
  }
  const std::size_t end = taken > 0 ? items.end(2 * taken - 1) : from;
  window.take(2 * taken);
  return {taken, end};
}

// ---- the picks -------------------------------------------------------------

static_assert(RankedLimits::ranks % width == 0, "a row of limits fills whole lanes");

// The exponents clamped and the places give each turn its row, and the
// signs its signed digits, `width` turns side by side; then each turn's
// digits pass its row's limits `width` at a time.
void pick_turns(const Columns& turns, std::size_t count, const RankedLimits& limits,
                std::size_t* picks) {
  const Lane lowest =
      Lanes::splat(static_cast<std::uint64_t>(std::int64_t{limits.lowest_exponent}));
  const Lane highest =
      Lanes::splat(static_cast<std::uint64_t>(std::int64_t{limits.highest_exponent}));
  const Lane exponents = Lanes::splat(static_cast<std::uint64_t>(
      std::int64_t{limits.highest_exponent} - limits.lowest_exponent + 1));
  for (std::size_t turn = 0; turn < count; turn += width) {
    const Lane exponent = Lanes::load(turns.exponents.data() + turn);
    const Lane above = exponent > highest;
    const Lane at_most = (above & highest) | (~above & exponent);
    const Lane below = lowest > at_most;
    const Lane clamped = (below & lowest) | (~below & at_most);
    const Lane negative = Lanes::load(turns.negatives.data() + turn);
    std::array<std::int64_t, width> rows{};
    std::array<std::int64_t, width> digits{};
    Lanes::store(rows.data(),
                 Lanes::multiply_low(Lanes::load(turns.words.data() + turn), exponents) +
                     (clamped - lowest));
    Lanes::store(digits.data(), (Lanes::load(turns.digits.data() + turn) ^ negative) - negative);
    // Lanes past `count` pick too: the columns hold earlier turns there,
    // or zeros, whose places and clamped exponents have rows, and `picks`
    // has room for whole groups.
    for (std::size_t lane = 0; lane < width; ++lane) {
      const RankedLimits::Row& row = limits.rows[rows[lane]];
      const Lane amount = Lanes::splat(static_cast<std::uint64_t>(digits[lane]));
      std::size_t passed = 0;
      for (std::size_t rank = 0; rank < RankedLimits::ranks; rank += width) {
        passed += static_cast<std::size_t>(
            set_lanes(Lanes::lane_bits(amount > Lanes::load(row.data() + rank))));
      }
      picks[turn + lane] = limits.firsts[turns.words[turn + lane]] + RankedLimits::ranks - passed;
    }
  }
}

// ---- the path --------------------------------------------------------------

// All of a call inlined into it, so that no step pays for a call.
[[gnu::flatten]] Taken take_turns_flat(const char* bytes, std::size_t from, std::size_t buffered,
                                       ItemWindow& window, const KnownWords& words,
                                       const RankedLimits& limits, Columns& turns, char stop) {
  return take_turns(bytes, from, buffered, window, words, limits, turns, stop);
}

[[gnu::flatten]] void pick_turns_flat(const Columns& turns, std::size_t count,
                                      const RankedLimits& limits, std::size_t* picks) {
  pick_turns(turns, count, limits, picks);
}

constexpr LanePath path = {Lanes::turns_that_pay, take_turns_flat, pick_turns_flat};
