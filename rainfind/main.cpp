/*
 * Hands the dialogue to the standard-stream runner, whose result becomes the exit status.
 */
#include "rainfind/rainfind.h"

int main() { return console::run_on_standard_streams(rainfind::run_dialogue); }
