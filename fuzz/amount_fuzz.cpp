// The amount reader against a plain model of its grammar: every number it
// accepts must be the longest prefix the grammar allows and read as the C
// library's strtod reads that prefix; every item it rejects must have no
// such prefix and be discarded up to the next white space. The scan of an
// amount is held to the same model, and the lanes on each path to the
// scan, as four turns' amounts side by side.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "failure.h"
#include "items/amount_scan.h"
#include "items/decimal_amount.h"
#include "items/item_reader.h"
#include "items/long_amount.h"
#include "support/memory_streams.h"
#include "support/paths.h"
#include "support/plain_items.h"
#include "support/plain_models.h"

namespace {

using test_support::is_white;
using test_support::same_parts;

// The item `run` as the amount of four turns in a row, which the vector
// paths read side by side: each path takes all four, as the scan took it, or
// none.
void check_lane_turns(std::string_view run, bool taken, const items::DecimalAmount& amount) {
  static constexpr std::array<std::string_view, 1> names = {"w"};
  static constexpr turns::KnownWords known(names);
  std::string turns;
  for (int turn = 0; turn < 4; ++turn) {
    turns.append("w ").append(run).append("\n");
  }
  turns.append(turns::shortest_input, ' ');
  for (const test_support::RunnablePath& path : test_support::runnable_lane_paths()) {
    turns::Columns columns{};
    const turns::Taken took =
        test_support::take_fresh(*path.lanes, turns.data(), turns.size(), known, columns, '$');
    if (took.count != (taken ? 4 : 0)) {
      fuzzing::fail("the lanes took an amount other than the scan did", run);
    }
    for (std::size_t turn = 0; turn < took.count; ++turn) {
      if (!same_parts(test_support::amount_of(columns, turn), amount) || columns.words[turn] != 1) {
        fuzzing::fail("the lanes read an amount other than the scan did", run);
      }
    }
  }
}

// The scan of the item `run` (up to white space), the long amounts' scan
// where it declines, and the lanes': when either takes it, it must be the
// whole item read as the number `expected`, and where the long one's
// leading digits settle it, that number.
void check_scan(std::string_view run, std::size_t length, double expected) {
  if (run.size() > 3 * items::longest_scanned) {
    return;
  }
  std::string padded(run);
  padded.append(items::scan_reach, ' ');
  items::DecimalAmount scanned{};
  bool taken = items::scan_amount(padded.data(), run.size(), scanned);
  double value = taken ? scanned.value() : expected;
  items::LongAmount long_parts{};
  if (!taken && items::scan_long_amount(padded.data(), run.size(), long_parts)) {
    taken = true;
    long_parts.cut_to_decimal(scanned);
    if (!items::nearest_double(long_parts, value)) {
      value = expected;
    }
  }
  check_lane_turns(run, taken, scanned);
  if (taken && (length != run.size() ||
                std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(expected))) {
    fuzzing::fail("the scan took an amount the item read does not", run);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The last byte picks how the input arrives: in pieces of 1 to 5 bytes,
  // or whole, where most items are read straight from a full buffer.
  const std::size_t pick = size > 0 ? data[size - 1] % 6 : 0;
  test_support::StringSource source(input, pick == 5 ? size : 1 + pick);
  test_support::StringSink sink;
  console::TextWriter writer(sink);
  items::ItemReader reader(source, writer);
  std::size_t at = 0;
  for (;;) {
    while (at < input.size() && is_white(input[at])) {
      ++at;
    }
    double amount = 0.0;
    const items::ItemRead read = reader.read_amount(amount);
    const std::string_view rest = input.substr(at);
    std::size_t run = 0;
    while (run < rest.size() && !is_white(rest[run])) {
      ++run;
    }
    if (rest.empty()) {
      if (read != items::ItemRead::end) {
        fuzzing::fail("an item was read past the end", "");
      }
      return 0;
    }
    const std::size_t length = test_support::amount_length(rest);
    if (length == 0) {
      check_scan(rest.substr(0, run), 0, 0.0);
      if (read != items::ItemRead::malformed) {
        fuzzing::fail("accepted an item that is no number", rest);
      }
      while (at < input.size() && !is_white(input[at])) {
        ++at;
      }
      continue;
    }
    if (read != items::ItemRead::stored) {
      fuzzing::fail("rejected a number", rest.substr(0, length));
    }
    const std::string number(rest.substr(0, length));
    const double expected = std::strtod(number.c_str(), nullptr);
    if (std::bit_cast<std::uint64_t>(amount) != std::bit_cast<std::uint64_t>(expected)) {
      fuzzing::fail("read a number other than the nearest double", number);
    }
    check_scan(rest.substr(0, run), length, expected);
    at += length;
  }
}
