#pragma once

// Texts whose variable part is known before the first turn, made once.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace console {

// The fields of a pattern that prepared texts fill in.
inline constexpr std::string_view fixed_point_field = "%8.2f";
inline constexpr std::string_view string_field = "%s";

// The most characters "%8.2f" writes for a finite double: a sign, the 309
// digits of the largest double, the point and two decimals.
inline constexpr std::size_t widest_fixed_point = 1 + 309 + 1 + 2;

// A short text kept in place. A text that does not fit is a fault of the
// program's own data, found when the text is made: the program stops and
// says so rather than writing a text cut short.
class PreparedText {
 public:
  static constexpr std::size_t capacity = 448;

  PreparedText() = default;
  // `pattern` with its first `field` replaced by `value`.
  PreparedText(std::string_view pattern, std::string_view field, std::string_view value);
  // The pieces one after another.
  static PreparedText joined(std::initializer_list<std::string_view> pieces);

  std::string_view view() const { return {bytes_.data(), size_}; }
  // All `capacity` bytes may be read; those past size() are zero.
  const char* data() const { return bytes_.data(); }
  std::size_t size() const { return size_; }
  void append(std::string_view text);

 private:
  std::array<char, capacity> bytes_{};
  std::size_t size_ = 0;
};

// The size of `pattern` once its `field` holds a value of `value_size` bytes.
constexpr std::size_t filled_size(std::string_view pattern, std::string_view field,
                                  std::size_t value_size) {
  return pattern.size() - field.size() + value_size;
}

// `pattern` with its "%8.2f" field filled with `value`: fixed point with
// two decimals, right-aligned in at least eight characters.
PreparedText fill_fixed_point(std::string_view pattern, double value);

}  // namespace console
