#include "rainfind/rainfind.h"
#include "texts/texts.h"
#include "turns/paths.h"

namespace {

// The build names the path of the reads of many turns (MANY_TURNS_PATH),
// which is settled once the program runs on a processor.
static_assert(turns::is_path_request(MANY_TURNS_PATH),
              "MANY_TURNS_PATH names no path of turns/paths.h");

void run_dialogue(items::ItemReader& in, console::TextWriter& out) {
  rainfind::run_dialogue(in, out, turns::settled_path(MANY_TURNS_PATH));
}

}  // namespace

int main(int argc, char** argv) {
  const console::ProgramTexts program{texts::rainfind_name, texts::rainfind_help,
                                      texts::key_closes_window};
  return console::run_program(items::ItemDialogue(run_dialogue), program, argc, argv);
}
