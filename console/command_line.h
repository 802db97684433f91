#pragma once

// What a program is asked on its command line, and the splitting of a
// Windows command line into its words, which Windows leaves to each
// program. Written over the character type so that the words of a Windows
// command line, in UTF-16, are read by the same code as the bytes of a
// POSIX argv, and both are tested on any system.

#include <cstddef>
#include <span>
#include <string_view>

namespace console {

// `word` equals the ASCII text `ascii`.
template <class Char>
constexpr bool is_word(std::basic_string_view<Char> word, std::string_view ascii) {
  if (word.size() != ascii.size()) {
    return false;
  }
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] != static_cast<Char>(ascii[at])) {
      return false;
    }
  }
  return true;
}

template <class Char>
struct CommandLine {
  enum class Asks { dialogue, help, version, unknown_option, extra_operand };
  Asks asks = Asks::dialogue;
  // With dialogue: whether the input is `file` rather than standard input.
  bool reads_file = false;
  std::basic_string_view<Char> file;
  // With unknown_option or extra_operand: the word at fault.
  std::basic_string_view<Char> at_fault;
};

// Takes the words after the program's name one by one, as GNU's tools do:
// an option counts wherever it stands and the first that decides wins, so
// `prog a b --help` is answered with the help; "--" ends the options, and
// "-" is standard input. The views taken must outlive the reader.
template <class Char>
class CommandLineReader {
 public:
  using Word = std::basic_string_view<Char>;
  using Result = CommandLine<Char>;

  // `slash_help`: "/?" asks for the help too, as on Windows.
  explicit constexpr CommandLineReader(bool slash_help) : slash_help_(slash_help) {}

  constexpr void take(Word word) {
    if (decided_.asks != Result::Asks::dialogue) {
      return;
    }
    if (!options_ended_) {
      if (is_word(word, "--")) {
        options_ended_ = true;
        return;
      }
      if (is_word(word, "--help") || (slash_help_ && is_word(word, "/?"))) {
        decided_.asks = Result::Asks::help;
        return;
      }
      if (is_word(word, "--version")) {
        decided_.asks = Result::Asks::version;
        return;
      }
      if (word.size() > 1 && word[0] == static_cast<Char>('-')) {
        decided_.asks = Result::Asks::unknown_option;
        decided_.at_fault = word;
        return;
      }
    }
    if (operands_ == 0) {
      first_operand_ = word;
    } else if (operands_ == 1) {
      second_operand_ = word;
    }
    ++operands_;
  }

  constexpr Result result() const {
    if (decided_.asks != Result::Asks::dialogue) {
      return decided_;
    }
    Result asked;
    if (operands_ > 1) {
      asked.asks = Result::Asks::extra_operand;
      asked.at_fault = second_operand_;
    } else if (operands_ == 1 && !is_word(first_operand_, "-")) {
      asked.reads_file = true;
      asked.file = first_operand_;
    }
    return asked;
  }

 private:
  bool slash_help_;
  bool options_ended_ = false;
  Result decided_;
  std::size_t operands_ = 0;
  Word first_operand_;
  Word second_operand_;
};

// The words of a Windows command line after the program's name, split as
// the C runtime's start-up splits them for main: white space (space, tab)
// separates words outside double quotes; a quote opens or closes a quoted
// part and is dropped; 2n backslashes before a quote are n backslashes and
// 2n+1 are n and a literal quote; other backslashes are themselves; inside
// quotes, "" is a literal quote. The program's name ends at the first
// white space outside quotes and takes no backslash rules. File names
// cannot hold a quote, so for the paths a program is given, as Explorer
// quotes them, every one of the C runtimes' and CommandLineToArgvW's
// variants of these rules agrees.
template <class Char>
class WindowsCommandLine {
 public:
  using Word = std::basic_string_view<Char>;

  // Each word is kept in `into`, followed by a NUL; each word's view lasts
  // as long as `into`. No word is longer than the part of the line it
  // comes from, so room for line.size() + 1 units holds them all; of a
  // longer line, only as much is read as `into` has room for.
  WindowsCommandLine(Word line, std::span<Char> into)
      : rest_(line.substr(0, into.empty() ? 0 : into.size() - 1)), into_(into) {
    skip_program_name();
  }

  // The next word; false when none is left.
  bool next(Word& word) {
    skip_white_space();
    if (rest_.empty()) {
      return false;
    }
    const std::size_t start = used_;
    bool quoted = false;
    while (!rest_.empty() && (quoted || !is_white_space(rest_.front()))) {
      if (rest_.front() == static_cast<Char>('\\') || rest_.front() == static_cast<Char>('"')) {
        take_backslashes_and_quote(quoted);
      } else {
        put(rest_.front(), 1);
        rest_.remove_prefix(1);
      }
    }
    put(Char{}, 1);
    word = Word(into_.data() + start, used_ - start - 1);
    return true;
  }

 private:
  static bool is_white_space(Char c) {
    return c == static_cast<Char>(' ') || c == static_cast<Char>('\t');
  }

  // A run of backslashes, and the quote after it if there is one.
  void take_backslashes_and_quote(bool& quoted) {
    std::size_t backslashes = 0;
    while (backslashes < rest_.size() && rest_[backslashes] == static_cast<Char>('\\')) {
      ++backslashes;
    }
    const bool before_quote =
        backslashes < rest_.size() && rest_[backslashes] == static_cast<Char>('"');
    put(static_cast<Char>('\\'), before_quote ? backslashes / 2 : backslashes);
    rest_.remove_prefix(backslashes);
    if (!before_quote) {
      return;
    }
    if (backslashes % 2 == 1) {
      put(static_cast<Char>('"'), 1);
    } else if (quoted && rest_.size() > 1 && rest_[1] == static_cast<Char>('"')) {
      put(static_cast<Char>('"'), 1);
      rest_.remove_prefix(1);
    } else {
      quoted = !quoted;
    }
    rest_.remove_prefix(1);
  }

  void skip_white_space() {
    while (!rest_.empty() && is_white_space(rest_.front())) {
      rest_.remove_prefix(1);
    }
  }

  void skip_program_name() {
    bool quoted = false;
    while (!rest_.empty() && (quoted || !is_white_space(rest_.front()))) {
      if (rest_.front() == static_cast<Char>('"')) {
        quoted = !quoted;
      }
      rest_.remove_prefix(1);
    }
  }

  // Never past the room: the constructor read no more of the line than fits.
  void put(Char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      into_[used_++] = c;
    }
  }

  Word rest_;
  std::span<Char> into_;
  std::size_t used_ = 0;
};

}  // namespace console
