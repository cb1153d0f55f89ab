// The one executable: without arguments it opens the editor window; with a subcommand it works
// headless and never creates a window.
#include <cstring>
#include <iostream>

#include "app/headless/command_line.h"

#ifdef OMBREX_WITH_GUI
#include "app/editor_main.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1 && ombrex::isHeadlessCommand(argv[1])) {
#ifdef OMBREX_WITH_GUI
    return ombrex::runHeadless(argc, argv, std::cout, std::cerr, ombrex::renderPng);
#else
    return ombrex::runHeadless(argc, argv, std::cout, std::cerr);
#endif
  }
#ifdef OMBREX_WITH_GUI
  return ombrex::runEditor(argc, argv);
#else
  std::cerr << "This build has no editor window; see `ombrex --help`.\n";
  return 2;
#endif
}
