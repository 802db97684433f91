#pragma once

#include "console/dialogue.h"

namespace rainfind {

// Asks for a continent name and a rainfall amount and lists the countries
// of that continent whose rainfall reaches the amount, until a word that
// begins with the end mark.
void run_dialogue(console::ItemReader& in, console::TextWriter& out);

}  // namespace rainfind
