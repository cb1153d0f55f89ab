#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace ombrex::testing_support {

struct BinaryRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;  // standard output, byte for byte
};

// Runs the `ombrex` executable with the arguments (a shell command line) and standard error
// going to `errFile`, as a script would.
inline BinaryRun runOmbrex(const std::string& arguments, const std::string& errFile = "/dev/null") {
  const std::string command = std::string(OMBREX_BINARY) + " " + arguments + " 2>" + errFile;
  BinaryRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace ombrex::testing_support
