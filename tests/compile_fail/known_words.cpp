// Compiled, never linked, by the tests known_words_limits.*: a list of
// known words within the limits compiles, and one past a limit does not,
// with an error that names the limit.

#include <array>
#include <string_view>

#include "turns/turn_lanes.h"

namespace {

#if defined(TOO_MANY_WORDS)
constexpr std::array<std::string_view, 9> words{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
#elif defined(EMPTY_WORD)
constexpr std::array<std::string_view, 2> words{"asia", ""};
#elif defined(TOO_LONG_WORD)
constexpr std::array<std::string_view, 2> words{"asia", "americas"};
#else
constexpr std::array<std::string_view, 8> words{"asia",    "africa", "america", "europe",
                                                "oseania", "x",      "abcdefg", "$"};
#endif

[[maybe_unused]] constexpr turns::KnownWords known{words};

}  // namespace
