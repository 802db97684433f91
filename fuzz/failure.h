#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

// Reports a broken promise with the input that broke it and stops, so that
// libFuzzer keeps the input as a finding.
[[noreturn]] inline void fail(const char* what, std::string_view detail) {
  const auto shown = static_cast<int>(std::min<std::size_t>(detail.size(), 160));
  static_cast<void>(std::fprintf(stderr, "\n*** %s: %.*s\n", what, shown, detail.data()));
  std::abort();
}

}  // namespace fuzzing
