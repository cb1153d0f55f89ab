/*
 * Tests for the circuit file layer: parseCircuit splitting text into commands under CR LF, LF, CR
 * and mixed line ends, and round trips through writeCircuitFile and readCircuitFile, including how
 * failed saves and reads report errors. Each test works in its own temporary folder, created fresh
 * in SetUp and removed in TearDown.
 */
#include "document/circuit_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_io.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

class CircuitFile : public testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test name, so separate tests and runs
    // get separate folders; remove_all first clears anything left from an earlier run.
    dir_ = fs::temp_directory_path() /
           ("ombrex-circuit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string bytesOf(const fs::path& path) { return readFile(path).bytes; }
  fs::path dir_;
};

TEST_F(CircuitFile, LineEndsOfEveryKindGiveTheSameCommands) {
  // A blank line between two line ends is kept as an empty command, while a final line end adds no
  // trailing entry; the fourth input has none and still gives these four.
  const CommandList expected = {"comp:5,1,10,4,n,Resistor", "line:0,2,8,30,8", "", "text:a,1,1"};
  for (const char* text : {"comp:5,1,10,4,n,Resistor\r\nline:0,2,8,30,8\r\n\r\ntext:a,1,1\r\n",
                           "comp:5,1,10,4,n,Resistor\nline:0,2,8,30,8\n\ntext:a,1,1\n",
                           "comp:5,1,10,4,n,Resistor\rline:0,2,8,30,8\r\rtext:a,1,1\r",
                           "comp:5,1,10,4,n,Resistor\nline:0,2,8,30,8\r\n\rtext:a,1,1"}) {
    EXPECT_EQ(parseCircuit(text), expected) << text;
  }
  EXPECT_TRUE(parseCircuit("").empty());
}

TEST_F(CircuitFile, SaveThenOpenGivesTheSameListLineForLine) {
  CommandList commands;
  for (int i = 0; i < 500; ++i) commands.push_back("char:" + std::to_string(33 + i % 90) + ",1,1");
  commands.push_back("text:" + std::string(240, 'w') + ",0,0");  // longer than any window
  commands.push_back("not a command, kept as it is");
  const fs::path file = dir_ / "c.obx";
  // writeCircuitFile returns an optional error, so an empty result means the save succeeded.
  ASSERT_FALSE(writeCircuitFile(file, commands));
  const CircuitRead read = readCircuitFile(file);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.commands, commands);
  // 14 bytes are "char:33,1,1" (11), CR LF (13) and the next line's "c", showing the writer ends
  // lines with CR LF.
  EXPECT_EQ(bytesOf(file).substr(0, 14), "char:33,1,1\r\nc");

  ASSERT_FALSE(writeCircuitFile(file, {}));
  EXPECT_EQ(bytesOf(file), "");
  EXPECT_TRUE(readCircuitFile(file).commands.empty());
}

TEST_F(CircuitFile, FailedSaveLeavesWhatWasThereAndNoTemporaryFile) {
  // A folder standing where the file should go makes the final rename fail.
  const fs::path target = dir_ / "target.obx";
  fs::create_directories(target);
  std::ofstream(target / "inside") << "kept";
  const auto error = writeCircuitFile(target, {"char:44,1,1"});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(bytesOf(target / "inside"), "kept");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  // The one entry is the target folder itself, so the failed save left no temporary file beside
  // it.
  EXPECT_EQ(entries, 1);
}

TEST_F(CircuitFile, FailedSaveIntoAMissingFolderReportsAnError) {
  const auto error = writeCircuitFile(dir_ / "no" / "such" / "c.obx", {"char:43,1,1"});
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("c.obx"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(CircuitFile, UnreadableFileIsAnErrorNotAnEmptyDrawing) {
  const CircuitRead read = readCircuitFile(dir_ / "missing.obx");
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.error.empty());
}

}  // namespace
}  // namespace ombrex
