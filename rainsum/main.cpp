#include "rainsum/rainsum.h"
#include "texts/texts.h"

int main() {
  return console::run_on_standard_streams(rainsum::run_dialogue, texts::key_closes_window);
}
