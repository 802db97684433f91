#pragma once

// The encoding the programs' texts are written in, and where a run of such
// bytes can be cut without splitting a character. The Windows console is
// written in UTF-16, so bytes must be converted in whole characters.

#include <cstddef>
#include <string_view>

namespace console {

enum class TextEncoding { euc_kr, utf8 };

#ifdef TEXT_ENCODING_UTF8
inline constexpr TextEncoding text_encoding = TextEncoding::utf8;
#else
inline constexpr TextEncoding text_encoding = TextEncoding::euc_kr;
#endif

// How many bytes a character takes that begins with `lead`. Bytes that
// cannot begin one count as a character of their own, so no byte is held
// back for good.
constexpr std::size_t character_size(char lead, TextEncoding encoding) {
  const auto byte = static_cast<unsigned char>(lead);
  if (encoding == TextEncoding::euc_kr) {
    // Code page 949: a lead byte 0x81 to 0xFE, then one trail byte.
    return byte >= 0x81 && byte <= 0xFE ? 2 : 1;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    return 2;
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    return 3;
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    return 4;
  }
  return 1;
}

// The length of the longest start of `bytes` that ends on a character
// boundary, when `bytes` itself starts on one.
constexpr std::size_t whole_characters(std::string_view bytes, TextEncoding encoding) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t size = character_size(bytes[at], encoding);
    if (size > bytes.size() - at) {
      break;
    }
    at += size;
  }
  return at;
}

}  // namespace console
