/*
 * Holds the population dialogue on the standard streams and returns the outcome as exit status.
 */
#include "popsum/popsum.h"
#include "texts/texts.h"

int main() {
  return console::run_on_standard_streams(console::ItemDialogue(popsum::run_dialogue),
                                          texts::key_closes_window);
}
