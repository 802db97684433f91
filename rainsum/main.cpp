#include "rainsum/rainsum.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  const console::ProgramTexts program{texts::rainsum_name, texts::rainsum_help,
                                      texts::key_closes_window};
  return console::run_program(items::ItemDialogue(rainsum::run_dialogue), program, argc, argv);
}
