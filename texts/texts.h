#pragma once

// Every text the programs write, as the exact bytes they write: EUC-KR,
// the Korean code page 949 of the console, with the Korean beside each; or
// UTF-8 when the build asks for it. The fields "%8.2f" and "%s" are filled
// in as console::PreparedText fills them. The help's English half is ASCII,
// the same in either encoding.

#include <array>
#include <string_view>

namespace texts {

// As the Windows console with code page 949 shows them.
namespace euc_kr {

// "대륙코드를 입력하시오> "
inline constexpr std::string_view code_prompt =
    "\xB4\xEB\xB7\xFA\xC4\xDA\xB5\xE5\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xC3\xBF\xC0> ";

// "대륙이름을 입력하시오> "
inline constexpr std::string_view name_prompt =
    "\xB4\xEB\xB7\xFA\xC0\xCC\xB8\xA7\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xC3\xBF\xC0> ";

// "강수량을 입력하시오> "
inline constexpr std::string_view amount_prompt =
    "\xB0\xAD\xBC\xF6\xB7\xAE\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xC3\xBF\xC0> ";

// "그런 대륙은 존재하지 않습니다. \n"
inline constexpr std::string_view no_such_continent =
    "\xB1\xD7\xB7\xB1 \xB4\xEB\xB7\xFA\xC0\xBA \xC1\xB8\xC0\xE7\xC7\xCF\xC1\xF6 "
    "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9. \n";

// "값을 잘못 입력하셨습니다. \n"
inline constexpr std::string_view bad_value =
    "\xB0\xAA\xC0\xBB \xC0\xDF\xB8\xF8 "
    "\xC0\xD4\xB7\xC2\xC7\xCF\xBC\xCC\xBD\xC0\xB4\xCF\xB4\xD9. \n";

// "총 인구수=%8.2f \n"
inline constexpr std::string_view population_total = "\xC3\xD1 \xC0\xCE\xB1\xB8\xBC\xF6=%8.2f \n";

// "총 강수량=%8.2f \n"
inline constexpr std::string_view rainfall_total = "\xC3\xD1 \xB0\xAD\xBC\xF6\xB7\xAE=%8.2f \n";

// "국가=%s\n"
inline constexpr std::string_view country_found = "\xB1\xB9\xB0\xA1=%s\n";

// "아무 키나 누르면 창이 닫힙니다.\n": on Windows, after the dialogue, in a
// console window that closes when the program ends.
inline constexpr std::string_view key_closes_window =
    "\xBE\xC6\xB9\xAB \xC5\xB0\xB3\xAA \xB4\xA9\xB8\xA3\xB8\xE9 \xC3\xA2\xC0\xCC "
    "\xB4\xDD\xC8\xFC\xB4\xCF\xB4\xD9.\n";

// The help that --help writes: its usage line, "사용법: NAME [파일]".
// "사용법: "
inline constexpr std::string_view help_usage = "\xBB\xE7\xBF\xEB\xB9\xFD: ";

// " [파일]\n"
inline constexpr std::string_view help_operand = " [\xC6\xC4\xC0\xCF]\n";

// What each program does, after the usage line.
// "대륙 코드를 묻고 그 대륙에 속한 나라들의 인구를 더한 합계를 씁니다.\n"
// "코드가 음수인 동안 다시 묻습니다.\n"
inline constexpr std::string_view popsum_about =
    "\xB4\xEB\xB7\xFA \xC4\xDA\xB5\xE5\xB8\xA6 \xB9\xAF\xB0\xED \xB1\xD7 "
    "\xB4\xEB\xB7\xFA\xBF\xA1 \xBC\xD3\xC7\xD1 \xB3\xAA\xB6\xF3\xB5\xE9\xC0\xC7 "
    "\xC0\xCE\xB1\xB8\xB8\xA6 \xB4\xF5\xC7\xD1 \xC7\xD5\xB0\xE8\xB8\xA6 "
    "\xBE\xB9\xB4\xCF\xB4\xD9.\n"
    "\xC4\xDA\xB5\xE5\xB0\xA1 \xC0\xBD\xBC\xF6\xC0\xCE \xB5\xBF\xBE\xC8 \xB4\xD9\xBD\xC3 "
    "\xB9\xAF\xBD\xC0\xB4\xCF\xB4\xD9.\n";

// "대륙 이름을 묻고 그 대륙에 속한 나라들의 강수량을 더한 합계를 씁니다.\n"
// "$로 시작하는 낱말의 차례가 끝날 때까지 되풀이합니다.\n"
inline constexpr std::string_view rainsum_about =
    "\xB4\xEB\xB7\xFA \xC0\xCC\xB8\xA7\xC0\xBB \xB9\xAF\xB0\xED \xB1\xD7 "
    "\xB4\xEB\xB7\xFA\xBF\xA1 \xBC\xD3\xC7\xD1 \xB3\xAA\xB6\xF3\xB5\xE9\xC0\xC7 "
    "\xB0\xAD\xBC\xF6\xB7\xAE\xC0\xBB \xB4\xF5\xC7\xD1 \xC7\xD5\xB0\xE8\xB8\xA6 "
    "\xBE\xB9\xB4\xCF\xB4\xD9.\n"
    "$\xB7\xCE \xBD\xC3\xC0\xDB\xC7\xCF\xB4\xC2 \xB3\xB9\xB8\xBB\xC0\xC7 "
    "\xC2\xF7\xB7\xCA\xB0\xA1 \xB3\xA1\xB3\xAF \xB6\xA7\xB1\xEE\xC1\xF6 "
    "\xB5\xC7\xC7\xAE\xC0\xCC\xC7\xD5\xB4\xCF\xB4\xD9.\n";

// "대륙 이름과 강수량을 묻고 그 대륙에서 강수량이 그 양 이상인 나라를 씁니다.\n"
// "$로 시작하는 낱말의 차례가 끝날 때까지 되풀이합니다.\n"
inline constexpr std::string_view rainfind_about =
    "\xB4\xEB\xB7\xFA \xC0\xCC\xB8\xA7\xB0\xFA \xB0\xAD\xBC\xF6\xB7\xAE\xC0\xBB "
    "\xB9\xAF\xB0\xED \xB1\xD7 \xB4\xEB\xB7\xFA\xBF\xA1\xBC\xAD "
    "\xB0\xAD\xBC\xF6\xB7\xAE\xC0\xCC \xB1\xD7 \xBE\xE7 \xC0\xCC\xBB\xF3\xC0\xCE "
    "\xB3\xAA\xB6\xF3\xB8\xA6 \xBE\xB9\xB4\xCF\xB4\xD9.\n"
    "$\xB7\xCE \xBD\xC3\xC0\xDB\xC7\xCF\xB4\xC2 \xB3\xB9\xB8\xBB\xC0\xC7 "
    "\xC2\xF7\xB7\xCA\xB0\xA1 \xB3\xA1\xB3\xAF \xB6\xA7\xB1\xEE\xC1\xF6 "
    "\xB5\xC7\xC7\xAE\xC0\xCC\xC7\xD5\xB4\xCF\xB4\xD9.\n";

// The file operand and the options.
// "파일을 주면 키보드 대신 그 파일을 읽습니다. -는 표준 입력입니다.\n"
// "  --help     이 도움말을 쓰고 끝냅니다.\n"
// "  --version  버전을 쓰고 끝냅니다.\n"
inline constexpr std::string_view help_options =
    "\xC6\xC4\xC0\xCF\xC0\xBB \xC1\xD6\xB8\xE9 \xC5\xB0\xBA\xB8\xB5\xE5 \xB4\xEB\xBD\xC5 "
    "\xB1\xD7 \xC6\xC4\xC0\xCF\xC0\xBB \xC0\xD0\xBD\xC0\xB4\xCF\xB4\xD9. -\xB4\xC2 "
    "\xC7\xA5\xC1\xD8 \xC0\xD4\xB7\xC2\xC0\xD4\xB4\xCF\xB4\xD9.\n"
    "  --help     \xC0\xCC \xB5\xB5\xBF\xF2\xB8\xBB\xC0\xBB \xBE\xB2\xB0\xED "
    "\xB3\xA1\xB3\xC0\xB4\xCF\xB4\xD9.\n"
    "  --version  \xB9\xF6\xC0\xFC\xC0\xBB \xBE\xB2\xB0\xED "
    "\xB3\xA1\xB3\xC0\xB4\xCF\xB4\xD9.\n";

// On Windows, where /? asks for the help too.
// "  /?         --help와 같습니다.\n"
inline constexpr std::string_view help_slash =
    "  /?         --help\xBF\xCD \xB0\xB0\xBD\xC0\xB4\xCF\xB4\xD9.\n";

}  // namespace euc_kr

// The same texts for UTF-8 terminals; this file is UTF-8.
namespace utf8 {

inline constexpr std::string_view code_prompt = "대륙코드를 입력하시오> ";
inline constexpr std::string_view name_prompt = "대륙이름을 입력하시오> ";
inline constexpr std::string_view amount_prompt = "강수량을 입력하시오> ";
inline constexpr std::string_view no_such_continent = "그런 대륙은 존재하지 않습니다. \n";
inline constexpr std::string_view bad_value = "값을 잘못 입력하셨습니다. \n";
inline constexpr std::string_view population_total = "총 인구수=%8.2f \n";
inline constexpr std::string_view rainfall_total = "총 강수량=%8.2f \n";
inline constexpr std::string_view country_found = "국가=%s\n";
inline constexpr std::string_view key_closes_window = "아무 키나 누르면 창이 닫힙니다.\n";

inline constexpr std::string_view help_usage = "사용법: ";
inline constexpr std::string_view help_operand = " [파일]\n";
inline constexpr std::string_view popsum_about =
    "대륙 코드를 묻고 그 대륙에 속한 나라들의 인구를 더한 합계를 씁니다.\n"
    "코드가 음수인 동안 다시 묻습니다.\n";
inline constexpr std::string_view rainsum_about =
    "대륙 이름을 묻고 그 대륙에 속한 나라들의 강수량을 더한 합계를 씁니다.\n"
    "$로 시작하는 낱말의 차례가 끝날 때까지 되풀이합니다.\n";
inline constexpr std::string_view rainfind_about =
    "대륙 이름과 강수량을 묻고 그 대륙에서 강수량이 그 양 이상인 나라를 씁니다.\n"
    "$로 시작하는 낱말의 차례가 끝날 때까지 되풀이합니다.\n";
inline constexpr std::string_view help_options =
    "파일을 주면 키보드 대신 그 파일을 읽습니다. -는 표준 입력입니다.\n"
    "  --help     이 도움말을 쓰고 끝냅니다.\n"
    "  --version  버전을 쓰고 끝냅니다.\n";
inline constexpr std::string_view help_slash = "  /?         --help와 같습니다.\n";

}  // namespace utf8

// The texts the programs write, chosen when they are built.
#ifdef TEXT_ENCODING_UTF8
using namespace utf8;
#else
using namespace euc_kr;
#endif

// The help's English half, the same bytes in either encoding.
namespace english {

inline constexpr std::string_view help_usage = "Usage: ";
inline constexpr std::string_view help_operand = " [FILE]\n";
inline constexpr std::string_view popsum_about =
    "Asks for a continent code and writes the total population of its\n"
    "countries; asks again while the code is negative.\n";
inline constexpr std::string_view rainsum_about =
    "Asks for a continent name and writes the total rainfall of its countries,\n"
    "turn after turn, until a word that begins with $ has had its turn.\n";
inline constexpr std::string_view rainfind_about =
    "Asks for a continent name and a rainfall amount and lists the countries of\n"
    "that continent whose rainfall is at least the amount, until a turn whose\n"
    "word begins with $.\n";
inline constexpr std::string_view help_options =
    "Reads FILE, when one is given, in place of the keyboard; - is standard input.\n"
    "  --help     write this help and exit\n"
    "  --version  write the version and exit\n";
inline constexpr std::string_view help_slash = "  /?         the same as --help\n";

}  // namespace english

// The options each half lists: /? asks for the help on Windows alone.
#ifdef _WIN32
inline constexpr std::string_view help_slash_korean = help_slash;
inline constexpr std::string_view help_slash_english = english::help_slash;
#else
inline constexpr std::string_view help_slash_korean;
inline constexpr std::string_view help_slash_english;
#endif

// What --help writes for the program `name`, piece by piece: the Korean
// half, a blank line, the English half.
constexpr std::array<std::string_view, 13> help_for(std::string_view name,
                                                    std::string_view korean_about,
                                                    std::string_view english_about) {
  return {help_usage,
          name,
          help_operand,
          korean_about,
          help_options,
          help_slash_korean,
          "\n",
          english::help_usage,
          name,
          english::help_operand,
          english_about,
          english::help_options,
          help_slash_english};
}

// The names the programs are installed under, as their texts give them.
inline constexpr std::string_view popsum_name = "popsum";
inline constexpr std::string_view rainsum_name = "rainsum";
inline constexpr std::string_view rainfind_name = "rainfind";

inline constexpr auto popsum_help = help_for(popsum_name, popsum_about, english::popsum_about);
inline constexpr auto rainsum_help = help_for(rainsum_name, rainsum_about, english::rainsum_about);
inline constexpr auto rainfind_help =
    help_for(rainfind_name, rainfind_about, english::rainfind_about);

}  // namespace texts
