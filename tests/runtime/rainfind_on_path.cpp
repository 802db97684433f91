// rainfind's dialogue on the standard streams by the path its first
// argument names (none or a row of turns/paths.h), read as the program
// paces it, for the test of what each path costs against the item reads.
// With --paths, it lists the paths this processor runs, a line each.

#include <algorithm>
#include <cstdio>
#include <span>

#include "rainfind/rainfind.h"
#include "support/paths.h"
#include "texts/texts.h"

namespace {

// The path of `name` among those this processor runs, or null.
const test_support::RunnablePath* runnable_path(const char* name) {
  const std::span<const test_support::RunnablePath> paths = test_support::runnable_paths();
  const auto found =
      std::ranges::find(paths, std::string_view(name), &test_support::RunnablePath::name);
  return found == paths.end() ? nullptr : &*found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--paths") {
    for (const test_support::RunnablePath& path : test_support::runnable_paths()) {
      std::printf("%.*s\n", static_cast<int>(path.name.size()), path.name.data());
    }
    return 0;
  }
  const test_support::RunnablePath* const path = argc == 2 ? runnable_path(argv[1]) : nullptr;
  if (path == nullptr) {
    return 2;
  }
  const console::ProgramTexts program{texts::rainfind_name, texts::rainfind_help,
                                      texts::key_closes_window};
  // The dialogue over the standard streams, as with no operand.
  return console::run_program(test_support::DialogueOnPath(rainfind::run_dialogue, path->lanes),
                              program, 1, argv);
}
