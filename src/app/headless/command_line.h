#pragma once

#include <ostream>
#include <string_view>

namespace ombrex {

// True for the arguments that select headless work (`render`, `--help`, ...).
bool isHeadlessCommand(std::string_view firstArgument);

// Runs a headless subcommand; returns the process exit status.
int runHeadless(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace ombrex
