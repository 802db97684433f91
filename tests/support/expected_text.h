#pragma once

// Expected output, spelled with the stored texts (which texts_test checks
// against the Korean) and the shown figures written out by hand.

#include <string>
#include <string_view>

#include "texts/texts.h"

namespace test_support::expected {

inline std::string fill(std::string_view pattern, std::string_view field, std::string_view value) {
  std::string text(pattern);
  return text.replace(text.find(field), field.size(), value);
}

// "총 인구수=" with the figure as "%8.2f" shows it.
inline std::string population(std::string_view shown) {
  return fill(texts::population_total, "%8.2f", shown);
}

// "총 강수량=" with the figure as "%8.2f" shows it.
inline std::string rainfall(std::string_view shown) {
  return fill(texts::rainfall_total, "%8.2f", shown);
}

inline std::string country(std::string_view name) { return fill(texts::country_found, "%s", name); }

inline const std::string code_prompt(texts::code_prompt);
inline const std::string name_prompt(texts::name_prompt);
inline const std::string amount_prompt(texts::amount_prompt);
inline const std::string no_such_continent(texts::no_such_continent);
inline const std::string bad_value(texts::bad_value);

}  // namespace test_support::expected
