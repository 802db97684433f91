#pragma once

#include <cstdint>

#include "countrydata/country_data.h"
#include "items/item_dialogue.h"

namespace popsum {

// The total population of the countries of the continent `code`, added in
// table order.
double total_population(const countrydata::CountryTable& table, std::int32_t code);

// Asks for a continent code and answers the total population of its
// countries, again while the code is negative.
void run_dialogue(items::ItemReader& in, console::TextWriter& out);

}  // namespace popsum
