#include "popsum/popsum.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  const console::ProgramTexts program{texts::popsum_name, texts::popsum_help,
                                      texts::key_closes_window};
  return console::run_program(items::ItemDialogue(popsum::run_dialogue), program, argc, argv);
}
