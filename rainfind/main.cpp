#include "rainfind/rainfind.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
  const console::ProgramTexts program{texts::rainfind_name, texts::rainfind_help,
                                      texts::key_closes_window};
  return console::run_program(console::ItemDialogue(rainfind::run_dialogue), program, argc, argv);
}
