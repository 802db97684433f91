/*
 * Runs the rainfall-total dialogue on the standard streams, passing key_closes_window along.
 */
#include "rainsum/rainsum.h"
#include "texts/texts.h"

int main() {
  return console::run_on_standard_streams(console::ItemDialogue(rainsum::run_dialogue),
                                          texts::key_closes_window);
}
