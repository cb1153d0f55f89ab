#pragma once

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <string>

namespace ombrex::testing_support {

struct BinaryRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;  // standard output, byte for byte
};

// The user's data folder of a test run: one that does not exist, so the data beside the
// executable is what the tests see, whatever the developer keeps in ~/.local/share/ombrex.
inline std::string isolatedUserData() {
  return "XDG_DATA_HOME=" +
         (std::filesystem::temp_directory_path() / "ombrex-no-user-data").string();
}

// Runs the `ombrex` executable with the arguments (a shell command line) and standard error
// going to `errFile`, as a script would, in the environment given (variable assignments).
inline BinaryRun runOmbrex(const std::string& arguments, const std::string& errFile = "/dev/null",
                           const std::string& environment = isolatedUserData()) {
  const std::string command =
      environment + " " + std::string(OMBREX_BINARY) + " " + arguments + " 2>" + errFile;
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
