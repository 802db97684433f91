#pragma once

// The operating system's own read and write calls on the standard streams.
// Each system has its own source file beside this header.

#include <span>
#include <string_view>

#include "console/byte_streams.h"

namespace console::platform {

// Puts the standard streams in the mode the programs expect.
void prepare_standard_streams();

ReadResult read_standard_input(std::span<char> into);

bool write_standard_output(std::span<const char> bytes);

// Once, after the dialogue's last output is written: what the console
// needs before the program ends.
void finish_standard_streams(std::string_view closing_line);

}  // namespace console::platform
