#pragma once

// rainfind's dialogue on each path of its reads of many turns, for the
// tests and fuzz targets that hold every path to the same answers; the
// program runs the path its build pins (run_dialogue).

#include "items/item_dialogue.h"
#include "turns/path_request.h"

namespace rainfind {

console::Dialogue dialogue_on(console::PathRequest path);

}  // namespace rainfind
