#include "console/prepared_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace console {
namespace {

constexpr std::size_t fixed_point_width = 8;
constexpr int fixed_point_decimals = 2;

}  // namespace

PreparedText::PreparedText(std::string_view pattern, std::string_view field,
                           std::string_view value) {
  const std::size_t at = pattern.find(field);
  if (at == std::string_view::npos) {
    append(pattern);
    return;
  }
  append(pattern.substr(0, at));
  append(value);
  append(pattern.substr(at + field.size()));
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
    static_cast<void>(
        std::fputs("a prepared text is longer than PreparedText::capacity\n", stderr));
    std::abort();
  }
  size_ += text.copy(bytes_.data() + size_, capacity - size_);
}

PreparedText fixed_point_8_2(double value) {
  std::array<char, PreparedText::capacity> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                    std::chars_format::fixed, fixed_point_decimals);
  const std::string_view number(digits.data(),
                                static_cast<std::size_t>(result.ptr - digits.data()));
  PreparedText text;
  for (std::size_t width = number.size(); width < fixed_point_width; ++width) {
    text.append(" ");
  }
  text.append(number);
  return text;
}

PreparedText fill_fixed_point(std::string_view pattern, double value) {
  return PreparedText(pattern, fixed_point_field, fixed_point_8_2(value).view());
}

}  // namespace console
