#pragma once

// Runs a built program as a child process with pipes on its standard
// streams, for tests that talk to it as a user or a script would.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

enum class InputFrom { pipe, closed, directory };
enum class OutputTo { pipe, dev_full, closed, closed_pipe };

struct ProgramEnd {
  std::string output;    // standard output, when it was a pipe
  std::string errors;    // standard error
  int exit_status = -1;  // -1 unless the program exited
  int signal = 0;        // the signal that ended it, if one did
  bool timed_out = false;
};

// Produces the next bytes of input into `into`; 0 ends the input.
using InputGenerator = std::function<std::size_t(std::span<char> into)>;

class Child {
 public:
  Child(const std::string& path, InputFrom input, OutputTo output,
        const std::vector<std::string>& arguments = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Waits until the output so far ends with `text`.
  bool wait_for_output_ending(std::string_view text, std::chrono::milliseconds limit);
  void send(std::string_view text);
  void close_input();
  // Feeds `input` to the end, then closes it, collecting output meanwhile.
  void feed(const InputGenerator& input, std::chrono::seconds limit);
  // Closes the input, collects the rest of the output and reaps the child.
  ProgramEnd finish(std::chrono::seconds limit);

  const std::string& output() const { return end_.output; }

 private:
  // One round of moving bytes; false once the deadline has passed.
  bool pump(std::chrono::steady_clock::time_point deadline, std::span<const char>* to_send);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  ProgramEnd end_;
};

ProgramEnd run_program(const std::string& path, std::string_view input,
                       OutputTo output = OutputTo::pipe,
                       const std::vector<std::string>& arguments = {});

}  // namespace test_support
