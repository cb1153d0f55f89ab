// The window program, started by `ombrex` when no subcommand is given. It also runs the
// headless subcommands, with the PNG renderer that needs Qt; the `ombrex` front hands it
// `render --format png` with the arguments unchanged.
#include <iostream>

#include "app/editor_main.h"
#include "cli/command_line.h"

int main(int argc, char** argv) {
  if (argc > 1 && ombrex::isHeadlessCommand(argv[1])) {
    return ombrex::runHeadless(argc, argv, std::cout, std::cerr, ombrex::renderPng);
  }
  // Without a display the toolkit would end the program with an abort and a core dump.
  if (!ombrex::windowHasDisplay(argc, argv)) {
    std::cerr << ombrex::kNoDisplay << "\n";
    return 2;
  }
  return ombrex::runEditor(argc, argv);
}
