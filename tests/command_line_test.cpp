#include "console/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Asks = console::CommandLine<char>::Asks;

struct ReaderCase {
  const char* name;
  std::vector<std::string_view> words;  // after the program's name
  bool slash_help;
  Asks asks;
  std::string_view file;      // with dialogue: the file read, or "" for standard input
  std::string_view at_fault;  // with unknown_option and extra_operand
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class CommandLineReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CommandLineReader, AsksWhatTheWordsSay) {
  const ReaderCase& c = GetParam();
  console::CommandLineReader<char> reader(c.slash_help);
  for (const std::string_view word : c.words) {
    reader.take(word);
  }
  const console::CommandLine<char> asked = reader.result();
  EXPECT_EQ(asked.asks, c.asks);
  EXPECT_EQ(asked.reads_file, !c.file.empty());
  EXPECT_EQ(asked.file, c.file);
  EXPECT_EQ(asked.at_fault, c.at_fault);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineReader,
    ::testing::Values(
        ReaderCase{"None", {}, false, Asks::dialogue, "", ""},
        ReaderCase{"OneFile", {"data.txt"}, false, Asks::dialogue, "data.txt", ""},
        ReaderCase{"DashIsStandardInput", {"-"}, false, Asks::dialogue, "", ""},
        ReaderCase{"Help", {"--help"}, false, Asks::help, "", ""},
        ReaderCase{"Version", {"--version"}, false, Asks::version, "", ""},
        ReaderCase{"HelpAfterOperands", {"a", "b", "--help"}, false, Asks::help, "", ""},
        ReaderCase{"FirstDecidingOptionWins",
                   {"--version", "--bogus", "--help"},
                   false,
                   Asks::version,
                   "",
                   ""},
        ReaderCase{
            "UnknownBeforeHelp", {"--bogus", "--help"}, false, Asks::unknown_option, "", "--bogus"},
        ReaderCase{"ShortOption", {"-h"}, false, Asks::unknown_option, "", "-h"},
        ReaderCase{"PrefixOfAnOption", {"--hel"}, false, Asks::unknown_option, "", "--hel"},
        ReaderCase{"SecondOperand", {"a.txt", "b.txt"}, false, Asks::extra_operand, "", "b.txt"},
        ReaderCase{
            "ThirdOperandNamesTheSecond", {"a", "b", "c"}, false, Asks::extra_operand, "", "b"},
        ReaderCase{"DashAndAFile", {"-", "a"}, false, Asks::extra_operand, "", "a"},
        ReaderCase{"DoubleDashEndsOptions", {"--", "--help"}, false, Asks::dialogue, "--help", ""},
        ReaderCase{"DoubleDashThenDash", {"--", "-"}, false, Asks::dialogue, "", ""},
        ReaderCase{"SecondDoubleDashIsAFile", {"--", "--"}, false, Asks::dialogue, "--", ""},
        ReaderCase{"SlashHelpOnWindows", {"/?"}, true, Asks::help, "", ""},
        ReaderCase{"SlashHelpElsewhereIsAFile", {"/?"}, false, Asks::dialogue, "/?", ""},
        ReaderCase{"OtherSlashWordIsAFile", {"/x"}, true, Asks::dialogue, "/x", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  std::string_view line;
  std::vector<std::string> words;  // after the program's name
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class WindowsCommandLine : public ::testing::TestWithParam<SplitCase> {};

// The cases of Microsoft's own table for the C runtime's start-up, and
// what Explorer passes for a file dropped on a program.
TEST_P(WindowsCommandLine, SplitsAsTheCRuntimeDoes) {
  const SplitCase& c = GetParam();
  // No more room than the interface promises is enough.
  std::vector<char> room(c.line.size() + 1, 'x');
  console::WindowsCommandLine<char> line(c.line, room);
  std::vector<std::string> words;
  std::string_view word;
  while (line.next(word)) {
    EXPECT_EQ(std::string_view(word.data(), word.size() + 1).back(), '\0')
        << "a word is followed by a NUL";
    words.emplace_back(word);
  }
  EXPECT_EQ(words, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WindowsCommandLine,
    ::testing::Values(
        SplitCase{"NameAlone", "rainfind.exe", {}},
        SplitCase{"NameAndSpaces", "rainfind.exe   \t ", {}},
        SplitCase{"QuotedSpaces", R"(p "a b c" d e)", {"a b c", "d", "e"}},
        SplitCase{"EscapedQuote", R"(p "ab\"c" "\\" d)", {R"(ab"c)", R"(\)", "d"}},
        SplitCase{"BackslashesBeforeOther", R"(p a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        SplitCase{"OddBackslashesBeforeQuote", R"(p a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        SplitCase{"EvenBackslashesBeforeQuote", R"(p a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        SplitCase{"DoubledQuoteInsideQuotes", R"(p a"b"" c d)", {R"(ab" c d)"}},
        SplitCase{"EmptyQuotedWord", R"(p "" x)", {"", "x"}},
        SplitCase{"TabsSeparate", "p\ta\t\tb", {"a", "b"}},
        SplitCase{"TrailingBackslashes", R"(p a\\)", {R"(a\\)"}},
        SplitCase{"UnclosedQuote", R"(p "a b)", {"a b"}},
        // The program's name takes no backslash rules: its quote closes.
        SplitCase{"QuotedNameEndingInBackslash", R"("C:\dir\" x)", {"x"}},
        SplitCase{"NameWithQuotedPart", R"(C:\"Program Files"\p.exe a)", {"a"}},
        SplitCase{"DroppedFile",
                  "\"C:\\Program Files\\continent-dialogues\\rainfind.exe\" "
                  "\"C:\\Users\\\xEA\xB9\x80\\\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0 1.txt\"",
                  {"C:\\Users\\\xEA\xB9\x80\\\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0 1.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Of a line longer than the room, only what fits is read, each word whole
// up to there.
TEST(WindowsCommandLineRoom, ReadsNoMoreThanFits) {
  std::string room(9, 'x');
  const std::string_view line = "p abc defgh ijk";
  console::WindowsCommandLine<char> words(line, std::span<char>(room).first(8));
  std::string_view word;
  ASSERT_TRUE(words.next(word));
  EXPECT_EQ(word, "abc");
  ASSERT_TRUE(words.next(word));
  EXPECT_EQ(word, "d");  // the line's first seven units, and a NUL
  EXPECT_FALSE(words.next(word));
  EXPECT_EQ(room.back(), 'x');
}

// The system's own width: a Korean path in UTF-16 comes through whole.
TEST(WindowsCommandLineWide, KeepsUtf16Units) {
  const std::u16string_view line = u"rainsum.exe \"D:\\\uAC15\uC218 \uC790\uB8CC.txt\" -";
  std::u16string room(line.size() + 1, u'x');
  console::WindowsCommandLine<char16_t> words(line, room);
  std::u16string_view word;
  ASSERT_TRUE(words.next(word));
  EXPECT_EQ(word, u"D:\\\uAC15\uC218 \uC790\uB8CC.txt");
  ASSERT_TRUE(words.next(word));
  EXPECT_EQ(word, u"-");
  EXPECT_FALSE(words.next(word));
}

}  // namespace
