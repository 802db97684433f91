#pragma once

#include <string_view>

#include "console/byte_streams.h"
#include "console/item_reader.h"
#include "console/text_writer.h"

namespace console {

// A program's whole conversation: it returns when the program is done or
// when `in` has no item left.
using Dialogue = void (*)(ItemReader& in, TextWriter& out);

// Runs `dialogue` over the two streams and flushes what it wrote, asking
// for `many_turns` as the path of reads of many turns. The exit status: 0,
// or 1 when the input could not be read or the output not written.
int run_dialogue(Dialogue dialogue, ByteSource& input, ByteSink& output,
                 PathRequest many_turns = PathRequest::fastest);

// The same over the process's standard input and output, on the path the
// build pins (MANY_TURNS_PATH, fastest unless set). Where the program's
// console window closes when it ends, `closing_line` is written after the
// dialogue and the window waits for a key.
int run_on_standard_streams(Dialogue dialogue, std::string_view closing_line);

}  // namespace console
