#include "rainsum/rainsum.h"

int main() { return console::run_on_standard_streams(rainsum::run_dialogue); }
