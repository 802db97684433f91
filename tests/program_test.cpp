// The built programs as child processes: pipes, a conversation at the
// prompt, failing streams and items of a gigabyte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "support/child_process.h"
#include "support/expected_text.h"

namespace {

using namespace testing_support::expected;
using testing_support::Child;
using testing_support::InputFrom;
using testing_support::OutputTo;
using testing_support::ProgramEnd;
using testing_support::run_program;

// all_programs copies these strings, so it has to stay below them: globals in one file are
// initialised in order of definition.
const std::string popsum_path = POPSUM_PATH;
const std::string rainsum_path = RAINSUM_PATH;
const std::string rainfind_path = RAINFIND_PATH;
const std::string all_programs[] = {popsum_path, rainsum_path, rainfind_path};

struct PipedCase {
  const char* name;
  std::string program;
  std::string input;
  std::string output;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its bytes.
void PrintTo(const PipedCase& c, std::ostream* out) { *out << c.name; }

class ThroughPipes : public ::testing::TestWithParam<PipedCase> {};

// A program ended by a signal leaves exit_status at -1, so the check for 0 catches that as well.
TEST_P(ThroughPipes, WritesExactlyTheDialogue) {
  const ProgramEnd end = run_program(GetParam().program, GetParam().input);
  EXPECT_EQ(end.output, GetParam().output);
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_EQ(end.errors, "");
}

// In PopsumTurns, -1 brings the message and a zero total, x only the bad-value text, and 0 the
// figure 148.00 with no prompt after it, because the program has ended. RainfindTurns asks for
// exactly 1534.7 and still expects Korea, so the comparison includes equality. In the last case
// nan is refused, -1e999 is accepted as a very low amount, and the carriage return counts as white
// space.
INSTANTIATE_TEST_SUITE_P(
    Programs, ThroughPipes,
    ::testing::Values(PipedCase{"PopsumTurns", popsum_path, "-1 x\n0\n",
                                code_prompt + no_such_continent + population("    0.00") +
                                    code_prompt + bad_value + code_prompt + population("  148.00")},
                      PipedCase{"PopsumEmptyInput", popsum_path, "", code_prompt},
                      PipedCase{"RainsumTurns", rainsum_path, "asia africa $\n",
                                name_prompt + rainfall(" 3125.40") + name_prompt +
                                    rainfall("  675.90") + name_prompt + no_such_continent +
                                    rainfall("    0.00")},
                      PipedCase{"RainsumEndOfInput", rainsum_path, "europe\n",
                                name_prompt + rainfall("    0.00") + name_prompt},
                      PipedCase{"RainfindTurns", rainfind_path, "asia 1534.7 $ 0\n",
                                name_prompt + amount_prompt + country("Korea") + country("Japan") +
                                    name_prompt + amount_prompt + bad_value},
                      PipedCase{"RainfindBadAmountAndCrLf", rainfind_path, "america nan -1e999\r\n",
                                name_prompt + amount_prompt + bad_value + amount_prompt +
                                    country("USA") + name_prompt}),
    [](const auto& info) { return std::string(info.param.name); });

// The input has no final newline, so only the end of input ends the $. OutputTo::pipe is spelled
// out to reach the arguments parameter behind it.
TEST(Programs, IgnoreTheirArguments) {
  const ProgramEnd end = run_program(rainsum_path, "asia $", OutputTo::pipe, {"--help", "x"});
  EXPECT_EQ(end.output, name_prompt + rainfall(" 3125.40") + name_prompt + no_such_continent +
                            rainfall("    0.00"));
  EXPECT_EQ(end.exit_status, 0);
}

// Each answer is typed only once its prompt is on the screen: a program
// that held its prompt back until it had read more would stall here.
TEST(Programs, ShowEachPromptBeforeWaitingForTheAnswer) {
  using std::chrono::milliseconds;
  // The last reply of each conversation holds no prompt, because that answer ends the dialogue.
  const struct {
    std::string program;
    std::vector<std::pair<std::string, std::string>> turns;  // answer, then what it brings
  } conversations[] = {
      {popsum_path,
       {{"-1\n", no_such_continent + population("    0.00") + code_prompt},
        {"1\n", population("    6.70")}}},
      {rainsum_path,
       {{"asia\n", rainfall(" 3125.40") + name_prompt},
        {"$\n", no_such_continent + rainfall("    0.00")}}},
      {rainfind_path,
       {{"asia\n", amount_prompt},
        {"x\n", bad_value + amount_prompt},
        {"1550\n", country("Japan") + name_prompt},
        {"$\n", amount_prompt},
        {"0\n", bad_value}}},
  };
  for (const auto& conversation : conversations) {
    Child child(conversation.program, InputFrom::pipe, OutputTo::pipe);
    const std::string first_prompt =
        conversation.program == popsum_path ? code_prompt : name_prompt;
    ASSERT_TRUE(child.wait_for_output_ending(first_prompt, milliseconds(5000)));
    std::string expected_output = first_prompt;
    // expected_output grows to everything written since the start, so each wait compares the full
    // text, not just the latest reply. The input stays open throughout, so end of input cannot be
    // what pushes a held-back answer out.
    for (const auto& [answer, reply] : conversation.turns) {
      child.send(answer);
      expected_output += reply;
      ASSERT_TRUE(child.wait_for_output_ending(expected_output, milliseconds(5000)))
          << conversation.program << " after " << answer << " wrote only: " << child.output();
    }
    const ProgramEnd end = child.finish(std::chrono::seconds(5));
    EXPECT_EQ(end.output, expected_output);
    EXPECT_EQ(end.exit_status, 0);
  }
}

struct Fault {
  const char* name;
  InputFrom input;
  OutputTo output;
};

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

class StreamFault : public ::testing::TestWithParam<Fault> {};

// A program that cannot read its input or write its answers ends at once,
// says nothing on standard error and never reports success.
TEST_P(StreamFault, EndsWithStatusOne) {
  for (const std::string& program : all_programs) {
    Child child(program, GetParam().input, GetParam().output);
    // One line serves all three programs: popsum takes -1 twice, refuses asia and takes 5, rainsum
    // reads names, and rainfind reads names and amounts in turn. With a closed or directory input
    // the parent holds no writing end and send returns at once.
    child.send("-1 -1 asia 5 asia 5 asia 5 asia 5\n");
    const ProgramEnd end = child.finish(std::chrono::seconds(10));
    EXPECT_FALSE(end.timed_out) << program;
    // Only a pipe without a reader may end the program by signal: the child starts with the
    // default SIGPIPE action, so a write can kill it before it can return status 1.
    const bool broken_pipe = GetParam().output == OutputTo::closed_pipe && end.signal == SIGPIPE;
    EXPECT_TRUE(end.exit_status == 1 || broken_pipe)
        << program << " exit " << end.exit_status << " signal " << end.signal;
    EXPECT_EQ(end.errors, "") << program;
  }
}

// /dev/full opens normally but fails writes with ENOSPC, and a directory opens for reading but
// fails the read itself.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFault,
    ::testing::Values(Fault{"OutputIsAFullDevice", InputFrom::pipe, OutputTo::dev_full},
                      Fault{"OutputIsClosed", InputFrom::pipe, OutputTo::closed},
                      Fault{"OutputReaderIsGone", InputFrom::pipe, OutputTo::closed_pipe},
                      Fault{"InputIsClosed", InputFrom::closed, OutputTo::pipe},
                      Fault{"InputIsADirectory", InputFrom::directory, OutputTo::pipe}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- items of a gigabyte, made on the fly ----------------------------------

// `head`, then `filler` repeated up to one gibibyte, then `tail`.
testing_support::InputGenerator huge_item(std::string head, char filler, std::string tail) {
  constexpr std::size_t gibibyte = std::size_t{1} << 30;
  // The closure keeps sent, the position in the imagined text, so each call resumes where the last
  // one stopped; at total it returns 0, which ends the feed. With the head "asia 1590." and a
  // block of 1048576 bytes, the first call copies 10 bytes singly and fills the other 1048566 in
  // one run.
  return [head, filler, tail, sent = std::size_t{0}](std::span<char> into) mutable {
    const std::size_t total = head.size() + gibibyte + tail.size();
    std::size_t count = 0;
    while (count < into.size() && sent < total) {
      if (sent < head.size()) {
        into[count] = head[sent];
      } else if (sent < head.size() + gibibyte) {
        // The run is limited by the room left in the block and the filler still due. It advances
        // both counters itself, hence the continue past the increments below.
        const std::size_t run = std::min({into.size() - count, head.size() + gibibyte - sent});
        std::fill_n(into.begin() + static_cast<std::ptrdiff_t>(count), run, filler);
        count += run;
        sent += run;
        continue;
      } else {
        into[count] = tail[sent - head.size() - gibibyte];
      }
      ++count;
      ++sent;
    }
    return count;
  };
}

struct HugeCase {
  const char* name;
  std::string program;
  std::string head;
  char filler;
  std::string tail;
  std::string output;
};

void PrintTo(const HugeCase& c, std::ostream* out) { *out << c.name; }

class HugeItem : public ::testing::TestWithParam<HugeCase> {};

#if defined(SANITIZED_BUILD)
// No limit: sanitizer run-times take far more than the programs' own pages.
#elif defined(EMULATED_PROGRAMS)
// The emulator's own code, heap and translated code count as well: qemu 7.2
// takes 7 MiB to run a program on empty input and 11 MiB on these. The limit
// still tells a bounded read from one that keeps the item.
constexpr int peak_limit_kib = 32 * 1024;
#else
constexpr int peak_limit_kib = 4 * 1024;
#endif

TEST_P(HugeItem, IsAnsweredInBoundedMemory) {
  const HugeCase& c = GetParam();
  const std::string report = ::testing::TempDir() + "peak_" + c.name;
  // The launcher passes the program's exit status on, so its own failures, 124 to 127, also break
  // the check for 0. It writes the report after the program ends, which is why the file is read
  // only after finish.
  Child child(PEAK_MEMORY_PATH, InputFrom::pipe, OutputTo::pipe, {report, c.program});
  child.feed(huge_item(c.head, c.filler, c.tail), std::chrono::seconds(240));
  const ProgramEnd end = child.finish(std::chrono::seconds(30));
  EXPECT_FALSE(end.timed_out);
  EXPECT_EQ(end.output, c.output);
  EXPECT_EQ(end.exit_status, 0);
  // Stays 0 if the report cannot be read, and the check for more than 0 then fails.
  long peak_kib = 0;
  std::ifstream(report) >> peak_kib;
  EXPECT_GT(peak_kib, 0);
#ifndef SANITIZED_BUILD
  EXPECT_LT(peak_kib, peak_limit_kib) << "peak resident size in KiB";
#endif
  RecordProperty("peak_resident_kib", std::to_string(peak_kib));
  std::cout << c.name << ": peak resident size " << peak_kib << " KiB\n";
}

// The items after the filler show that reading resumes in the right place. 1590 with a gibibyte of
// zeros and 0001 behind the point is still below 1590.7 and above 1534.7, so Japan is listed and
// Korea is not. In PopsumNumber the 2 follows all the zeros: the value is -2, a zero total without
// the message for -1, whereas losing that digit would give 0 and the answer 148.00.
INSTANTIATE_TEST_SUITE_P(
    Gigabyte, HugeItem,
    ::testing::Values(
        HugeCase{"RainsumWord", rainsum_path, "asia", 'a', " asia $",
                 name_prompt + no_such_continent + rainfall("    0.00") + name_prompt +
                     rainfall(" 3125.40") + name_prompt + no_such_continent + rainfall("    0.00")},
        HugeCase{"RainfindNumber", rainfind_path, "asia 1590.", '0', "0001 $ 0",
                 name_prompt + amount_prompt + country("Japan") + name_prompt + amount_prompt +
                     bad_value},
        HugeCase{"PopsumNumber", popsum_path, "-", '0', "2 1",
                 code_prompt + population("    0.00") + code_prompt + population("    6.70")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
