// Micro-benchmarks of the reader and the result formatting, in-process.
//   build/release/bin/micro_benchmarks

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "console/prepared_text.h"
#include "items/item_reader.h"
#include "support/memory_streams.h"
#include "support/paths.h"
#include "texts/texts.h"
#include "turns/many_turns.h"
#include "turns/paths.h"

namespace {

// `count` copies of `item`, each followed by a line end.
std::string repeated(const std::string& item, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += item;
    // The last copy gets its line end too, so even the final item is ended by white space and not
    // by the end of the input.
    text += '\n';
  }
  return text;
}

constexpr int items = 100000;

template <typename Read>
void read_all(benchmark::State& state, const std::string& input, Read read) {
  for (auto _ : state) {
    test_support::StringSource source(input, 1 << 16);
    test_support::StringSink sink;
    console::TextWriter writer(sink);
    items::ItemReader reader(source, writer);
    while (read(reader)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void read_words(benchmark::State& state) {
  items::Word word;
  read_all(state, repeated("america", items), [&word](items::ItemReader& reader) {
    return reader.read_word(word) == items::ItemRead::stored;
  });
}

void read_codes(benchmark::State& state) {
  std::int32_t code = 0;
  read_all(state, repeated("-123", items), [&code](items::ItemReader& reader) {
    return reader.read_code(code) == items::ItemRead::stored;
  });
}

void read_amounts(benchmark::State& state) {
  double amount = 0.0;
  read_all(state, repeated("1534.7", items), [&amount](items::ItemReader& reader) {
    return reader.read_amount(amount) == items::ItemRead::stored;
  });
}

void read_long_amounts(benchmark::State& state) {
  double amount = 0.0;
  read_all(state, repeated("1534.70000000000004547473508864641189575195312", items),
           [&amount](items::ItemReader& reader) {
             return reader.read_amount(amount) == items::ItemRead::stored;
           });
}

// Whole turns taken by the lanes alone, on each path, from the first
// 64 KiB of turns like rainfind's benchmark input, read again and again.
void take_turns(benchmark::State& state, turns::TakeTurns take) {
  static constexpr std::array<std::string_view, 5> names = {"asia", "africa", "america", "europe",
                                                            "oseania"};
  static constexpr turns::KnownWords known(names);
  static constexpr std::array<std::string_view, 10> turns = {
      "asia 1534.7", "africa 675.9", "europe 2.5e2", "oseania 1230.4", "america 0",
      "Asia 1e3",    "asia 1234.5",  "x 987.6",      "africa -5",      "europe 1590.7"};
  std::string input;
  for (std::size_t i = 0; input.size() < (1 << 16); i = (i * 7 + 3) % turns.size()) {
    input += turns[i];
    input += '\n';
  }
  input.append(turns::amount_reach, ' ');
  turns::Columns taken{};
  std::int64_t count = 0;
  for (auto _ : state) {
    turns::ItemWindow window;
    std::size_t at = 0;
    while (input.size() - at >= turns::shortest_input) {
      window.go_on_from(0, at);
      const turns::Taken took = take(input.data(), at, input.size(), window, known,
                                     test_support::limits_of_no_doubt(), taken, '$');
      benchmark::DoNotOptimize(taken);
      count += static_cast<std::int64_t>(took.count);
      at = took.end;
    }
  }
  state.SetItemsProcessed(count);
}

// Each path's lanes, where the processor runs them.
void take_turns_by(benchmark::State& state, const turns::PathRow& row) {
  if (const turns::LanePath* lanes = row.on_this_processor()) {
    take_turns(state, lanes->take);
  } else {
    state.SkipWithError("this processor does not run the path");
  }
}

// A benchmark for each row of the table of paths.
const bool lane_benchmarks_registered = [] {
  for (const turns::PathRow& row : turns::lane_paths) {
    benchmark::RegisterBenchmark(("take_turns_" + std::string(row.name)).c_str(), take_turns_by,
                                 row);
  }
  return true;
}();

// The benchmark library hands every benchmark a mutable state.
// cppcheck-suppress constParameterCallback
void format_total(benchmark::State& state) {
  double total = 3125.4;
  for (auto _ : state) {
    // The compiler must assume that `total` may have changed, so it cannot format the line once
    // and reuse it for every pass.
    benchmark::DoNotOptimize(total);
    const console::PreparedText line = console::fill_fixed_point(texts::rainfall_total, total);
    benchmark::DoNotOptimize(line.view().data());
  }
}

BENCHMARK(read_words);
BENCHMARK(read_codes);
BENCHMARK(read_amounts);
BENCHMARK(read_long_amounts);
BENCHMARK(format_total);

}  // namespace

// The main defined here runs the benchmarks registered above and takes the library's flags:
// --benchmark_filter=take_turns runs just the two lane benchmarks.
BENCHMARK_MAIN();
