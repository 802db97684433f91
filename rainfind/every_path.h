#pragma once

// rainfind's dialogue on each path of its reads of many turns, for the
// tests and fuzz targets that hold every path to the same answers; the
// program runs the path its build pins (run_dialogue).

#include "items/item_dialogue.h"
#include "turns/path_request.h"

namespace rainfind {

// `pacing` every_turn reads by the lanes at every turn they may, as the
// tests that put turns at every place of the lanes need.
console::Dialogue dialogue_on(console::PathRequest path,
                              console::ReadPacing pacing = console::ReadPacing::paying);

}  // namespace rainfind
