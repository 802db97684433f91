// peak_memory REPORT PROGRAM [ARGUMENT...]
//
// Runs PROGRAM with this process's standard streams and writes its peak
// resident size in KiB to the file REPORT. A child's peak counts the pages
// it shares with its parent before exec, so a large test or benchmark
// cannot measure a small program directly; this launcher is small itself.
// Exits with the program's status, or 128 plus the signal that ended it;
// 124 to 127 when it could not run the program or write the report.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    return 125;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
    return 126;
  }
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr) {
    return 124;
  }
  const bool written = std::fprintf(report, "%ld\n", usage.ru_maxrss) > 0;
  if (std::fclose(report) != 0 || !written) {
    return 124;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
