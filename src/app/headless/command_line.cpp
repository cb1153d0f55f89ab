/*
 * Recognises the first arguments that select headless work; runHeadless ignores its arguments and
 * writes a one-line usage text.
 */
#include "app/headless/command_line.h"

namespace ombrex {

bool isHeadlessCommand(std::string_view firstArgument) {
  return firstArgument == "render" || firstArgument == "--help" || firstArgument == "-h";
}

int runHeadless(int, char**, std::ostream& out, std::ostream&) {
  out << "usage: ombrex render FILE\n";
  return 0;
}

}  // namespace ombrex
