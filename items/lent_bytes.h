#pragma once

// For a reader of many turns at once: the item reader's buffered bytes,
// from which it takes whole items and leaves the rest to the item reads.

#include "items/buffered_bytes.h"
#include "items/item_reader.h"

namespace items {

inline BufferedBytes& lent_bytes(ItemReader& reader) { return reader; }

}  // namespace items
