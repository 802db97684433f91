// Micro-benchmarks of the reader and the result formatting, in-process.
//   build/release/bin/micro_benchmarks

#include <benchmark/benchmark.h>

#include <string>

#include "console/item_reader.h"
#include "console/prepared_text.h"
#include "support/memory_streams.h"
#include "texts/texts.h"

namespace {

// `count` copies of `item`, each followed by a line end.
std::string repeated(const std::string& item, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += item;
    text += '\n';
  }
  return text;
}

constexpr int items = 100000;

template <typename Read>
void read_all(benchmark::State& state, const std::string& input, Read read) {
  for (auto _ : state) {
    testing_support::StringSource source(input, 1 << 16);
    testing_support::StringSink sink;
    console::TextWriter writer(sink);
    console::ItemReader reader(source, writer);
    while (read(reader)) {
    }
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void read_words(benchmark::State& state) {
  console::Word word;
  read_all(state, repeated("america", items), [&word](console::ItemReader& reader) {
    return reader.read_word(word) == console::ItemRead::stored;
  });
}

void read_codes(benchmark::State& state) {
  std::int32_t code = 0;
  read_all(state, repeated("-123", items), [&code](console::ItemReader& reader) {
    return reader.read_code(code) == console::ItemRead::stored;
  });
}

void read_amounts(benchmark::State& state) {
  double amount = 0.0;
  read_all(state, repeated("1534.7", items), [&amount](console::ItemReader& reader) {
    return reader.read_amount(amount) == console::ItemRead::stored;
  });
}

void read_long_amounts(benchmark::State& state) {
  double amount = 0.0;
  read_all(state, repeated("1534.70000000000004547473508864641189575195312", items),
           [&amount](console::ItemReader& reader) {
             return reader.read_amount(amount) == console::ItemRead::stored;
           });
}

// The benchmark library hands every benchmark a mutable state.
// cppcheck-suppress constParameterCallback
void format_total(benchmark::State& state) {
  double total = 3125.4;
  for (auto _ : state) {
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

BENCHMARK_MAIN();
