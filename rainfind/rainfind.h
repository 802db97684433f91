#pragma once

#include <cstdint>

#include "console/prepared_text.h"
#include "countrydata/country_data.h"
#include "items/item_dialogue.h"
#include "turns/many_turns.h"

namespace rainfind {

// A turn's answer for the continent `code` and the amount: a line for each
// of its countries whose rainfall reaches the amount, in table order; for
// code -1, a word that names no continent, the bad-value message.
console::PreparedText countries_found(const countrydata::CountryTable& table, std::int32_t code,
                                      double amount);

// Asks for a continent name and a rainfall amount and lists the countries
// of that continent whose rainfall reaches the amount, until a word that
// begins with the end mark; turns that come in bulk are read many at once
// by the lanes of `path` (turns/paths.h; none where it is null).
void run_dialogue(items::ItemReader& in, console::TextWriter& out, const turns::LanePath* path);

}  // namespace rainfind
