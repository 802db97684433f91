#pragma once

// Every text the dialogues write, as the exact bytes they write: EUC-KR,
// the Korean code page 949 of the console, with the Korean beside each; or
// UTF-8 when the build asks for it. The fields "%8.2f" and "%s" are filled
// in as console::PreparedText fills them.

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

}  // namespace utf8

// The texts the programs write, chosen when they are built.
#ifdef TEXT_ENCODING_UTF8
using namespace utf8;
#else
using namespace euc_kr;
#endif

}  // namespace texts
