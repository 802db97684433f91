#include "console/prepared_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace console {
namespace {

// A fault of the program's own data: it stops and says so.
[[noreturn]] void stop_on_fault(const char* what) {
  static_cast<void>(std::fputs(what, stderr));
  std::abort();
}

}  // namespace

PreparedText::PreparedText(std::string_view pattern, std::string_view field,
                           std::string_view value) {
  const std::size_t at = pattern.find(field);
  if (at == std::string_view::npos) {
    append(pattern);
    return;
  }
  std::string_view after = pattern;
  after.remove_prefix(at + field.size());
  append({pattern.data(), at});
  append(value);
  append(after);
}

PreparedText PreparedText::joined(std::initializer_list<std::string_view> pieces) {
  PreparedText text;
  for (const std::string_view piece : pieces) {
    text.append(piece);
  }
  return text;
}

void PreparedText::append(std::string_view text) {
  if (text.size() > capacity - size_) {
    stop_on_fault("a prepared text is longer than PreparedText::capacity\n");
  }
  std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
  size_ += text.size();
}

namespace {

// By the C library's own "%8.2f", whose digits are exact, rounded to
// nearest, ties to even (glibc's, and MinGW-w64's own, which
// __USE_MINGW_ANSI_STDIO picks over msvcrt's); the programs never leave
// the "C" locale, whose point is ".".
PreparedText fixed_point_8_2(double value) {
  std::array<char, widest_fixed_point + 1> number{};
  const int length = std::snprintf(number.data(), number.size(), "%8.2f", value);
  if (length < 0 || static_cast<std::size_t>(length) >= number.size()) {
    stop_on_fault("a number is wider than widest_fixed_point\n");
  }
  return PreparedText::joined({{number.data(), static_cast<std::size_t>(length)}});
}

}  // namespace

PreparedText fill_fixed_point(std::string_view pattern, double value) {
  return PreparedText(pattern, fixed_point_field, fixed_point_8_2(value).view());
}

}  // namespace console
