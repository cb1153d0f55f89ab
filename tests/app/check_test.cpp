// `ombrex check`: findings one per line, the exit status a script can test, JSON, and every
// file kind the window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/run_binary.h"
#include "base/file_io.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using testing_support::BinaryRun;
using testing_support::isolatedUserData;
using testing_support::runOmbrex;

// The data folder given to the build as OMBREX_DATA; examples and the component library come from
// here.
const fs::path kData = OMBREX_DATA;

// The English library and the English messages, whatever the machine's locale.
BinaryRun check(const std::string& arguments, const std::string& locale = "C") {
  // Single quotes keep a path with spaces as one shell word; the locale argument selects the
  // message language.
  return runOmbrex("check --library '" + (kData / "component2.ini").string() + "' " + arguments,
                   "/dev/null", isolatedUserData() + " LC_ALL=" + locale);
}

class CheckCommand : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test so tests never share files; TearDown removes the folder.
    folder_ = fs::temp_directory_path() /
              ("ombrex-check-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path file = folder_ / name;
    // An empty optional means the write succeeded.
    EXPECT_FALSE(writeFileAtomically(file, text).has_value());
    return "'" + file.string() + "'";
  }
  fs::path folder_;
};

TEST_F(CheckCommand, PrintsOneFindingPerLineAndExitsByWhatItFound) {
  const std::string sound = write(
      "sound.obx",
      "comp:29,1,10,0,n,VCC\r\ncomp:1,1,10,6,n,R\r\ncomp:27,1,10,12,n,G\r\ntext:R1 1k,16,8\r\n");
  // VCC, a resistor with the value "1k" and ground: no findings, exit status 0 and no output.
  const BinaryRun clean = check(sound);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  // Here R1 has no value, and a wire from (30,3) to (36,3) touches nothing at either end.
  const std::string faulty =
      write("faulty.obx",
            "comp:29,1,10,0,n,VCC\r\ncomp:1,1,10,6,n,R\r\ncomp:27,1,10,12,n,G\r\ntext:R1,16,8\r\n"
            "line:0,30,3,36,3\r\n");
  const BinaryRun found = check(faulty);
  // Status 1 means the file was read and has findings.
  EXPECT_EQ(found.status, 1);
  EXPECT_EQ(found.out,
            "30,3: wire end touches nothing\n"
            "36,3: wire end touches nothing\n"
            "16,8: R1 has no value\n");
  // The same findings in the same order, in German under a German locale.
  EXPECT_EQ(check(faulty, "de_DE.UTF-8").out,
            "30,3: Leitungsende ohne Anschluss\n"
            "36,3: Leitungsende ohne Anschluss\n"
            "16,8: R1 ohne Wert\n");

  const BinaryRun json = check("--json " + faulty);
  EXPECT_EQ(json.status, 1);
  // Three parts are counted; the wire line is not a part.
  EXPECT_NE(json.out.find("\"parts\": 3"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("{\"x\": 16, \"y\": 8, \"kind\": \"no-value\", \"message\": \"R1 has "
                          "no value\"}"),
            std::string::npos)
      << json.out;
  // A file with nothing to report still gives an empty findings array in JSON.
  EXPECT_NE(check("--json " + sound).out.find("\"findings\": []}"), std::string::npos);
}

TEST_F(CheckCommand, ReadsTextFilesAndSchematicsAndRefusesWhatItCannotRead) {
  // A text file is read as ASCII open reads it: the runs of wire characters are wires.
  const BinaryRun text = check(write("pasted.txt", "--+--\n  |\n"));
  // The text file has wires but no parts, and that alone is a finding, so the status is 1.
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out, "0,0: drawing with wires but no parts (a pasted drawing)\n");

  const BinaryRun asc = check("'" + std::string(OMBREX_FIXTURES) + "/import/lowpass.asc'");
  // Only "could not read" (2) is ruled out; findings in the schematic are allowed.
  EXPECT_NE(asc.status, 2);

  // A missing file, no argument and an unknown option all give status 2.
  EXPECT_EQ(check("'" + (folder_ / "missing.obx").string() + "'").status, 2);
  EXPECT_EQ(check("").status, 2);
  EXPECT_EQ(check("--frobnicate x.obx").status, 2);
}

// The shipped examples are circuits a simulator could take, but the MagLine demo, which has no
// parts.
TEST(CheckExamples, EveryShippedCircuitChecksClean) {
  for (const fs::path& folder : {kData / "examples", kData / "help" / "examples"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const fs::path file = entry.path();
      const std::string name = file.filename().string();
      // Besides the MagLine demo, only .obx files are checked.
      if (file.extension() != ".obx" || name == "magline-table.obx") continue;
      // From the help examples only amplifier.obx is checked; every file in examples is.
      if (folder != kData / "examples" && name != "amplifier.obx") continue;
      const BinaryRun run = check("'" + file.string() + "'");
      EXPECT_EQ(run.status, 0) << name << "\n" << run.out;
    }
  }
}

}  // namespace
}  // namespace ombrex
