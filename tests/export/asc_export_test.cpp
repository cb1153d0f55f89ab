// The drawing as an LTspice schematic: the file as LTspice reads it, and the schematic's own
// netlist (its pins joined as LTspice joins them) the same as the drawing's.
#include "export/asc_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "../support/circuit_lines.h"
#include "../support/shared_samples.h"
#include "base/fields.h"
#include "base/file_io.h"
#include "circuit/netlist.h"
#include "circuit/part_netlist.h"
#include "document/circuit_file.h"
#include "import/asc_fit.h"
#include "import/asc_netlist.h"
#include "lines/magline_table.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using testing_support::CircuitLines;

const fs::path kData = OMBREX_DATA;

struct Tables {
  Document document;
  PinTable pins;
  ElementTable elements;
  AscSymbolTable symbols;
  LtspicePinTable ltspicePins;

  Tables() {
    document.setSymbols(parseLibrary(readFile(kData / "component2.ini").bytes).table);
    document.setMagLines(loadMagLineTable(DataFolders(kData)).table);
    pins = parsePinTable(readFile(kData / "pins.ini").bytes).table;
    elements = parseElementTable(readFile(kData / "elements.ini").bytes).table;
    const AscSymbolTableLoad load = parseAscSymbolTable(readFile(kData / "asc-symbols.ini").bytes);
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    symbols = load.table;
    ltspicePins = parseLtspicePins(readFile(kData / "ltspice-pins.ini").bytes).table;
  }
};

struct Exported {
  Circuit circuit;
  AscExport result;
};

Exported exportLines(const std::vector<std::string>& lines) {
  Tables tables;
  tables.document.append(lines, Step::Reset);
  Exported out;
  out.circuit = readCircuit(tables.document, tables.pins);
  out.result =
      exportAsc(out.circuit, tables.pins, tables.elements, tables.symbols, tables.ltspicePins);
  return out;
}

// The drawing's parts as the schematic must join them: under the netlist's references (made up
// for a part without one), a pin the drawing lost open, a transformer its two windings, and
// without the parts written as comments.
PartNetlist expectedNetlist(const Circuit& circuit) {
  const Tables tables;
  const Netlist netlist = writeNetlist(circuit, tables.pins, tables.elements, {});
  PartNetlist out;
  for (const WrittenPart& written : netlist.parts) {
    const CircuitPart& part = circuit.parts[static_cast<std::size_t>(written.part)];
    const SymbolPins* entry = tables.pins.find(part.symbolName);
    if (!entry || !tables.symbols.find(part.symbolName, tables.pins)) continue;
    NetlistPart& expected = out.parts.emplace_back();
    expected.reference = written.reference;
    for (const BlockPin& pin : entry->inBlock(1, false)) {
      int net = -1;
      for (const CircuitPin& drawn : part.pins) {
        if (drawn.name == pin.name) net = drawn.net;
      }
      expected.pins.push_back({pin.name, net});
    }
    if (entry->names[0] != "Transformer") continue;
    const std::vector<PartPin> pins = expected.pins;  // 1, 2, 3, 4
    out.parts.back() = {
        "L" + written.reference + "_P", "ind", {{"1", pins[0].net}, {"2", pins[2].net}}};
    out.parts.push_back(
        {"L" + written.reference + "_S", "ind", {{"1", pins[1].net}, {"2", pins[3].net}}});
  }
  return out;
}

void expectSameCircuit(const Exported& exported) {
  const Tables tables;
  const NetlistComparison comparison = compareNetlists(
      expectedNetlist(exported.circuit),
      asDrawn(schematicNetlist(exported.result.text, tables.ltspicePins)), "drawing", "schematic");
  std::string differences;
  for (const std::string& line : comparison.differences) differences += line + "\n";
  EXPECT_TRUE(comparison.equal) << differences << exported.result.text;
}

TEST(AscExport, WritesWhatLtspiceReads) {
  CircuitLines lines;
  lines.part(0, 0, 23, "in", "", "V1 5")
      .part(16, 0, 1, "in", "out", "R1 1M")
      .part(32, 0, 9, "out", "", "D1")
      .part(48, 0, 55, "out", "", "E1 2")  // the controlled source has no LTspice symbol
      .text(".tran 1\xB5 1m", 0, 14)
      .text("Gain C:\\x", 0, 16);
  const Exported exported = exportLines(lines.lines);
  const std::string& text = exported.result.text;
  EXPECT_EQ(text.rfind("Version 4\r\nSHEET 1 ", 0), 0u) << text;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_EQ(text[at - 1], '\r') << text;
  }
  // Each part the stock symbol upright, its pins on the 16-unit grid; values as SPICE reads them
  // (1M is a megohm), the model as the netlist names it.
  EXPECT_NE(text.find("SYMBOL voltage "), std::string::npos) << text;
  EXPECT_NE(text.find(" R0\r\nSYMATTR InstName R1\r\nSYMATTR Value 1Meg\r\n"), std::string::npos);
  EXPECT_NE(text.find("SYMATTR InstName D1\r\nSYMATTR Value D\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0\r\n"), std::string::npos) << text;  // a ground flag
  EXPECT_NE(text.find("FLAG "), std::string::npos) << text;
  EXPECT_NE(text.find(" Left 2 !.tran 1\xB5 1m\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" Left 2 ;Gain C:\\\\x\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(";Controlled source (e): E1 2\r\n"), std::string::npos) << text;
  ASSERT_EQ(exported.result.findings.size(), 1u);
  EXPECT_EQ(exported.result.findings[0].kind, FindingKind::NotExported);
  EXPECT_EQ(exported.result.findings[0].subject, "E1");
  // Wire ends, flags and symbol origins on the 16-unit grid: the coordinates after the keyword
  // (and after a symbol's name).
  for (const std::string& line : splitLines(text)) {
    const std::vector<std::string_view> fields = words(line);
    const std::size_t from = fields[0] == "SYMBOL" ? 2 : 1;
    const std::size_t count = fields[0] == "WIRE" ? 4 : fields[0] == "FLAG" || from == 2 ? 2 : 0;
    for (std::size_t i = from; i < from + count; ++i) {
      EXPECT_EQ(std::stoll(std::string(fields[i])) % 16, 0) << line;
    }
  }
  expectSameCircuit(exported);
}

// Every turn and mirror image of the parts with LTspice symbols: each pin leads to a net label
// of its own, and a resistor elsewhere hangs on each label, so a pin on the wrong net shows.
TEST(AscExport, KeepsEveryPinOnItsNetInEveryOrientation) {
  const Tables tables;
  struct Kind {
    int symbol;
    const char* label;
  };
  for (const Kind kind : {Kind{1, "R1 1k"}, Kind{9, "D1"}, Kind{15, "Q1"}, Kind{21, "U1"},
                          Kind{23, "V1 5"}, Kind{4, "C1 1n"}}) {
    const std::string name = tables.document.symbols().name(kind.symbol);
    const SymbolPins* entry = tables.pins.find(name);
    ASSERT_NE(entry, nullptr) << name;
    for (int orientation = 1; orientation <= 4; ++orientation) {
      for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(name + " " + std::to_string(orientation) + (mirrored ? "m" : ""));
        const int x = 30, y = 10;
        CircuitLines lines;
        lines.add("comp:" + std::to_string(kind.symbol) + "," + std::to_string(orientation) + "," +
                  std::to_string(x) + "," + std::to_string(y) + "," + (mirrored ? "s" : "n") +
                  ",P");
        lines.text(kind.label, x + 8, y + 6);
        int k = 0;
        for (const BlockPin& pin : entry->inBlock(orientation, mirrored)) {
          const std::string net = "n" + std::to_string(++k);
          const int dx = pin.column == 0 ? -1 : pin.column == 8 ? 1 : 0;
          const int dy = dx != 0 ? 0 : pin.row == 0 ? -1 : 1;
          const int ex = x + pin.column + 2 * dx, ey = y + pin.row + 2 * dy;
          lines.add("line:0," + std::to_string(x + pin.column + dx) + "," +
                    std::to_string(y + pin.row + dy) + "," + std::to_string(ex) + "," +
                    std::to_string(ey));
          lines.text(net, dx < 0 ? ex - static_cast<int>(net.size()) : ex + 1, ey);
          lines.part(16 * k, 40, 1, net, "", "R" + std::to_string(10 + k) + " 1k");
        }
        const Exported exported = exportLines(lines.lines);
        EXPECT_TRUE(exported.result.findings.empty());
        expectSameCircuit(exported);
      }
    }
  }
}

TEST(AscExport, KeepsTheCircuitOfEveryShippedExample) {
  for (const auto& file : fs::directory_iterator(kData / "examples")) {
    SCOPED_TRACE(file.path().filename().string());
    const CircuitRead read = readCircuitFile(file.path());
    ASSERT_TRUE(read.ok) << read.error;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < read.commands.size(); ++i) lines.emplace_back(read.commands[i]);
    const Exported exported = exportLines(lines);
    EXPECT_TRUE(exported.result.findings.empty());
    expectSameCircuit(exported);
  }
}

// An LTspice schematic through the fitted import and back: the schematic written from the
// drawing has the joins of the one read (parts whose pins the read one does not know left out of
// both), or says which differ. `drawing` tells the export's own share: the written schematic
// against the drawing it was written from.
struct BackAndForth {
  NetlistComparison schematic;
  NetlistComparison drawing;
};

PartNetlist without(PartNetlist netlist, const std::vector<LeftOutPart>& leftOut) {
  std::erase_if(netlist.parts, [&](const NetlistPart& part) {
    return std::any_of(leftOut.begin(), leftOut.end(),
                       [&](const LeftOutPart& out) { return out.reference == part.reference; });
  });
  return netlist;
}

BackAndForth exportFitted(const std::string& bytes) {
  Tables tables;
  const AscFitted fitted =
      importAscFitted(bytes, tables.document.symbols(), loadAscFitData(DataFolders(kData)));
  tables.document.replace(fitted.commands, Step::Reset);
  const Circuit circuit = readCircuit(tables.document, tables.pins);
  const AscExport exported =
      exportAsc(circuit, tables.pins, tables.elements, tables.symbols, tables.ltspicePins);
  const SchematicNetlist read = schematicNetlist(bytes, tables.ltspicePins);
  const PartNetlist written = asDrawn(schematicNetlist(exported.text, tables.ltspicePins));
  // A name the drawing cannot carry ("Vin") comes back as the one the netlist made up for the
  // part: such parts are known by where the fit drew them, as the import's own measure does.
  const std::vector<std::string> named = namesByPlace(circuit, fitted, read);
  std::map<std::string, std::string> renamed;
  for (const WrittenPart& part : writeNetlist(circuit, tables.pins, tables.elements, {}).parts) {
    const std::string& name = named[static_cast<std::size_t>(part.part)];
    if (!name.empty()) renamed[part.reference] = name;
  }
  PartNetlist back = without(written, read.leftOut);
  for (NetlistPart& part : back.parts) {
    if (const auto found = renamed.find(part.reference); found != renamed.end()) {
      part.reference = found->second;
    }
  }
  return {compareNetlists(asDrawn(read), back, "schematic", "export"),
          compareNetlists(expectedNetlist(circuit), written, "drawing", "export")};
}

std::string shown(const NetlistComparison& comparison) {
  std::string out;
  for (const std::string& line : comparison.differences) out += "  " + line + "\n";
  return out;
}

TEST(AscExport, GivesBackTheSchematicOfEveryFixtureThroughTheFittedImport) {
  const fs::path fixtures = OMBREX_FIXTURES;
  for (const fs::path& folder : {fixtures / "netlist", fixtures / "import"}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".asc") continue;
      SCOPED_TRACE(entry.path().filename().string());
      const BackAndForth result = exportFitted(readFile(entry.path()).bytes);
      EXPECT_TRUE(result.schematic.equal) << shown(result.schematic);
      EXPECT_TRUE(result.drawing.equal) << shown(result.drawing);
    }
  }
}

// The schematics of ../shared/ltspice-samples, never drawn for this: each is exported with the
// joins of the drawing the fitted import made of it, and at least 30 of them come back with
// their own joins. The rest differ where the drawing does (joins the fitted import loses,
// references it puts beside another part), so this rises with the import.
TEST(AscExport, GivesBackMostSharedSamplesThroughTheFittedImport) {
  const fs::path folder = testing_support::sharedSamplesFolder();
  OMBREX_NEED_SHARED_SAMPLES(folder);
  int files = 0, equal = 0, written = 0;
  std::string report;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".asc") continue;
    ++files;
    const BackAndForth result = exportFitted(readFile(entry.path()).bytes);
    equal += result.schematic.equal;
    written += result.drawing.equal;
    if (!result.schematic.equal || !result.drawing.equal) {
      report += entry.path().filename().string() + ":\n" + shown(result.schematic) +
                shown(result.drawing);
    }
  }
  std::cout << equal << " of " << files << " shared samples come back with their own joins; "
            << written << " exported with the joins of their drawing\n"
            << report;
  EXPECT_GE(equal, 30) << report;
  EXPECT_EQ(written, files) << report;
}

}  // namespace
}  // namespace ombrex
