// The headless commands against hostile input and a failing output: a clear message and a
// status a script can test, never an abort, a hang, raw control bytes or unbounded memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/temp_folder.h"
#include "base/file_io.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

class CommandLineFaults : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string errors() const { return readFile(dir_ / "err").bytes; }
  // Runs with a time limit, so a reader that waits or reads without end fails the test.
  // `redirect` is added after the arguments ("> /dev/full").
  int run(const std::string& arguments, const std::string& redirect = "> /dev/null") const {
    const std::string command = "timeout 20 " + std::string(OMBREX_BINARY) + " " + arguments +
                                " 2>" + path("err") + " " + redirect;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testing_support::TempFolder folder_{"ombrex-faults-"};
  const fs::path& dir_ = folder_.path();
};

const std::string kLibrary = std::string(OMBREX_FIXTURES) + "/symbols/lamp.ini";

TEST_F(CommandLineFaults, InputsThatAreNoFileGiveStatusTwoAndAMessage) {
  fs::create_directories(dir_ / "folder");
  fs::create_directories(dir_ / "folder.asc");
  ASSERT_EQ(::mkfifo(path("pipe.obx").c_str(), 0600), 0);
  std::ofstream(path("c.obx")) << "char:43,1,1\r\n";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"render " + path("folder"), "folder: is a folder"},
      {"render " + path("folder.asc"), "folder.asc: is a folder"},
      {"import-asc " + path("folder.asc"), "folder.asc: is a folder"},
      {"render --library " + path("folder") + " " + path("c.obx"), "folder: is a folder"},
      {"render --autoline " + path("folder") + " " + path("c.obx"), "folder: is a folder"},
      {"render " + path("pipe.obx"), "pipe.obx: is a pipe with nothing to read"},
      {"render /dev/zero", "/dev/zero: is a device"},
      {"import-asc --library " + kLibrary + " /dev/zero", "/dev/zero: is a device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(run(c.arguments), 2);
    EXPECT_NE(errors().find(c.says), std::string::npos) << errors();
  }
}

TEST_F(CommandLineFaults, PipesStreamsAndOddNamesAreTakenAsAShellMeansThem) {
  std::ofstream(path("c.obx")) << "char:43,1,1\r\n";
  fs::copy_file(path("c.obx"), path("-c.obx"));
  fs::create_symlink("loop", dir_ / "loop");
  { std::ofstream(path("sparse.obx")); }
  fs::resize_file(path("sparse.obx"), std::uintmax_t{1} << 30);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A socket's path is short; the test's folder names it through a link.
  const std::string socketPath = "/tmp/ombrex-" + std::to_string(::getpid()) + ".sock";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ::unlink(socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(socketPath, path("socket.obx"));
  const std::string program = OMBREX_BINARY;
  const std::string out = " >" + path("out") + " 2>" + path("err");
  const struct {
    std::string script;  // run by bash with pipefail
    int status;
    std::string says;  // in the messages, or the output when the status is 0
  } cases[] = {
      {program + " render <(printf 'char:43,1,1\\r\\n')" + out, 0, "+"},
      {program + " render --out /dev/stdout " + path("c.obx") + " 2>" + path("err") + " | cat >" +
           path("out"),
       0, "+"},
      {"cd " + dir_.string() + " && " + program + " render -- -c.obx" + out, 0, "+"},
      {program + " render --autoline " + path("loop") + " " + path("c.obx") + out, 2,
       "loop: is a symbolic link that leads back to itself"},
      {program + " render " + path("socket.obx") + out, 2, "socket.obx: is a socket, not a file"},
      {program + " render " + path("sparse.obx") + out, 2, "sparse.obx: is larger than 32 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string command = "timeout 20 bash -o pipefail -c \"" + c.script + "\"";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << errors();
    const std::string shown = c.status == 0 ? readFile(dir_ / "out").bytes : errors();
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown << errors();
  }
  ::close(listening);
  ::unlink(socketPath.c_str());
}

TEST_F(CommandLineFaults, AFailedWriteToStandardOutputIsStatusTwo) {
  std::ofstream(path("c.obx")) << "char:43,1,1\r\n";
  std::ofstream(path("c.asc")) << "Version 4\nWIRE 0 0 64 0\n";
  for (const std::string& arguments :
       {"render " + path("c.obx"), "import-asc --library " + kLibrary + " " + path("c.asc"),
        std::string("--help")}) {
    for (const std::string redirect : {"> /dev/full", ">&-"}) {
      SCOPED_TRACE(arguments + " " + redirect);
      EXPECT_EQ(run(arguments, redirect), 2);
      EXPECT_NE(errors().find("cannot write to standard output"), std::string::npos) << errors();
    }
  }
}

TEST_F(CommandLineFaults, MessagesNameTheFileSetTheStatusAndShowControlBytesEscaped) {
  std::ofstream(path("c.obx")) << "comp:1\x1b[31m,1,,\x01\r\nchar:43,1,1\r\n";
  EXPECT_EQ(run("render --library " + kLibrary + " " + path("c.obx")), 1);
  EXPECT_EQ(errors().find('\x1b'), std::string::npos);
  EXPECT_NE(errors().find("Line 1: comp:1\\x1b[31m,1,,\\x01 is not a valid symbol command"),
            std::string::npos)
      << errors();

  // A MagLine table with a bad line: the message names the file given, and the status says
  // something was reported even though the drawing itself is fine.
  std::ofstream(path("my.autoline")) << "xxxxxxxxx0-\r\nxxxxxxxxxx+\r\n";
  EXPECT_EQ(run("render --library " + kLibrary + " --autoline " + path("my.autoline") + " " +
                path("c.obx")),
            1);
  EXPECT_NE(errors().find(path("my.autoline") + ", line 2"), std::string::npos) << errors();

  std::ofstream(path("utf16.obx")) << std::string(
      "\xff\xfe"
      "c\0h\0a\0r\0",
      10);
  EXPECT_EQ(run("render " + path("utf16.obx")), 2);
  EXPECT_NE(errors().find("utf16.obx: is not a circuit file"), std::string::npos) << errors();
}

struct PeakRun {
  long megabytes = 0;  // peak memory
  int status = -1;     // the exit status, -1 when the program did not exit normally
};

PeakRun peakMegabytes(const std::string& arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string command = std::string(OMBREX_BINARY) + " " + arguments + " >/dev/null 2>&1";
    ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return {usage.ru_maxrss / 1024, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(CommandLineFaults, HugeInputsStayWithinSixtyFourMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory makes the peak meaningless";
#endif
  {
    // 100 MB of commands, far past the 32 MB a file the program reads may have.
    std::ofstream obx(path("huge.obx"), std::ios::binary);
    const std::string block = [] {
      std::string b;
      for (int i = 0; i < 4096; ++i) b += "char:43,1,1\r\n";
      return b;
    }();
    for (std::size_t written = 0; written < (std::size_t{100} << 20); written += block.size())
      obx << block;
    // A schematic just under the 4 MB the imports take.
    std::ofstream asc(path("big.asc"), std::ios::binary);
    asc << "Version 4\nSHEET 1 880 680\n";
    for (int i = 0; asc.tellp() < (std::streamoff{4} << 20) - 64; ++i) {
      asc << "WIRE " << i % 5000 << " 64 96 " << i % 300 << "\n";
    }
  }
  fs::copy_file(path("huge.obx"), path("huge.asc"));
  // The status shows the program ran and refused or read the file: one that could not start,
  // or that aborted, used no memory worth measuring.
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"render " + path("huge.obx"), 2},  // larger than a circuit file can be
      {"render --library " + kLibrary + " " + path("huge.asc"), 2},
      {"import-asc --library " + kLibrary + " " + path("big.asc"), 1},  // items cut
      {"import-asc --exact --library " + kLibrary + " " + path("big.asc"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const PeakRun run = peakMegabytes(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_LE(run.megabytes, 64);
  }
}

TEST_F(CommandLineFaults, ALibraryProblemGivesStatusOne) {
  std::ofstream(path("c.obx")) << "char:43,1,1\r\n";
  // Seven rows where a block has six: the loader says so and keeps what it read.
  std::ofstream(path("tall.ini")) << "<Tall>\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n</>\r\n";
  EXPECT_EQ(run("render --library " + path("tall.ini") + " " + path("c.obx")), 1) << errors();
  EXPECT_FALSE(errors().empty());
}

// The terminal gets each message once, in the locale's language; the window's two-language
// texts stay in the window.
TEST_F(CommandLineFaults, MessagesComeInTheLocalesLanguageOnly) {
  std::ofstream(path("c.obx")) << "comp:1x,1,,\r\nchar:43,1,1\r\n";
  const struct {
    std::string locale;
    bool german;
  } cases[] = {
      {"LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8", true},
      {"LC_ALL= LC_MESSAGES=de_AT.UTF-8 LANG=en_US.UTF-8", true},
      {"LC_ALL=C.UTF-8 LC_MESSAGES= LANG=de_DE.UTF-8", false},
      {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", false},
      {"LC_ALL= LC_MESSAGES= LANG=", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const std::string command = c.locale + " timeout 20 " + std::string(OMBREX_BINARY) +
                                " render --library " + kLibrary + " " + path("c.obx") + " 2>" +
                                path("err") + " >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string said = errors();
    EXPECT_EQ(said.find("Zeile 1: comp:1x") != std::string::npos, c.german) << said;
    EXPECT_EQ(said.find("Line 1: comp:1x") != std::string::npos, !c.german) << said;
  }
}

// Words that are no subcommand, and a window with no display to show itself on: a line that
// says so and status 2, never the toolkit's abort.
TEST_F(CommandLineFaults, AnUnknownSubcommandOrNoDisplayIsStatusTwoAndOneLine) {
  const fs::path window = fs::path(OMBREX_BINARY).parent_path() / "ombrex-window";
  if (!fs::exists(window)) GTEST_SKIP() << "this build has no window program";
  std::ofstream(path("c.obx")) << "char:43,1,1\r\n";
  std::ofstream(path("sketch")) << "char:43,1,1\r\n";
  const std::string ombrex = OMBREX_BINARY;
  // The window's settings, data and recovery files go to the test's own folder.
  std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
  for (const char* name :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    noDisplay += std::string(" ") + name + "=" + path(name);
  }
  noDisplay += " OMBREX_QUIT_AFTER_FIRST_PAINT=1 ";
  const std::string unknown = "never-a-subcommand: no such subcommand, and no file of that name";
  const std::string displayLine =
      "no display: the window needs X11 or Wayland; `ombrex render` works without one\n";
  const struct {
    std::string command;
    int status;
    std::string says;  // the whole of standard error, or the start of it
  } cases[] = {
      {ombrex + " never-a-subcommand " + path("c.obx"), 2, unknown},
      {ombrex + " never-a-subcommand", 2, unknown},
      {window.string() + " never-a-subcommand " + path("c.obx"), 2, unknown},
      {ombrex + " " + path("c.obx"), 2, displayLine},
      {ombrex + " " + path("missing.obx"), 2, displayLine},
      {ombrex, 2, displayLine},
      {window.string() + " " + path("c.obx"), 2, displayLine},
      // A file of a subcommand's shape is still a file to open.
      {"cd " + dir_.string() + " && " + ombrex + " sketch", 2, displayLine},
      // A display that is named but cannot be reached: the same line, not the toolkit's abort.
      {"DISPLAY=:7913 " + ombrex + " " + path("c.obx"), 2, displayLine},
      {"QT_QPA_PLATFORM=xcb DISPLAY=:7913 " + ombrex, 2, displayLine},
      // A platform chosen by the caller is used: the window opens and, told to, ends at once.
      {ombrex + " -platform offscreen " + path("c.obx"), 0, ""},
      {"QT_QPA_PLATFORM=offscreen " + ombrex + " " + path("c.obx"), 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command =
        noDisplay + "sh -c '" + c.command + "' 2>" + path("err") + " >/dev/null";
    const int status = std::system(("timeout 20 " + command).c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << errors();
    if (c.says == displayLine) {
      EXPECT_EQ(errors(), displayLine);
    } else if (!c.says.empty()) {
      EXPECT_TRUE(errors().starts_with("ombrex: " + c.says + "\n\nusage:")) << errors();
    }
  }
}

}  // namespace
}  // namespace ombrex
