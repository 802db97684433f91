#include "popsum/popsum.h"

int main() { return console::run_on_standard_streams(popsum::run_dialogue); }
