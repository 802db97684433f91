#pragma once

#include "items/item_dialogue.h"

namespace popsum {

// Asks for a continent code and answers the total population of its
// countries, again while the code is negative.
void run_dialogue(items::ItemReader& in, console::TextWriter& out);

}  // namespace popsum
