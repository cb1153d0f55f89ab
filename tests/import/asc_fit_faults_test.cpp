// The faults that make a fitted drawing hard to read, counted by one checker: on a drawing made
// to show each, and over the project's schematics and the shared samples, where each count must
// stay at or below what the import reaches now.
#include "import/asc_fit_faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../support/shared_samples.h"  // the sample tests skip without ../shared
#include "base/file_io.h"
#include "circuit/pin_table.h"
#include "document/document.h"
#include "import/asc_fit.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(OMBREX_FIXTURES) / "import";
const fs::path kSamples = testing_support::sharedSamplesFolder();

const SymbolTable& library() {
  static const SymbolTable table =
      parseLibrary(readFile(fs::path(OMBREX_DATA) / "component2.ini").bytes).table;
  return table;
}

const PinTable& pins() {
  static const PinTable table =
      parsePinTable(readFile(fs::path(OMBREX_DATA) / "pins.ini").bytes).table;
  return table;
}

FitFaults faultsOf(const CommandList& commands, const std::vector<FittedLabelCells>& labels) {
  Document document;
  document.setSymbols(library());
  document.replace(commands, Step::Reset);
  return countFitFaults(commands, labels, library(), readCircuit(document, pins()));
}

FitFaults faultsOfFile(const fs::path& file) {
  const AscFitted fitted = importAscFitted(readFile(file).bytes, library(),
                                           loadAscFitData(DataFolders(fs::path(OMBREX_DATA))));
  std::vector<FittedLabelCells> labels;
  for (const AscFittedLabel& label : fitted.labels)
    labels.push_back({label.x, label.y, label.length});
  return faultsOf(fitted.commands, labels);
}

TEST(FitFaults, EachKindIsCounted) {
  CommandList commands;
  // A resistor (symbol 1) on a wire from (10,2) down, a second resistor overlapping it, a
  // comment across the wire, a label "R1" over the resistor's body and a wire ending in the air.
  for (const std::string line :
       {"line:0,14,0,14,20", "comp:1,1,10,5,n,Resistor (res)", "comp:1,1,12,7,n,Resistor (res)",
        "text:note,12,18", "text:R1,13,7", "line:0,30,3,40,3"}) {
    commands.push_back(line);
  }
  const FitFaults faults = faultsOf(commands, {{13, 7, 2}});
  EXPECT_GT(faults.glyphsOverGlyphs, 0);
  EXPECT_EQ(faults.textsOverDrawing, 1);  // the "e" of "note" on the wire at column 14
  EXPECT_GT(faults.labelsAstray, 0);      // neither resistor has its reference
  EXPECT_GT(faults.pinsApart, 0);
}

// The sum over the .asc files of a folder, each file with faults printed, so a change shows
// where it helped or hurt.
FitFaults faultsOver(const fs::path& folder) {
  FitFaults sum;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".asc") continue;
    const FitFaults f = faultsOfFile(entry.path());
    if (f != FitFaults{}) {
      std::cout << "  " << entry.path().filename().string() << ": bodies " << f.wiresThroughBodies
                << ", glyphs " << f.glyphsOverGlyphs << ", labels " << f.labelsAstray << ", texts "
                << f.textsOverDrawing << ", pins " << f.pinsApart << "\n";
    }
    sum.wiresThroughBodies += f.wiresThroughBodies;
    sum.glyphsOverGlyphs += f.glyphsOverGlyphs;
    sum.labelsAstray += f.labelsAstray;
    sum.textsOverDrawing += f.textsOverDrawing;
    sum.pinsApart += f.pinsApart;
  }
  std::cout << folder.filename().string() << ": bodies " << sum.wiresThroughBodies << ", glyphs "
            << sum.glyphsOverGlyphs << ", labels " << sum.labelsAstray << ", texts "
            << sum.textsOverDrawing << ", pins " << sum.pinsApart << "\n";
  return sum;
}

TEST(FitFaults, StayAtWhatTheImportReaches) {
  const FitFaults own = faultsOver(kFixtures);
  EXPECT_LE(own.wiresThroughBodies, 3);
  EXPECT_LE(own.glyphsOverGlyphs, 0);
  EXPECT_LE(own.labelsAstray, 0);
  EXPECT_LE(own.textsOverDrawing, 12);
  EXPECT_LE(own.pinsApart, 32);
  OMBREX_NEED_SHARED_SAMPLES(kSamples);
  const FitFaults shared = faultsOver(kSamples);
  EXPECT_LE(shared.wiresThroughBodies, 2);
  EXPECT_LE(shared.glyphsOverGlyphs, 0);
  EXPECT_LE(shared.labelsAstray, 16);
  EXPECT_LE(shared.textsOverDrawing, 8);
  EXPECT_LE(shared.pinsApart, 29);
}

}  // namespace
}  // namespace ombrex
