#pragma once

#include <cstdint>

#include "countrydata/country_data.h"
#include "items/item_dialogue.h"

namespace rainsum {

// The total rainfall of the countries of the continent `code`, added in
// table order.
double total_rainfall(const countrydata::CountryTable& table, std::int32_t code);

// Asks for a continent name and answers the total rainfall of its
// countries, until a word that begins with the end mark.
void run_dialogue(items::ItemReader& in, console::TextWriter& out);

}  // namespace rainsum
