/*
 * Tests writing a SPICE netlist from a drawing. A Drawing loads the shipped library, pin table and
 * element table and builds its lines through CircuitLines. It then reads the circuit and passes it
 * to writeNetlist with a file name and a folder. Results are checked by the netlist text and by
 * the English half of each finding, together with its cell.
 */
#include "circuit/netlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/circuit_lines.h"
#include "../support/temp_folder.h"
#include "base/file_io.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

struct Drawing {
  Document document;
  PinTable pins;
  ElementTable elements;
  testing_support::CircuitLines lines;

  Drawing() {
    const std::string data = OMBREX_DATA;
    document.setSymbols(parseLibrary(readFile(data + "/component2.ini").bytes).table);
    pins = parsePinTable(readFile(data + "/pins.ini").bytes).table;
    const ElementTableLoad load = parseElementTable(readFile(data + "/elements.ini").bytes);
    // The element table must load without messages before any case relies on it.
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    elements = load.table;
  }
  // A part at column x with a ground under it, its upper pin on net `net`.
  void part(int x, int symbol, const std::string& net, const std::string& label) {
    lines.part(x, 0, symbol, net, "", label);
  }
  void text(const std::string& text, int x, int y) { lines.text(text, x, y); }
  Netlist netlist(const fs::path& folder = {}) {
    document.append(lines.lines, Step::Reset);
    // drawing.obx becomes the netlist's first comment line; the folder is where the second test's
    // parts.lib is found through .include.
    return writeNetlist(readCircuit(document, pins), pins, elements, {"drawing.obx", folder});
  }
};

std::vector<std::string> messages(const Netlist& netlist) {
  std::vector<std::string> out;
  for (const Finding& finding : netlist.findings) {
    out.push_back(std::to_string(finding.cell.column) + "," + std::to_string(finding.cell.row) +
                  ": " + findingMessage(finding).substr(findingMessage(finding).find('\r') + 1));
  }
  return out;
}

TEST(Netlist, WritesPartsInReferenceOrderAndSaysWhatItMadeUp) {
  Drawing drawing;
  drawing.part(0, 23, "in", "V1 5");
  drawing.part(14, 1, "in", "R10 1M");
  drawing.part(28, 1, "in", "");  // no reference, no value
  drawing.part(42, 1, "out", "R2 4k7");
  drawing.part(56, 9, "out", "D1 1N4148");
  drawing.part(70, 55, "out", "E1 2");
  drawing.part(84, 2, "in", "R3 10k");  // a potentiometer, its wiper open
  const Netlist netlist = drawing.netlist();
  // Parts appear by reference, with R10 after R3, so the numbers compare by value. The unnamed
  // part becomes R1 without a value, 4k7 becomes 4.7k and 1M becomes 1Meg. The potentiometer
  // splits into two 5000 halves joined at new node 1. The diode's undefined model adds .model D D
  // before .end.
  EXPECT_EQ(netlist.text,
            "* drawing.obx\n"
            "D1 out 0 D\n"
            "R1 in 0\n"
            "R2 out 0 4.7k\n"
            "R3a in 1 5000\n"
            "R3b 1 0 5000\n"
            "R10 in 0 1Meg\n"
            "V1 in 0 5\n"
            ".model D D\n"
            ".end\n");
  // This is set because one part was written without a value.
  EXPECT_TRUE(netlist.missingValue);
  EXPECT_EQ(messages(netlist),
            (std::vector<std::string>{
                "28,0: part without a reference, written as R1",
                "28,0: R1 has no value",
                "62,2: model 1N4148 is not defined (by .model or an included file); D is used",
                "76,2: E1 cannot be simulated and is left out of the netlist",
            }));
}

TEST(Netlist, UsesTheDrawingsModelsAndDirectivesAndKeepsNamesApart) {
  const testing_support::TempFolder folder("netlist-models");
  ASSERT_FALSE(
      writeFileAtomically(folder.path() / "parts.lib",
                          "* parts\n.MODEL BC547 NPN(BF=300)\n.subckt OPA 1 2 3\n.ends\n"));
  Drawing drawing;
  drawing.part(0, 9, "a", "D1 1N4148");
  drawing.part(16, 15, "a", "Q1 BC547");
  drawing.part(32, 1, "out", "R1 1k");
  drawing.part(48, 1, "OUT", "R1 2k");  // used twice; SPICE would read OUT as out
  drawing.part(64, 21, "a", "U1 OPA");  // its pins are left open
  drawing.text(".model 1N4148 D(IS=2.52n)", 0, 12);
  drawing.text(".include parts.lib", 0, 13);
  drawing.text(".tran 1\xB5 1m", 0, 14);
  drawing.text(".end", 0, 15);
  const Netlist netlist = drawing.netlist(folder.path());
  const std::string& text = netlist.text;
  EXPECT_NE(text.find("D1 a 0 1N4148\n"), std::string::npos) << text;
  EXPECT_NE(text.find("R1 out 0 1k\n"), std::string::npos) << text;
  // The second R1 is written as R2, and its net OUT as OUT_2, so it stays apart from out.
  EXPECT_NE(text.find("R2 OUT_2 0 2k\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" BC547\n"), std::string::npos) << text;
  EXPECT_NE(text.find("XU1 "), std::string::npos) << text;
  EXPECT_NE(text.find(" OPA\n"), std::string::npos) << text;
  // The drawing's directives follow in their order, with the micro sign in the .tran line written
  // as u.
  EXPECT_NE(text.find(".model 1N4148 D(IS=2.52n)\n.include parts.lib\n.tran 1u 1m\n.end\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(".model D D"), std::string::npos) << text;
  // The first .end found is the last five bytes, so the drawing's own .end is not written twice.
  EXPECT_EQ(text.find(".end\n"), text.size() - 5) << text;
  EXPECT_FALSE(netlist.missingValue);
  EXPECT_EQ(messages(netlist),
            (std::vector<std::string>{"64,0: circuit without ground (node 0), part U1",
                                      "54,2: reference R1 is used more than once, written as R2"}));
}

// Every part of the shipped libraries is written or left out on purpose, by pins it has, with a
// default model the table holds.
TEST(Netlist, ShippedElementTableCoversEveryPartByItsPins) {
  const std::string data = OMBREX_DATA;
  const std::string bytes = readFile(data + "/elements.ini").bytes;
  const ElementTableLoad load = parseElementTable(bytes);
  ASSERT_TRUE(load.messages.empty()) << load.messages.front();
  // The first line break in elements.ini is a CRLF.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  const PinTable pins = parsePinTable(readFile(data + "/pins.ini").bytes).table;
  for (const SymbolPins& entry : pins.entries) {
    if (entry.role != SymbolRole::Part) continue;
    // Each part-role entry has a row under its first name. Every pin that row uses must exist in
    // all four unmirrored orientations, and any model it names must be in the table.
    const ElementRow* row = load.table.find(entry.names[0]);
    ASSERT_NE(row, nullptr) << entry.names[0];
    for (const std::string& pin : row->pins) {
      for (int o = 1; o <= 4; ++o) {
        const auto& placed = entry.inBlock(o, false);
        EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                                [&](const BlockPin& p) { return p.name == pin; }))
            << entry.names[0] << " has no pin " << pin << " in orientation " << o;
      }
    }
    if (!row->model.empty()) {
      EXPECT_NE(load.table.model(row->model), nullptr) << row->model;
    }
  }
  // In the other direction, each row's symbol must be known to the pin table.
  for (const ElementRow& row : load.table.rows)
    EXPECT_NE(pins.find(row.symbol), nullptr) << row.symbol;
}

TEST(Netlist, ElementTableRefusesWhatItCannotRead) {
  // A row of the form symbol = letter and two pins, then a [models] section with a .model line,
  // loads without messages; each bad string departs from one of these forms.
  EXPECT_TRUE(
      parseElementTable("Resistor (res) = R 1 2\r\n[models]\r\n.model D D\r\n").messages.empty());
  for (const char* bad : {"Resistor (res) R 1 2", "Resistor (res) = Z 1 2", "Resistor (res) = R 1",
                          "Potentiometer = pot 1 2", "Resistor (res) = R 1 2 colour=red",
                          "[models]\r\nR1 a b 1k", "[models]\r\n.subckt X a b"}) {
    EXPECT_FALSE(parseElementTable(bad).messages.empty()) << bad;
  }
}

}  // namespace
}  // namespace ombrex
