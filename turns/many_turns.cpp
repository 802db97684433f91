#include "turns/many_turns.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "items/lent_bytes.h"
#include "items/long_amount.h"

namespace turns {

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
  if (cut && std::ranges::find(row, low) != row.end()) {
    return false;
  }
  amount = first;
  return true;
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
  if (taken.count < lanes_->turns_that_pay + lanes_->scanned_turns_back * taken.scanned) {
    wait_turns_ = std::min(2 * wait_turns_ + 1, longest_wait);
  } else {
    wait_turns_ = taken.count < most ? wait_turns_ / 2 : 0;
  }
  taken_ = taken.count;
  return taken.count;
}

}  // namespace turns
