#pragma once

#include "items/item_dialogue.h"

namespace rainsum {

// Asks for a continent name and answers the total rainfall of its
// countries, until a word that begins with the end mark.
void run_dialogue(items::ItemReader& in, console::TextWriter& out);

}  // namespace rainsum
