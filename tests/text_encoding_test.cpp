// Where a run of text bytes may be cut: the Windows console is written in
// whole characters, and a write that ends inside one must keep its start.

#include "console/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "texts/texts.h"

namespace {

using console::TextEncoding;
using console::whole_characters;

struct Characters {
  TextEncoding encoding;
  std::vector<std::string> characters;  // the text, one character at a time
};

// Every cut of the text keeps exactly the characters that end before it.
void expect_cuts_between_characters(const Characters& text) {
  std::string joined;
  std::vector<std::size_t> boundaries{0};
  for (const std::string& character : text.characters) {
    joined += character;
    boundaries.push_back(joined.size());
  }
  std::size_t last_boundary = 0;
  for (std::size_t cut = 0; cut <= joined.size(); ++cut) {
    if (std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end()) {
      last_boundary = cut;
    }
    EXPECT_EQ(whole_characters(std::string_view(joined).substr(0, cut), text.encoding),
              last_boundary)
        << "cut after " << cut << " bytes";
  }
}

TEST(WholeCharacters, CutsOnlyBetweenCharacters) {
  const std::vector<Characters> texts = {
      // "대륙> \n" and the two ends of code page 949's lead bytes.
      {TextEncoding::euc_kr, {"\xB4\xEB", "\xB7\xFA", ">", " ", "\n"}},
      {TextEncoding::euc_kr, {"a", "\x81\x41", "\xFE\xFE", "\x80", "\xFF", "z"}},
      // The same in UTF-8, with characters of two and four bytes.
      {TextEncoding::utf8, {"대", "륙", ">", " ", "\n"}},
      {TextEncoding::utf8, {"\xC3\xA9", "\xF0\x9F\x98\x80", "a", "\x80", "\xFF", "\xC2\xA0"}},
  };
  for (const Characters& text : texts) {
    expect_cuts_between_characters(text);
  }
}

// The programs' own texts never end inside a character.
TEST(WholeCharacters, TakesEveryTextWhole) {
  for (const std::string_view text :
       {texts::code_prompt, texts::name_prompt, texts::amount_prompt, texts::no_such_continent,
        texts::bad_value, texts::population_total, texts::rainfall_total, texts::country_found,
        texts::key_closes_window}) {
    EXPECT_EQ(whole_characters(text, console::text_encoding), text.size()) << text;
  }
}

}  // namespace
