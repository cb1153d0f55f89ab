// The fitted import keeps the circuit: the drawing, read by the circuit model, has the netlist of
// the schematic itself (up to net names), leaving out only the parts whose pins are unknown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "../support/shared_samples.h"  // the sample tests skip without ../shared
#include "base/file_io.h"
#include "circuit/circuit.h"
#include "circuit/part_netlist.h"
#include "document/document.h"
#include "import/asc_fit.h"
#include "import/asc_netlist.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

// The project's own schematics, searched in all subfolders by ascFiles.
const fs::path kFixtures = fs::path(OMBREX_FIXTURES) / "import";
const fs::path kSamples = testing_support::sharedSamplesFolder();

// Everything one measurement needs, loaded together: the library the import places symbols from,
// its fit data, the pin table the circuit model reads pins with, and the stock LTspice pins the
// schematic's own netlist is built from.
struct Data {
  SymbolTable library;
  AscFitData fit;
  PinTable pins;
  LtspicePinTable stock;
};

const Data& data() {
  // The lambda runs on the first call only, so every test shares one load of the data files.
  static const Data loaded = [] {
    const fs::path folder(OMBREX_DATA);
    return Data{parseLibrary(readFile(folder / "component2.ini").bytes).table,
                loadAscFitData(folder), parsePinTable(readFile(folder / "pins.ini").bytes).table,
                loadLtspicePins(DataFolders(folder)).table};
  }();
  return loaded;
}

struct Measure {
  NetlistComparison comparison;
  // How many parts the schematic's netlist leaves out because their pins are unknown; reported,
  // not compared.
  std::size_t leftOut = 0;
  // What the check finds in the drawing beyond what the schematic itself leaves open.
  int openPins = 0;
  int looseEnds = 0;
};

// Imports the schematic fitted, replays the commands into a fresh document, reads that drawing as
// a circuit and compares its netlist with the schematic's, then counts open pins and loose wire
// ends the check finds.
Measure measure(const std::string& bytes) {
  const AscFitted fitted = importAscFitted(bytes, data().library, data().fit);
  Document document;
  document.setSymbols(data().library);
  document.replace(fitted.commands, Step::Reset);
  const Circuit circuit = readCircuit(document, data().pins);
  const SchematicNetlist schematic = schematicNetlist(bytes, data().stock);
  Measure m{compareNetlists(asDrawn(schematic), fittedDrawingNetlist(circuit, fitted, schematic),
                            "schematic", "drawing"),
            schematic.leftOut.size()};
  for (const Finding& finding : circuit.findings) {
    // A part of unknown pins may be drawn as a library symbol: its pins are not compared.
    const std::string part = finding.subject.substr(0, finding.subject.find(':'));
    const bool leftOut =
        std::any_of(schematic.leftOut.begin(), schematic.leftOut.end(),
                    [&part](const LeftOutPart& left) { return left.reference == part; });
    // A true condition adds 1 and a false one 0; open pins of left-out parts are skipped, while
    // every loose end counts.
    m.openPins += finding.kind == FindingKind::PinWithoutWire && !leftOut;
    m.looseEnds += finding.kind == FindingKind::LooseWireEnd;
  }
  // Only what goes beyond the schematic's own open ends counts, clamped at zero: 3 open pins found
  // where the schematic leaves 5 open gives 0, not -2.
  m.openPins = std::max(0, m.openPins - schematic.openPins);
  m.looseEnds = std::max(0, m.looseEnds - schematic.looseEnds);
  return m;
}

// Sorted because directory order is unspecified, so the printed lines and failures come in the
// same order on every run.
std::vector<fs::path> ascFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".asc") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(AscFitNetlist, OwnSchematicsKeepTheirNetlist) {
  for (const fs::path& file : ascFiles(kFixtures)) {
    SCOPED_TRACE(file.filename().string());
    const Measure m = measure(readFile(file).bytes);
    // Each netlist difference is reported as a failure of its own, so all of them show, not only
    // the first.
    for (const std::string& line : m.comparison.differences) ADD_FAILURE() << line;
    // The check finds no pin or wire end open that the schematic does not leave open.
    EXPECT_EQ(m.openPins, 0);
    EXPECT_EQ(m.looseEnds, 0);
  }
}

// Small schematics, each with one thing a drawing could lose, and what the drawing shows of it.
TEST(AscFitNetlist, SmallSchematicsKeepTheirNetlist) {
  struct Case {
    const char* name;
    std::string asc;
    // Texts that must or must not appear in the fitted import's command text.
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"flags named like values: supply rails that name their net",
       "WIRE 128 64 128 32\nWIRE 336 64 336 32\nWIRE 128 144 128 208\nFLAG 128 32 +12V\n"
       "FLAG 336 32 +12V\nFLAG 128 208 0\nSYMBOL res 112 48 R0\nSYMATTR InstName R1\n"
       "SYMATTR Value 1k\nSYMBOL res 320 48 R0\nSYMATTR InstName R2\nSYMATTR Value 2k\n",
       {",Supply rail", "text:+12V,"},
       {}},
      {"two upright windings a directive couples: one transformer, the ratio from their values",
       "WIRE 64 64 64 16\nWIRE 64 144 64 208\nWIRE 240 64 240 16\nWIRE 240 144 240 208\n"
       "FLAG 64 16 in\nFLAG 64 208 0\nFLAG 240 16 out\nFLAG 240 208 0\nSYMBOL ind 48 48 R0\n"
       "SYMATTR InstName LP\nSYMATTR Value 10\nSYMBOL ind 224 48 R0\nSYMATTR InstName LS\n"
       "SYMATTR Value 0.0173611\nTEXT 100 260 Left 2 !KT1 LP LS 0.999\n",
       {",Transformer", "text:T1 24:1,"},
       {"KT1"}},
      {"open pins where another part lies: no lead runs onto it",
       "SYMBOL res 336 96 R270\nSYMATTR InstName R4\nSYMBOL npn 400 32 M0\n"
       "SYMATTR InstName Q1\n",
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is only the body; the version and sheet lines are put in front here.
    const std::string bytes = "Version 4\nSHEET 1 880 680\n" + c.asc;
    const Measure m = measure(bytes);
    for (const std::string& line : m.comparison.differences) ADD_FAILURE() << line;
    EXPECT_EQ(m.openPins, 0);
    EXPECT_EQ(m.looseEnds, 0);
    // Imported a second time because Measure keeps only counts and the comparison, not the
    // commands.
    const std::string commands =
        importAscFitted(bytes, data().library, data().fit).commands.toText();
    for (const std::string& text : c.present) {
      EXPECT_NE(commands.find(text), std::string::npos) << text << "\n" << commands;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(commands.find(text), std::string::npos) << text << "\n" << commands;
    }
  }
}

TEST(AscFitNetlist, SharedSamplesKeepTheirNetlist) {
  OMBREX_NEED_SHARED_SAMPLES(kSamples);
  // Totals over all samples; each file's result is printed rather than failed, and only the totals
  // are checked.
  int files = 0, equal = 0, openPins = 0, looseEnds = 0;
  for (const fs::path& file : ascFiles(kSamples)) {
    ++files;
    const Measure m = measure(readFile(file).bytes);
    // A bool adds 1 for each sample whose netlists are equal.
    equal += m.comparison.equal;
    openPins += m.openPins;
    looseEnds += m.looseEnds;
    std::cout << (m.comparison.equal ? "equal   " : "differs ") << file.filename().string()
              << " (left out " << m.leftOut << ", open pins " << m.openPins << ", loose ends "
              << m.looseEnds << " beyond the schematic's)\n";
    for (const std::string& line : m.comparison.differences) std::cout << "    " << line << "\n";
  }
  std::cout << equal << " of " << files << " equal; the check finds " << openPins
            << " open pins and " << looseEnds << " loose wire ends the schematics do not have\n";
  // At least 32 samples must match, and none may gain open pins or loose wire ends beyond its
  // schematic's.
  EXPECT_GE(equal, 32);
  EXPECT_LE(openPins, 0);
  EXPECT_LE(looseEnds, 0);
}

}  // namespace
}  // namespace ombrex
