#include "rainfind/rainfind.h"

#include <array>

#include "console/prepared_text.h"
#include "console/texts.h"
#include "countrydata/country_data.h"

namespace rainfind {
namespace {

using countrydata::COUNTRY_COUNT;

// The line each country is listed with.
std::array<console::PreparedText, COUNTRY_COUNT> country_lines(
    const countrydata::CountryTable& table) {
  std::array<console::PreparedText, COUNTRY_COUNT> lines;
  for (int row = 0; row < COUNTRY_COUNT; ++row) {
    lines[row] = console::PreparedText(texts::country_found, texts::string_field,
                                       countrydata::name_of(table[row].name));
  }
  return lines;
}

// Reads the amount, asking again after each item that is not a number.
console::ItemRead ask_amount(console::ItemReader& in, console::TextWriter& out, double& amount) {
  out.write(texts::amount_prompt);
  console::ItemRead read = in.read_amount(amount);
  while (read == console::ItemRead::malformed) {
    out.write(texts::bad_value);
    out.write(texts::amount_prompt);
    read = in.read_amount(amount);
  }
  return read;
}

}  // namespace

void run_dialogue(console::ItemReader& in, console::TextWriter& out) {
  const countrydata::CountryTable table = countrydata::build_country_table();
  const auto lines = country_lines(table);
  console::Word word;
  do {
    out.write(texts::name_prompt);
    double amount = 0.0;
    if (in.read_word(word) != console::ItemRead::item ||
        ask_amount(in, out, amount) != console::ItemRead::item) {
      return;
    }
    const std::int32_t code = countrydata::find_continent(word.text());
    if (code == countrydata::NO_CONTINENT) {
      out.write(texts::bad_value);
    }
    for (int row = 0; row < COUNTRY_COUNT; ++row) {
      if (table[row].continent == code && table[row].rainfall >= amount) {
        out.write(lines[row].view());
      }
    }
  } while (!word.starts_with(countrydata::END_MARK));
}

}  // namespace rainfind
