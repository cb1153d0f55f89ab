// The fitted import in crowded places: gates drawn as the library's gates on their wires, texts
// moved off the drawing, grounds kept out of other symbols.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../support/grid_text.h"
#include "base/file_io.h"
#include "circuit/circuit.h"
#include "circuit/pin_table.h"
#include "document/command.h"
#include "document/document.h"
#include "import/asc_fit.h"
#include "import/asc_fit_faults.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

const SymbolTable& library() {
  static const SymbolTable table =
      parseLibrary(readFile(fs::path(OMBREX_DATA) / "component2.ini").bytes).table;
  return table;
}

const AscFitData& fitData() {
  static const AscFitData data = loadAscFitData(DataFolders(fs::path(OMBREX_DATA)));
  return data;
}

Circuit circuitOf(const AscFitted& fitted) {
  static const PinTable pins =
      parsePinTable(readFile(fs::path(OMBREX_DATA) / "pins.ini").bytes).table;
  Document document;
  document.setSymbols(library());
  document.setActiveSize(fitted.columns, fitted.rows);
  document.replace(fitted.commands, Step::Reset);
  return readCircuit(document, pins);
}

FitFaults faultsOf(const AscFitted& fitted) {
  std::vector<FittedLabelCells> labels;
  for (const AscFittedLabel& label : fitted.labels)
    labels.push_back({label.x, label.y, label.length});
  return countFitFaults(fitted.commands, labels, library(), circuitOf(fitted));
}

// The nets of a part's pins by pin name, each net by the flag that names it.
std::map<std::string, std::string> pinNets(const Circuit& circuit, const std::string& symbol) {
  std::map<std::string, std::string> nets;
  for (const CircuitPart& part : circuit.parts) {
    if (part.symbolName != symbol) continue;
    for (const CircuitPin& pin : part.pins) {
      nets[pin.name] = pin.net >= 0 ? circuit.nets[pin.net].name : "";
    }
  }
  return nets;
}

// A gate whose pins the import does not know: two inputs come in from one side, the output
// leaves on the other, each wire ending in the air near the gate with a flag at its far end.
std::string gateSchematic(const std::string& name, const std::string& orientation, int side) {
  auto x = [side](int v) { return std::to_string(v * side); };
  return "Version 4\nSHEET 1 880 680\n"
         "WIRE " +
         x(-192) + " 0 " + x(-64) +
         " 0\n"
         "WIRE " +
         x(-192) + " 64 " + x(-64) +
         " 64\n"
         "WIRE " +
         x(64) + " 32 " + x(192) +
         " 32\n"
         "FLAG " +
         x(-192) + " 0 a\nFLAG " + x(-192) + " 64 b\nFLAG " + x(192) +
         " 32 y\n"
         "SYMBOL " +
         name + " 0 0 " + orientation + "\nSYMATTR InstName U1\n";
}

TEST(AscFitDense, GatesSitOnTheirWiresEitherWayRound) {
  struct Case {
    const char* name;
    const char* orientation;
    int side;
    const char* gate;
  };
  for (const Case c :
       {Case{"AND_2", "R0", 1, "AND gate"}, Case{"OR_2", "R180", -1, "OR gate"},
        Case{"Digital\\\\xor", "M0", -1, "XOR gate"}, Case{"nand2", "M180", 1, "NAND gate"}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.orientation);
    const AscFitted fitted =
        importAscFitted(gateSchematic(c.name, c.orientation, c.side), library(), fitData());
    ASSERT_EQ(fitted.parts.size(), 1u);
    EXPECT_FALSE(fitted.parts[0].box);
    const std::map<std::string, std::string> nets = pinNets(circuitOf(fitted), c.gate);
    EXPECT_EQ(nets, (std::map<std::string, std::string>{{"1", "a"}, {"2", "b"}, {"3", "y"}}))
        << fitted.commands.toText();
  }
}

// A gate with more inputs than the library's, and a flip-flop the library lacks: boxes that
// show reference and name and keep each wire on their edge.
TEST(AscFitDense, PartsWithoutASymbolAreBoxesWithTheirWiresOnTheEdge) {
  for (const char* name : {"AND_3", "DFLOP"}) {
    SCOPED_TRACE(name);
    const AscFitted fitted = importAscFitted(gateSchematic(name, "R0", 1), library(), fitData());
    ASSERT_EQ(fitted.parts.size(), 1u);
    EXPECT_TRUE(fitted.parts[0].box);
    const std::string commands = fitted.commands.toText();
    EXPECT_NE(commands.find("text:" + std::string(name) + ","), std::string::npos) << commands;
    EXPECT_NE(commands.find("text:U1,"), std::string::npos) << commands;
    EXPECT_EQ(fitted.parts[0].pins.size(), 3u);
    const FitFaults faults = faultsOf(fitted);
    EXPECT_EQ(faults.pinsApart, 0) << commands;
    EXPECT_EQ(faults.textsOverDrawing, 0) << commands;
  }
}

// A directive written across the wires and a comment over a resistor: both move to free cells,
// and a text that touches no wire end names no net.
TEST(AscFitDense, TextsLeaveTheDrawingFree) {
  const std::string bytes =
      "Version 4\nSHEET 1 880 680\n"
      "WIRE 0 0 320 0\nWIRE 0 32 320 32\nWIRE 0 64 320 64\nWIRE 0 96 320 96\n"
      "WIRE 0 0 0 96\nWIRE 320 0 320 96\n"
      "SYMBOL res 144 -16 R0\nSYMATTR InstName R1\nSYMATTR Value 1k\n"
      "TEXT 16 48 Left 2 !.tran 0 1m 0 10u\n"
      "TEXT 128 32 Left 2 ;a comment about R1\n";
  const AscFitted fitted = importAscFitted(bytes, library(), fitData());
  const FitFaults faults = faultsOf(fitted);
  EXPECT_EQ(faults.textsOverDrawing, 0) << fitted.commands.toText();
  EXPECT_EQ(faults.glyphsOverGlyphs, 0) << fitted.commands.toText();
  const Circuit circuit = circuitOf(fitted);
  for (const CircuitNet& net : circuit.nets) EXPECT_EQ(net.name.find("tran"), std::string::npos);
}

// A ground on the lower pin of a source whose drawn block reaches past it: the ground symbol
// goes where it covers no other symbol, and stays on its net.
TEST(AscFitDense, GroundsStayOutOfOtherSymbols) {
  const std::string bytes =
      "Version 4\nSHEET 1 880 680\n"
      "WIRE 0 -32 96 -32\nWIRE 96 -32 96 16\nWIRE 0 112 0 96\n"
      "FLAG 0 112 0\nFLAG 96 112 0\n"
      "SYMBOL voltage 0 -48 R0\nSYMATTR InstName V1\nSYMATTR Value 5\n"
      "SYMBOL res 80 0 R0\nSYMATTR InstName R1\nSYMATTR Value 1k\n"
      "SYMBOL res 96 96 R90\nSYMATTR InstName R2\nSYMATTR Value 1k\n";
  const AscFitted fitted = importAscFitted(bytes, library(), fitData());
  EXPECT_EQ(faultsOf(fitted).glyphsOverGlyphs, 0) << fitted.commands.toText();
}

// Op-amp inputs whose pins lie a row off their leads (a third wire end between them stretches
// the rows): each input's wire turns on a cell of its own, beside the lead, not on the lead.
TEST(AscFitDense, InputsTurnBesideTheirLeads) {
  const std::string bytes =
      "Version 4\nSHEET 1 880 680\n"
      "WIRE -160 48 -32 48\nWIRE -160 80 -32 80\nWIRE -160 56 -96 56\nWIRE 32 64 160 64\n"
      "FLAG -160 48 a\nFLAG -160 80 b\nFLAG 160 64 y\nFLAG -160 56 c\n"
      "SYMBOL opamp 0 0 R0\nSYMATTR InstName U1\n";
  const AscFitted fitted = importAscFitted(bytes, library(), fitData());
  Document document;
  document.setSymbols(library());
  document.setActiveSize(fitted.columns, fitted.rows);
  document.replace(fitted.commands, Step::Reset);
  const std::string drawing = testing_support::joinRows(
      testing_support::gridRows(document.grid(), 0, 0, fitted.columns - 1, fitted.rows - 1));
  EXPECT_NE(drawing.find("'---|-\\"), std::string::npos) << drawing;
  EXPECT_NE(drawing.find(".---|+/"), std::string::npos) << drawing;
  EXPECT_EQ(pinNets(circuitOf(fitted), "Op-amp (opamp)"),
            (std::map<std::string, std::string>{{"+", "b"}, {"-", "a"}, {"out", "y"}}));
}

}  // namespace
}  // namespace ombrex
