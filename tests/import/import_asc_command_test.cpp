// `ombrex import-asc` and `ombrex render FILE.asc` as scripts use them: the binary, its output
// bytes, its messages and its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/run_binary.h"
#include "base/file_io.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

// Fixture paths are built by plain string concatenation, so the trailing slash lets file names
// such as "lowpass.asc" be appended directly.
const std::string kFixtures = std::string(OMBREX_FIXTURES) + "/import/";
const std::string kLibrary = std::string(OMBREX_DATA) + "/component2.ini";

using Outcome = testing_support::BinaryRun;

// Runs the built binary with the given arguments. Standard error goes to errFile, which is
// discarded by default, so a test that checks messages passes its own file and reads it after the
// run.
Outcome run(const std::string& arguments, const std::string& errFile = "/dev/null") {
  return testing_support::runOmbrex(arguments, errFile);
}

// The expected output is computed in process: the fitted import when no flag is given, the plain
// text import under --exact, each turned to text with toText. The binary must print exactly those
// bytes. The loop runs once with an empty flag and once with "--exact ".
TEST(ImportAscCommand, PrintsTheCommandListOfTheImportAsACircuitFile) {
  const SymbolTable library = parseLibrary(readFile(kLibrary).bytes).table;
  const std::string bytes = readFile(kFixtures + "lowpass.asc").bytes;
  const std::string fitted =
      importAscFitted(bytes, library, loadAscFitData(std::filesystem::path(OMBREX_DATA)))
          .commands.toText();
  // Each flag string ends in a space, so it can sit directly between "import-asc " and the next
  // option.
  for (const std::string exact : {"", "--exact "}) {
    SCOPED_TRACE(exact);
    const Outcome imported =
        run("import-asc " + exact + "--library " + kLibrary + " " + kFixtures + "lowpass.asc");
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out,
              exact.empty() ? fitted : importAscText(bytes, library).commands.toText());
    // The printed text ends with a CR LF line end.
    EXPECT_TRUE(imported.out.ends_with("\r\n"));
    // UTF-16 gives the same bytes.
    EXPECT_EQ(
        run("import-asc " + exact + "--library " + kLibrary + " " + kFixtures + "lowpass-utf16.asc")
            .out,
        imported.out);

    // Rendering the schematic is rendering the circuit file the import writes.
    const std::filesystem::path circuit =
        std::filesystem::temp_directory_path() / "ombrex-import-asc-test.obx";
    // The circuit is written at --size 4 and rendered at --size 4, so it can match the direct
    // render of the .asc at that size. The replayed render takes no --exact because the written
    // circuit file already holds the commands of the chosen import.
    const Outcome sized = run("import-asc " + exact + "--size 4 --library " + kLibrary + " " +
                              kFixtures + "lowpass.asc");
    // writeFileAtomically gives an empty optional on success, so holding a value means the circuit
    // file was not written.
    ASSERT_FALSE(writeFileAtomically(circuit, sized.out).has_value());
    const Outcome direct =
        run("render " + exact + "--size 4 --library " + kLibrary + " " + kFixtures + "lowpass.asc");
    const Outcome replayed = run("render --size 4 --library " + kLibrary + " " + circuit.string());
    // The temporary circuit is removed before the checks that follow, so a failing expectation
    // leaves no file behind.
    std::filesystem::remove(circuit);
    EXPECT_EQ(direct.status, 0);
    EXPECT_EQ(direct.out, replayed.out);
    EXPECT_NE(direct.out.find("out"), std::string::npos);
  }
}

// XDG_DATA_HOME points the binary at a temporary user folder that holds only menu.ini. Its
// language=1 line picks German, while the German library itself still has to come from the
// executable's folder.
TEST(ImportAscCommand, DataFilesComeFromTheUsersFolderFirst) {
  // The user chose German: their menu.ini picks the German library, which only the folder of
  // the executable holds.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "ombrex-user-data";
  std::filesystem::create_directories(home / "ombrex");
  ASSERT_FALSE(writeFileAtomically(home / "ombrex" / "menu.ini", "language=1\r\n").has_value());
  const std::string file = kFixtures + "lowpass.asc";
  const Outcome german = testing_support::runOmbrex("import-asc " + file, "/dev/null",
                                                    "XDG_DATA_HOME=" + home.string());
  // Without the variable, the same file imports with the English entry names.
  const Outcome shipped = run("import-asc " + file);
  std::filesystem::remove_all(home);
  EXPECT_EQ(german.status, 0);
  EXPECT_NE(german.out.find(",Spannungsquelle (voltage)\r\n"), std::string::npos);
  EXPECT_NE(shipped.out.find(",Voltage source (voltage)\r\n"), std::string::npos);

  // With no data anywhere, the message names every folder searched.
  const std::filesystem::path err = std::filesystem::temp_directory_path() / "ombrex-no-data.err";
  // A copy of the binary in a bare folder, whose XDG_DATA_HOME does not exist, finds no data file
  // anywhere.
  const std::filesystem::path bare = std::filesystem::temp_directory_path() / "ombrex-bare";
  std::filesystem::create_directories(bare / "bin");
  std::filesystem::copy_file(OMBREX_BINARY, bare / "bin" / "ombrex",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string command = "XDG_DATA_HOME=" + (bare / "data").string() + " " +
                              (bare / "bin" / "ombrex").string() + " import-asc " + file +
                              " >/dev/null 2>" + err.string();
  // std::system returns a wait status, so WEXITSTATUS is needed to read the exit code of 2.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  const std::string messages = readFile(err).bytes;
  std::filesystem::remove_all(bare);
  std::filesystem::remove(err);
  // The message lists each searched folder on its own line, ending in a slash, in search order:
  // the user folder under XDG_DATA_HOME, then share/ombrex beside bin, then bin itself.
  EXPECT_NE(
      messages.find("Missing file path:\n" + (bare / "data" / "ombrex").string() + "/\n" +
                    (bare / "share" / "ombrex").string() + "/\n" + (bare / "bin").string() + "/\n"),
      std::string::npos)
      << messages;
}

// The exact import still prints commands ("line:0," is among them), but exits with 1 because a
// symbol was not found.
TEST(ImportAscCommand, MessagesGoToStandardErrorWithStatusOne) {
  // A library without a capacitor: the import says so and goes on.
  const std::string library = std::string(OMBREX_FIXTURES) + "/symbols/lamp.ini";
  const std::filesystem::path err =
      std::filesystem::temp_directory_path() / "ombrex-import-asc-test.err";
  const Outcome imported = run(
      "import-asc --exact --library " + library + " " + kFixtures + "lowpass.asc", err.string());
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.out.find("line:0,"), std::string::npos);
  std::string messages = readFile(err).bytes;
  EXPECT_NE(messages.find("Couldn't find cap in component list. Please edit the component.ini\n"),
            std::string::npos);
  // Rendering with the same library fails the same way, with status 1.
  EXPECT_EQ(run("render --exact --library " + library + " " + kFixtures + "lowpass.asc").status, 1);
  // The fitted import draws the parts the library lacks as boxes, and says so.
  const Outcome fitted =
      run("import-asc --library " + library + " " + kFixtures + "lowpass.asc", err.string());
  // The fitted import also exits with 1. It emits rect commands for the missing parts and counts
  // all three (voltage, res, cap) in one message.
  EXPECT_EQ(fitted.status, 1);
  EXPECT_NE(fitted.out.find("rect:0,"), std::string::npos);
  messages = readFile(err).bytes;
  std::filesystem::remove(err);
  EXPECT_NE(messages.find("3 parts are not in the symbol library and are drawn as labelled boxes: "
                          "voltage, res, cap\n"),
            std::string::npos);
  EXPECT_EQ(run("render --library " + library + " " + kFixtures + "lowpass.asc").status, 1);
}

// netlist --schematic reads the .asc without any --library. The fixture is UTF-16, yet the value
// of C1 comes out as UTF-8 bytes.
TEST(ImportAscCommand, NetlistOfTheSchematicItself) {
  // Nets named by flags (ground 0), the others numbered; values as UTF-8; parts of unknown
  // pins named on standard error and left out.
  EXPECT_EQ(run("netlist --schematic " + kFixtures + "lowpass-utf16.asc").out,
            "* lowpass-utf16.asc\n"
            "V1 N001 0 AC 1\n"
            "R1 out N001 1k\n"
            "C1 out 0 10\xC2\xB5\n"
            ".end\n");
  const std::filesystem::path err =
      std::filesystem::temp_directory_path() / "ombrex-netlist-schematic-test.err";
  // Parts whose pins are unknown do not fail the run, which keeps status 0. They are listed in a
  // comment line of the netlist in schematic order, and each is also named on standard error.
  const Outcome unfound = run("netlist --schematic " + kFixtures + "schematics/unfound.asc", err);
  EXPECT_EQ(unfound.status, 0);
  EXPECT_NE(unfound.out.find("* left out, their pins unknown: U1 (LT1001) Y1 (xtal) U2 (LT1001)\n"),
            std::string::npos);
  EXPECT_NE(readFile(err).bytes.find("Y1 (xtal): pins unknown, left out of the netlist\n"),
            std::string::npos);
  std::filesystem::remove(err);
  // A circuit file (.obx) or a missing file is refused with status 2.
  EXPECT_EQ(run("netlist --schematic " + kFixtures + "schematics/unfound.obx").status, 2);
  EXPECT_EQ(run("netlist --schematic " + kFixtures + "no-such.asc").status, 2);
}

// Status 2 is expected for: no file, a --cell value the command rejects, two files, and a missing
// file for either import-asc or render. --help must show the usage line with every accepted size
// form.
TEST(ImportAscCommand, BadArgumentsAndUnreadableFilesGiveStatusTwo) {
  EXPECT_EQ(run("import-asc").status, 2);
  EXPECT_EQ(run("import-asc --cell 7x13 " + kFixtures + "lowpass.asc").status, 2);
  EXPECT_EQ(run("import-asc " + kFixtures + "lowpass.asc " + kFixtures + "lowpass.asc").status, 2);
  EXPECT_EQ(run("import-asc --library " + kLibrary + " " + kFixtures + "no-such.asc").status, 2);
  EXPECT_EQ(run("render --library " + kLibrary + " " + kFixtures + "no-such.asc").status, 2);
  const Outcome help = run("--help");
  EXPECT_NE(
      help.out.find("ombrex import-asc [--size 1|2|3|4|CxR] [--library FILE] [--exact] FILE.asc"),
      std::string::npos);
}

}  // namespace
}  // namespace ombrex
