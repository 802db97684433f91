#pragma once

// Plain, slow models of the three dialogues, written from their rules with
// strings and the C library alone, for the fuzz targets and the
// differential test to compare against.

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

// Length of the longest prefix of `text` that is an amount, 0 if none.
std::size_t amount_length(std::string_view text);

std::string popsum_model(std::string_view text);
std::string rainsum_model(std::string_view text);
std::string rainfind_model(std::string_view text);

}  // namespace test_support
