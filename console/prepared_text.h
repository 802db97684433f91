#pragma once

// Texts whose variable part is known before the first turn, made once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// A short text kept in place.
class PreparedText {
 public:
  static constexpr std::size_t capacity = 400;

  PreparedText() = default;
  // `pattern` with its first `field` replaced by `value`.
  PreparedText(std::string_view pattern, std::string_view field, std::string_view value);

  std::string_view view() const { return {bytes_.data(), size_}; }
  // Adds as much of `text` as fits.
  void append(std::string_view text);

 private:

  std::array<char, capacity> bytes_{};
  std::size_t size_ = 0;
};

// `value` the way "%8.2f" writes it: fixed point with two decimals,
// right-aligned in at least eight characters.
PreparedText fixed_point_8_2(double value);

// `pattern` with its "%8.2f" field filled with `value`.
PreparedText fill_fixed_point(std::string_view pattern, double value);

// The result line of every code, for totals indexed by code; any other code
// totals zero.
template <std::size_t Codes>
class TotalLines {
 public:
  TotalLines(std::string_view pattern, const std::array<double, Codes>& totals)
      : zero_(fill_fixed_point(pattern, 0.0)) {
    for (std::size_t code = 0; code < Codes; ++code) {
      lines_[code] = fill_fixed_point(pattern, totals[code]);
    }
  }

  std::string_view for_code(std::int64_t code) const {
    const bool indexed = code >= 0 && static_cast<std::uint64_t>(code) < Codes;
    return indexed ? lines_[static_cast<std::size_t>(code)].view() : zero_.view();
  }

 private:
  std::array<PreparedText, Codes> lines_;
  PreparedText zero_;
};

}  // namespace console
