// The `ombrex` command. It links no Qt: the headless subcommands run here, and only when the
// editor window (or a PNG picture, drawn as the window draws) is wanted does it hand over to the
// window program, which loads Qt.
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/command_line.h"

namespace {

#ifdef OMBREX_WITH_GUI
constexpr bool kHasWindow = true;
#else
constexpr bool kHasWindow = false;
#endif

// Replaces this process with the window program, passing every argument on unchanged (a file
// to open, or the subcommand; argv[0] stays, so the window is named as the user started it).
// Returns only when that fails.
int startWindowProgram(char** argv) {
  if (!kHasWindow) {
    std::cerr << "This build has no editor window; see `ombrex --help`.\n";
    return 2;
  }
  const std::string program = ombrex::windowProgram().string();
  ::execv(program.c_str(), argv);
  std::cerr << "ombrex: cannot start the editor window " << program << ": " << std::strerror(errno)
            << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && ombrex::isHeadlessCommand(argv[1])) {
    // Without a window program a PNG cannot be drawn; runHeadless says so.
    if (!kHasWindow || !ombrex::headlessNeedsQt(argc, argv)) {
      return ombrex::runHeadless(argc, argv, std::cout, std::cerr);
    }
  }
  return startWindowProgram(argv);
}
