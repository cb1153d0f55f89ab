// The headless commands against hostile input and a failing output: a clear message and a
// status a script can test, never an abort, a hang, raw control bytes or unbounded memory.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace
}  // namespace ombrex
