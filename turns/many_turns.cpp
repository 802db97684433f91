#include "turns/many_turns.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#include "items/lent_bytes.h"
#include "items/long_amount.h"

namespace turns {

static_assert(items::leading_scan_past < amount_reach, "the leading digits are read within reach");

bool settled_long_amount(const char* item, std::size_t length, std::int64_t place,
                         const RankedLimits& limits, items::DecimalAmount& amount) {
  items::DecimalAmount first{};
  bool cut = false;
  if (!items::scan_leading_amount(item, length, first, cut)) {
    return false;
  }
  // The pick counts the limits at least the digits, negated for a
  // negative amount. Where more was cut, the whole amount lies strictly
  // between two integers, `low` and `low` + 1, and counts alike unless a
  // limit is `low`, which reaches `low` and not `low` + 1: in doubt.
  const RankedLimits::Row& row = limits.row(place, first.exponent);
  const std::int64_t low = first.negative ? -first.digits - 1 : first.digits;
  // Every limit compared, with no test between them, and `cut` taken in
  // as a bit: both come late, from the whole scan, and a branch on either
  // would be mispredicted whenever they change.
  unsigned at_a_limit = 0;
  for (std::size_t rank = 0; rank < RankedLimits::ranks; ++rank) {
    at_a_limit |= static_cast<unsigned>(row[rank] == low) << rank;
  }
  amount = first;
  const unsigned in_doubt = at_a_limit & -static_cast<unsigned>(cut);
  if (in_doubt != 0) [[unlikely]] {
    return settled_as(settled_doubt(item, length, place, limits, in_doubt), amount);
  }
  return true;
}

// Kept out of the reads' loops, which it would crowd for the few amounts
// that come here.
[[gnu::noinline]] Doubt settled_doubt(const char* item, std::size_t length, std::int64_t place,
                                      const RankedLimits& limits, unsigned ranks) {
  items::LongAmount parts{};
  double nearest = 0;
  if (!items::scan_long_amount(item, length, parts) || !items::nearest_double(parts, nearest)) {
    return Doubt::left;
  }
  unsigned passed = 0;
  for (unsigned left = ranks; left != 0; left &= left - 1) {
    const auto rank = static_cast<std::size_t>(std::countr_zero(left));
    passed |= static_cast<unsigned>(nearest >= limits.least_passing[place][rank]) << rank;
  }
  if (passed == 0) {
    return Doubt::passes_none;
  }
  return passed == ranks ? Doubt::passes : Doubt::left;
}

ManyTurns::ManyTurns(items::ItemReader& reader, const KnownWords& words, char stop,
                     const LanePath* path, const RankedLimits& limits)
    : bytes_(items::lent_bytes(reader)),
      words_(words),
      stop_(stop),
      lanes_(path),
      limits_(limits) {}

std::size_t ManyTurns::read() {
  taken_ = 0;
  if (lanes_ == nullptr) {
    wait_turns_ = ~std::size_t{0};
    return 0;
  }
  const std::size_t from = bytes_.taken();
  const std::string_view held = bytes_.held();
  if (held.size() - from < shortest_input) {
    return 0;
  }
  window_.go_on_from(bytes_.dropped(), from);
  const Taken taken =
      lanes_->take(held.data(), from, held.size(), window_, words_, limits_, turns_, stop_);
  bytes_.take(taken.end - from);
  if (taken.count < lanes_->turns_that_pay) {
    wait_turns_ = std::min(2 * wait_turns_ + 1, longest_wait);
  } else {
    wait_turns_ = taken.count < most ? wait_turns_ / 2 : 0;
  }
  taken_ = taken.count;
  return taken.count;
}

}  // namespace turns
