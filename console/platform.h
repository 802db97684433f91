#pragma once

// The operating system's own calls on the command line and the standard
// streams. Each system has its own source file beside this header.

#include <span>
#include <string_view>

#include "console/byte_streams.h"
#include "console/command_line.h"

namespace console::platform {

// A word of the command line as the system gives it: UTF-16 on Windows,
// whose narrow command line loses every letter its code page lacks; bytes
// elsewhere.
#ifdef _WIN32
using ArgumentChar = wchar_t;
#else
using ArgumentChar = char;
#endif
using Argument = std::basic_string_view<ArgumentChar>;

// Puts the standard streams in the mode the programs expect.
void prepare_standard_streams();

// What the command line asks, from `argc` and `argv` as main has them. The
// words it holds last for the run, each followed by a NUL.
CommandLine<ArgumentChar> read_command_line(int argc, char** argv);

// `word` in the texts' encoding, for a message; valid until the next call.
std::string_view argument_text(Argument word);

// Makes `file` the input in place of standard input: 0, or the errno value
// that says why it cannot be read. `file` is followed by a NUL.
int open_input(Argument file);

// From the file open_input opened, else from standard input.
ReadResult read_input(std::span<char> into);

bool write_standard_output(std::span<const char> bytes);

bool write_standard_error(std::span<const char> bytes);

// Once, after the program's last output is written: what the console
// needs before the program ends.
void finish_standard_streams(std::string_view closing_line);

}  // namespace console::platform
