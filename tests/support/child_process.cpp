#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

Pipe make_pipe() {
  std::array<int, 2> ends{};
  // Without O_CLOEXEC the program would inherit the writing end of its own input and never see end
  // of file. The copies dup2 makes on 0, 1 and 2 lack the flag and survive exec.
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  return {ends[0], ends[1]};
}

void close_fd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

// Sets up the child's descriptors 0, 1 and 2 and runs the program.
[[noreturn]] void become_program(const std::vector<std::string>& command, InputFrom input,
                                 OutputTo output, const Pipe& in, const Pipe& out,
                                 const Pipe& err) {
  // An ignored signal stays ignored across exec, and the parent ignores SIGPIPE, so the default
  // has to be restored here.
  static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
  switch (input) {
    case InputFrom::pipe:
      ::dup2(in.read_end, 0);
      break;
    case InputFrom::closed:
      ::close(0);
      break;
    case InputFrom::directory:
      ::dup2(::open("/", O_RDONLY | O_DIRECTORY), 0);
      break;
  }
  switch (output) {
    case OutputTo::pipe:
    case OutputTo::closed_pipe:
      ::dup2(out.write_end, 1);
      break;
    case OutputTo::dev_full:
      ::dup2(::open("/dev/full", O_WRONLY), 1);
      break;
    case OutputTo::closed:
      ::close(1);
      break;
  }
  ::dup2(err.write_end, 2);
  // The extra slot stays null, the terminator execv needs. If execv returns, _exit leaves without
  // flushing stdio buffers copied from the parent.
  std::vector<char*> argv(command.size() + 1, nullptr);
  std::transform(command.begin(), command.end(), argv.begin(),
                 [](const std::string& word) { return const_cast<char*>(word.c_str()); });
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

Child::Child(const std::string& path, InputFrom input, OutputTo output,
             const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // A program that stops reading must not take the test down with it.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  Pipe in = make_pipe();
  Pipe out = make_pipe();
  Pipe err = make_pipe();
  pid_ = ::fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    become_program(command, input, output, in, out, err);
  }
  // A writing end left open in the parent would keep output and errors from ever reaching end of
  // file.
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  input_ = in.write_end;
  output_ = out.read_end;
  errors_ = err.read_end;
  if (input != InputFrom::pipe) {
    close_fd(input_);
  }
  if (output == OutputTo::closed_pipe) {
    close_fd(output_);
  }
  // POLLOUT promises some room, not room for a whole block, so a blocking write could hang while
  // the program itself waits for its output to be read.
  for (const int fd : {input_, output_, errors_}) {
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
  }
}

Child::~Child() {
  // The guard matters: kill with -1 would signal every process this user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  close_fd(input_);
  close_fd(output_);
  close_fd(errors_);
}

bool Child::pump(Clock::time_point deadline, std::span<const char>* to_send) {
  const auto now = Clock::now();
  if (now >= deadline) {
    return false;
  }
  std::vector<pollfd> watched;
  if (to_send != nullptr && input_ >= 0) {
    watched.push_back({input_, POLLOUT, 0});
  }
  for (const int fd : {output_, errors_}) {
    if (fd >= 0) {
      watched.push_back({fd, POLLIN, 0});
    }
  }
  if (watched.empty()) {
    return true;
  }
  // The cast rounds down, so 0.4 ms left would become a poll of 0 that spins; adding 1 makes it
  // wait.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
  ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()) + 1);
  for (const pollfd& entry : watched) {
    if (entry.revents == 0) {
      continue;
    }
    if (entry.fd == input_) {
      const ssize_t sent = ::write(input_, to_send->data(), to_send->size());
      if (sent > 0) {
        *to_send = to_send->subspan(static_cast<std::size_t>(sent));
      } else if (errno != EAGAIN) {
        close_fd(input_);  // the program has stopped reading
      }
      continue;
    }
    std::array<char, 65536> block{};
    const ssize_t got = ::read(entry.fd, block.data(), block.size());
    if (got > 0) {
      (entry.fd == output_ ? end_.output : end_.errors)
          .append(block.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EAGAIN) {
      close_fd(entry.fd == output_ ? output_ : errors_);
    }
  }
  return true;
}

// Also false when the output closes before the text has appeared.
bool Child::wait_for_output_ending(std::string_view text, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!end_.output.ends_with(text)) {
    if (output_ < 0 || !pump(deadline, nullptr)) {
      return false;
    }
  }
  return true;
}

// Gives up after ten seconds or when the program stops reading, and drops the rest without
// reporting it.
void Child::send(std::string_view text) {
  std::span<const char> rest(text.data(), text.size());
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!rest.empty() && input_ >= 0 && pump(deadline, &rest)) {
  }
}

void Child::close_input() { close_fd(input_); }

void Child::feed(const InputGenerator& input, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  std::vector<char> block(1 << 20);
  for (;;) {
    const std::size_t count = input(block);
    if (count == 0) {
      break;
    }
    std::span<const char> rest(block.data(), count);
    // Once the input is closed, further blocks are still generated but dropped.
    while (!rest.empty() && input_ >= 0) {
      if (!pump(deadline, &rest)) {
        end_.timed_out = true;
        return;
      }
    }
  }
  close_input();
}

ProgramEnd Child::finish(std::chrono::seconds limit) {
  close_input();
  const auto deadline = Clock::now() + limit;
  // Draining comes before waiting, since a program blocked on a full pipe would never exit.
  while (output_ >= 0 || errors_ >= 0) {
    if (!pump(deadline, nullptr)) {
      end_.timed_out = true;
      break;
    }
  }
  int status = 0;
  pid_t reaped = 0;
  // WNOHANG with short sleeps keeps the deadline in force; a plain waitpid could block past it.
  while ((reaped = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (reaped != pid_) {
    end_.timed_out = true;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  // Tells the destructor that there is nothing left to kill or reap.
  pid_ = -1;
  if (WIFEXITED(status)) {
    end_.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end_.signal = WTERMSIG(status);
  }
  return end_;
}

ProgramEnd run_program(const std::string& path, std::string_view input, OutputTo output,
                       const std::vector<std::string>& arguments) {
  Child child(path, InputFrom::pipe, output, arguments);
  child.send(input);
  return child.finish(std::chrono::seconds(30));
}

}  // namespace test_support
