// rainfind's dialogue on the standard streams by the path its first
// argument names (none, sse4, avx2), read as the program paces it, for the
// test of what each path costs against the item reads. With --runs PATH,
// it only says by its exit status whether this processor runs the path.

#include <algorithm>
#include <cstring>
#include <span>

#include "items/item_dialogue.h"
#include "rainfind/every_path.h"
#include "texts/texts.h"
#include "turns/lane_paths.h"

namespace {

// The path of `name` among those this processor runs, or false.
bool runnable_path(const char* name, console::PathRequest& path) {
  const std::span<const console::PathRequest> paths = console::runnable_paths();
  const auto found = std::ranges::find_if(paths, [name](console::PathRequest each) {
    return std::strcmp(console::path_name(each), name) == 0;
  });
  if (found == paths.end()) {
    return false;
  }
  path = *found;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  console::PathRequest path{};
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
    return runnable_path(argv[2], path) ? 0 : 1;
  }
  if (argc != 2 || !runnable_path(argv[1], path)) {
    return 2;
  }
  const console::ProgramTexts program{texts::rainfind_name, texts::rainfind_help,
                                      texts::key_closes_window};
  // The dialogue over the standard streams, as with no operand.
  return console::run_program(console::ItemDialogue(rainfind::dialogue_on(path)), program, 1, argv);
}
