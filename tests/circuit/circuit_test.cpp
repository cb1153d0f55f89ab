/*
 * Tests reading a drawing into a circuit. It covers wires joined into nets by their characters and
 * neighbours, crossings that carry a second net, and labels that name nets. It also covers parts
 * found from their blocks after row and column edits, references and values taken from nearby
 * text, and the findings for faulty drawings. Each case loads the shipped library and pin table
 * into a fresh Drawing, appends its lines to the document and reads the circuit back. It then
 * checks nets by cell, parts by pin cells and findings by kind and cell.
 */
#include "circuit/circuit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "circuit/pin_table.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

// The English library: 1 resistor, 15 NPN, 21 op-amp, 23 voltage source, 27 ground,
// 29 supply rail, 50 junction.
struct Drawing {
  Document document;
  PinTable pins;

  // Loads component2.ini as the symbol library and pins.ini as the pin table from the data folder,
  // so the symbol numbers in the lines refer to the shipped parts.
  Drawing() {
    document.setSymbols(
        parseLibrary(readFile(std::string(OMBREX_DATA) + "/component2.ini").bytes).table);
    pins = parsePinTable(readFile(std::string(OMBREX_DATA) + "/pins.ini").bytes).table;
  }
  Circuit read(const std::vector<std::string>& lines) {
    // The whole list goes in as one append before the circuit is read with the loaded pin table.
    document.append(lines, Step::Reset);
    return readCircuit(document, pins);
  }
};

// A new Drawing is made for each call, so no case sees the lines of another.
Circuit readLines(const std::vector<std::string>& lines) {
  return Drawing().read(lines);
}

// netAt gives a negative net for a cell on no wire; without the first check, two empty cells that
// both give -1 would count as joined.
bool joined(const Circuit& circuit, Cell a, Cell b) {
  return circuit.netAt(a) >= 0 && circuit.netAt(a) == circuit.netAt(b);
}

// Unlabelled nets have an empty name, so "(none)" keeps a cell with no net apart from a net nobody
// named.
std::string netName(const Circuit& circuit, Cell cell) {
  const int net = circuit.netAt(cell);
  return net < 0 ? "(none)" : circuit.nets[net].name;
}

// Pins are listed as inBlock gives them for an orientation and mirror flag, with column and row
// counted inside the part's block and in the order the cases expect, such as collector, base,
// emitter for the NPN.
TEST(CircuitModel, ThePinTableNamesPinsInSpiceOrder) {
  Drawing drawing;
  struct Case {
    const char* symbol;
    int orientation;
    bool isMirrored;
    std::vector<std::string> pins;  // "name=column,row"
  };
  const Case cases[] = {
      {"Resistor (res)", 1, false, {"1=4,0", "2=4,5"}},
      {"NPN transistor (npn)", 1, false, {"C=4,0", "B=0,2", "E=4,5"}},
      {"NPN transistor (npn)", 1, true, {"C=4,0", "B=8,2", "E=4,5"}},
      {"Op-amp (opamp)", 1, false, {"+=0,3", "-=0,1", "out=8,2"}},
      {"Diode (diode)", 3, false, {"A=4,5", "K=4,0"}},
      {"Voltage source (voltage)", 1, false, {"+=4,0", "-=4,5"}},
      {"N-MOSFET (nmos)", 1, false, {"D=5,0", "G=0,2", "S=5,5"}},
      // Leads that change places between pictures: the wiper is W in every orientation, and the
      // push button's plunger and the speaker's cone are no pins.
      {"Potentiometer", 1, false, {"1=4,0", "2=4,5", "W=8,2"}},
      {"Potentiometer", 2, false, {"1=0,2", "2=8,2", "W=4,5"}},
      {"Push button", 1, false, {"1=4,0", "2=4,5"}},
      {"Push button", 2, false, {"1=0,2", "2=8,2"}},
      {"Speaker", 1, false, {"1=0,1", "2=0,3"}},
  };
  for (const Case& c : cases) {
    const SymbolPins* entry = drawing.pins.find(c.symbol);
    ASSERT_NE(entry, nullptr) << c.symbol;
    std::vector<std::string> shown;
    for (const BlockPin& pin : entry->inBlock(c.orientation, c.isMirrored)) {
      shown.push_back(pin.name + "=" + std::to_string(pin.column) + "," + std::to_string(pin.row));
    }
    EXPECT_EQ(shown, c.pins) << c.symbol << " " << c.orientation << (c.isMirrored ? "m" : "");
  }
  // An entry is found by its German name as well as by its English one.
  EXPECT_NE(drawing.pins.find("Widerstand (res)"), nullptr);
  EXPECT_EQ(drawing.pins.find("Junction")->role, SymbolRole::Joint);
  // Each faulty table yields at least one message: the first puts pin 1 at column 9, past the
  // columns 0 to 8 the cases use, and the second has wire where the first has part.
  EXPECT_FALSE(parsePinTable("<A|B> part R 1\r\n1 1=9,0\r\n").messages.empty());
  EXPECT_FALSE(parsePinTable("<A|B> wire R 1\r\n").messages.empty());
}

// Wires as the grid shows them: which cells join and which do not.
TEST(CircuitModel, WiresJoinByTheirCharactersAndNeighbours) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::pair<Cell, Cell>> joined;
    std::vector<std::pair<Cell, Cell>> apart;
  };
  // A line entry is a leading 0 followed by two end cells as column,row pairs; text and char
  // entries place a text or a character code at a column and row.
  const Case cases[] = {
      {"straight", {"line:0,2,2,8,2", "line:0,2,5,2,9"}, {{{2, 2}, {8, 2}}, {{2, 5}, {2, 9}}}, {}},
      {"crossing, not joined",
       {"line:0,2,5,10,5", "line:0,6,2,6,8"},
       {{{2, 5}, {10, 5}}, {{6, 2}, {6, 8}}},
       {{{2, 5}, {6, 2}}}},
      {"joint on the crossing",
       {"line:0,2,5,10,5", "line:0,6,2,6,8", "char:43,6,5"},
       {{{2, 5}, {6, 8}}, {{10, 5}, {6, 2}}},
       {}},
      {"o and * are joints too",
       {"line:0,2,5,10,5", "line:0,6,2,6,8", "char:42,6,5"},
       {{{2, 5}, {6, 8}}},
       {}},
      {"T", {"line:0,2,5,10,5", "line:0,6,6,6,8"}, {{{2, 5}, {6, 8}}, {{10, 5}, {6, 8}}}, {}},
      {"T of a | wire", {"line:0,6,2,6,8", "line:0,7,5,10,5"}, {{{6, 2}, {10, 5}}}, {}},
      {"rounded and square corners",
       {"text:.---+,2,2", "text:|   |,2,3", "text:'--- ,2,4"},
       {{{3, 2}, {3, 4}}, {{6, 3}, {2, 3}}},
       {}},
      {"hop",
       {"text:--,2,5", "char:41,4,5", "text:--,5,5", "text:|,4,4", "text:|,4,6"},
       {{{2, 5}, {6, 5}}, {{4, 4}, {4, 6}}},
       {{{2, 5}, {4, 4}}}},
      {"parallel wires stay apart", {"line:0,2,5,10,5", "line:0,2,6,10,6"}, {}, {{{2, 5}, {2, 6}}}},
      {"text is text", {"text:R1 --- a-b,2,2"}, {{{5, 2}, {7, 2}}}, {{{2, 2}, {5, 2}}}},
  };
  for (const Case& c : cases) {
    const Circuit circuit = readLines(c.lines);
    // Each joined pair must share a non-negative net, and each apart pair must not.
    for (const auto& [a, b] : c.joined) {
      EXPECT_TRUE(joined(circuit, a, b))
          << c.name << ": " << a.column << "," << a.row << " " << b.column << "," << b.row;
    }
    for (const auto& [a, b] : c.apart) {
      EXPECT_FALSE(joined(circuit, a, b))
          << c.name << ": " << a.column << "," << a.row << " " << b.column << "," << b.row;
    }
  }
  // A text run that is not all wire characters is never a wire, even its "-".
  EXPECT_EQ(readLines({"text:a-b,2,4"}).netAt({3, 4}), -1);
}

// The window shows a crossing in the net of either wire, so the cell keeps both.
TEST(CircuitModel, ACrossingOrHopCellCarriesTheVerticalWiresNetToo) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool crosses;
  };
  const Case cases[] = {
      {"crossing", {"line:0,2,5,10,5", "line:0,6,2,6,8"}, true},
      {"hop", {"text:--,2,5", "char:41,4,5", "text:--,5,5", "text:|,4,4", "text:|,4,6"}, true},
      {"joint", {"line:0,2,5,10,5", "line:0,6,2,6,8", "char:43,6,5"}, false},
      {"hop with nothing across", {"text:--,2,5", "char:41,4,5", "text:--,5,5"}, false},
  };
  for (const Case& c : cases) {
    const Circuit circuit = readLines(c.lines);
    // Hop cases, whose names start with h, cross at (4,5); the others cross at (6,5).
    const Cell at = c.name[0] == 'h' ? Cell{4, 5} : Cell{6, 5};
    // In every case the crossing cell itself belongs to the horizontal wire through (2,5).
    EXPECT_EQ(circuit.netAt(at), circuit.netAt({2, 5})) << c.name;
    if (!c.crosses) {
      EXPECT_TRUE(circuit.crossings.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(circuit.crossings.size(), 1u) << c.name;
    EXPECT_EQ(circuit.crossings[0].cell, at) << c.name;
    // The crossing's extra net is the net of the cell just below, on the vertical wire, and it
    // differs from the cell's own net.
    EXPECT_EQ(circuit.crossings[0].net, circuit.netAt({at.column, at.row + 1})) << c.name;
    EXPECT_NE(circuit.crossings[0].net, circuit.netAt(at)) << c.name;
  }
}

TEST(CircuitModel, ADirectionLineIsOneWireWhateverItsCharacters) {
  // A DirL from (2,2) to (30,9) is followed by a plain line from (30,9) to (40,9).
  const Circuit circuit = readLines({"DirL:0,2,2,30,9", "line:0,30,9,40,9"});
  int first = -1;
  // Scans a 42 by 12 window; cells holding 0 or a blank are empty, and every other cell must be in
  // the net of the first cell met.
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 42; ++column) {
      const std::uint8_t ch = circuit.grid.at(column, row);
      if (ch == 0 || ch == ' ') continue;
      if (first < 0) first = circuit.netAt({column, row});
      EXPECT_EQ(circuit.netAt({column, row}), first) << column << "," << row << " " << char(ch);
    }
  }
  // Keeps an empty grid from passing just because first was never set.
  EXPECT_GE(first, 0);
}

TEST(CircuitModel, LabelsNameNets) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Cell wire;
    std::string net;
  };
  // Text beside or just past a wire names its net; text above the wire, a value such as 10k or a
  // reference such as R1 does not. GND and 0 become node 0. A label may sit one blank from a
  // wire's end but not two.
  const Case cases[] = {
      {"beside a vertical wire", {"line:0,5,1,5,5", "text:out,6,3"}, {5, 1}, "out"},
      {"left of a vertical wire", {"line:0,5,1,5,5", "text:mid,2,3"}, {5, 5}, "mid"},
      {"terminal drawn as text", {"text:IN o--,2,2"}, {7, 2}, "IN"},
      {"across one blank from a wire's end", {"text:VCC,2,2", "line:0,6,2,10,2"}, {10, 2}, "VCC"},
      {"after a wire's end", {"line:0,2,2,6,2", "text:OUT,8,2"}, {2, 2}, "OUT"},
      {"above a wire is no label", {"line:0,2,3,8,3", "text:abc,3,2"}, {2, 3}, ""},
      {"a value is no name", {"line:0,5,1,5,5", "text:10k,6,3"}, {5, 1}, ""},
      {"a reference is no name", {"line:0,5,1,5,5", "text:R1,6,3"}, {5, 1}, ""},
      {"across two blanks is too far", {"text:VCC,2,2", "line:0,7,2,10,2"}, {10, 2}, ""},
      {"GND is node 0", {"line:0,5,1,5,5", "text:GND,6,3"}, {5, 1}, "0"},
      {"0 is node 0", {"line:0,5,1,5,5", "text:0,6,3"}, {5, 1}, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(netName(readLines(c.lines), c.wire), c.net) << c.name;
  }
  // The same name joins wires that are not drawn together.
  const Circuit named =
      readLines({"line:0,2,2,8,2", "text:A,10,2", "line:0,2,9,8,9", "text:A,10,9"});
  EXPECT_TRUE(joined(named, {2, 2}, {2, 9}));
}

// A resistor at (10,6): its block columns 10-18 and rows 6-11, pins 1 at (14,6) and 2 at
// (14,11), its drawn cells in columns 13-15.
TEST(CircuitModel, PartsSitWhereTheReplayLeavesTheirBlocks) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Cell> pins;  // none: no part
  };
  // The eraser's symbol number comes from the loaded library, so the erase lines place that
  // symbol.
  const int eraser = Drawing().document.symbols().eraserNumber();
  const std::string erase = "comp:" + std::to_string(eraser);
  // Worked shifts: two rows inserted above move both pins down two (6 to 8, 11 to 13), and a
  // column deleted before the part moves them left one. A row inserted or deleted inside the block
  // moves only pin 2. Deleting pin 1's row leaves pin 2 at row 10.
  const Case cases[] = {
      {"as placed", {"comp:1,1,10,6,n,R"}, {{14, 6}, {14, 11}}},
      {"rows inserted above", {"comp:1,1,10,6,n,R", "IROW:2", "IROW:0"}, {{14, 8}, {14, 13}}},
      {"a column deleted before it", {"comp:1,1,10,6,n,R", "DCOL:3"}, {{13, 6}, {13, 11}}},
      {"a row inserted through it", {"comp:1,1,10,6,n,R", "IROW:8"}, {{14, 6}, {14, 12}}},
      {"a row deleted through it", {"comp:1,1,10,6,n,R", "DROW:8"}, {{14, 6}, {14, 10}}},
      {"beyond the active size", {"comp:1,1,150,60,n,R"}, {{154, 60}, {154, 65}}},
      {"less than half erased", {"comp:1,1,10,6,n,R", erase + ",1,13,6,n,E"}, {{14, 11}}},
      {"mostly erased", {"comp:1,1,10,6,n,R", erase + ",4,12,5,n,E"}, {}},
      {"its pin's row deleted", {"comp:1,1,10,6,n,R", "DROW:6"}, {{14, 10}}},
      {"stamped over by another part",
       {"comp:1,1,10,6,n,R", "comp:4,1,10,6,n,C"},
       {{14, 6}, {14, 11}}},
  };
  for (const Case& c : cases) {
    const Circuit circuit = readLines(c.lines);
    // An empty pin list in a case means that no part at all may be found.
    if (c.pins.empty()) {
      EXPECT_TRUE(circuit.parts.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(circuit.parts.empty()) << c.name;
    // The last part read is the one whose pins are compared.
    const CircuitPart& part = circuit.parts.back();
    std::vector<Cell> pins;
    for (const CircuitPin& pin : part.pins) pins.push_back(pin.cell);
    EXPECT_EQ(pins, c.pins) << c.name;
  }
  // Overstamped, the resistor is gone and the capacitor stands in its place.
  const Circuit over = readLines({"comp:1,1,10,6,n,R", "comp:4,1,10,6,n,C"});
  ASSERT_EQ(over.parts.size(), 1u);
  EXPECT_EQ(over.parts[0].symbolName, "Capacitor (cap)");
}

TEST(CircuitModel, PartLabelsGiveReferencesAndValues) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string reference;
    std::string value;
  };
  // The block covers columns 10 to 18 and rows 6 to 11. Text starting at column 20 is two cells
  // away and counts, but at 21 it does not, and row 13 is two rows below and counts. RL is no
  // reference. A wire just after the text's end at column 21 makes it no label, while a wire above
  // it does not.
  const Case cases[] = {
      {"reference and value in one text", {"comp:1,1,10,6,n,R", "text:R1 10k,16,8"}, "R1", "10k"},
      {"value on the next row",
       {"comp:1,1,10,6,n,R", "text:R7,16,8", "text:4k7,16,9"},
       "R7",
       "4k7"},
      {"two cells from the block", {"comp:1,1,10,6,n,R", "text:R2 1k,20,8"}, "R2", "1k"},
      {"three cells is too far", {"comp:1,1,10,6,n,R", "text:R2 1k,21,8"}, "", ""},
      {"two rows below", {"comp:1,1,10,6,n,R", "text:R2 1k,12,13"}, "R2", "1k"},
      {"not a reference", {"comp:1,1,10,6,n,R", "text:RL 1k,16,8"}, "", ""},
      {"a wire right after the text",
       {"comp:1,1,10,6,n,R", "line:0,21,6,21,10", "text:R1 1k,16,8"},
       "",
       ""},
      {"a wire above the text",
       {"comp:1,1,10,6,n,R", "line:0,16,7,20,7", "text:R1 1k,16,8"},
       "R1",
       "1k"},
  };
  for (const Case& c : cases) {
    const Circuit circuit = readLines(c.lines);
    ASSERT_EQ(circuit.parts.size(), 1u) << c.name;
    EXPECT_EQ(circuit.parts[0].reference, c.reference) << c.name;
    EXPECT_EQ(circuit.parts[0].value, c.value) << c.name;
  }
  // The nearer part takes the label.
  const Circuit two =
      readLines({"comp:1,1,10,6,n,R", "comp:1,1,20,6,n,R", "text:R1,16,8", "text:R2,26,8"});
  ASSERT_EQ(two.parts.size(), 2u);
  EXPECT_EQ(two.parts[0].reference, "R1");
  EXPECT_EQ(two.parts[1].reference, "R2");
  // Directives and comments.
  const Circuit notes = readLines({"text:.tran 1m,2,2", "text:Vout = -10 x Vin,2,4"});
  ASSERT_EQ(notes.labels.size(), 2u);
  EXPECT_EQ(notes.labels[0].kind, LabelKind::Directive);
  EXPECT_EQ(notes.labels[1].kind, LabelKind::Comment);
}

// Small drawings with one fault each. The sound one: a supply rail on a resistor R1 1k over a
// ground symbol.
TEST(CircuitModel, FindingsOfSmallFaultyDrawings) {
  // The sound drawing has the supply at (10,0), the resistor block at (10,6) and the ground at
  // (10,12).
  const std::vector<std::string> supply = {"comp:29,1,10,0,n,VCC"};
  const std::string resistor = "comp:1,1,10,6,n,R";
  const std::string ground = "comp:27,1,10,12,n,GND";
  using F = FindingKind;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // Each finding is compared as its kind and cell, in the order the circuit lists them.
    std::vector<std::tuple<F, int, int>> findings;
  };
  const Case cases[] = {
      {"sound", {supply[0], resistor, ground, "text:R1 1k,16,8"}, {}},
      {"no reference", {supply[0], resistor, ground}, {{F::NoReference, 10, 6}}},
      {"no value", {supply[0], resistor, ground, "text:R1,16,8"}, {{F::NoValue, 16, 8}}},
      {"twice the same reference",
       {supply[0], resistor, ground, "text:R1 1k,16,8", "comp:1,1,30,6,n,R", "text:R1 2k,36,8",
        "comp:27,1,30,12,n,GND", "comp:29,1,30,0,n,VCC"},
       {{F::DuplicateReference, 36, 8}}},
      {"no ground",
       {supply[0], resistor, "text:R1 1k,16,8"},
       {{F::NoGround, 10, 6}, {F::PinWithoutWire, 14, 11}}},
      {"loose wire",
       {supply[0], resistor, ground, "text:R1 1k,16,8", "line:0,30,3,36,3"},
       {{F::LooseWireEnd, 30, 3}, {F::LooseWireEnd, 36, 3}}},
      {"wire into a part's body",
       {supply[0], resistor, ground, "text:R1 1k,16,8", "line:0,5,9,12,9"},
       {{F::LooseWireEnd, 5, 9}, {F::WireIntoBody, 12, 9}}},
      {"wire at a drawn box",
       {supply[0], resistor, ground, "text:R1 1k,16,8", "rect:0,30,2,36,6", "line:0,20,4,29,4"},
       {{F::LooseWireEnd, 20, 4}, {F::WireAtBox, 29, 4}}},
      {"wire at a box drawn with text",
       {supply[0], resistor, ground, "text:R1 1k,16,8", "text:.---.,30,2", "text:|   |,30,3",
        "text:'---',30,4", "line:0,20,3,29,3"},
       {{F::LooseWireEnd, 20, 3}, {F::WireAtBox, 29, 3}}},
      {"pasted drawing", {"text:---+---,2,2", "text:|,5,3"}, {{F::DrawingWithoutParts, 2, 2}}},
  };
  for (const Case& c : cases) {
    const Circuit circuit = readLines(c.lines);
    std::vector<std::tuple<F, int, int>> found;
    for (const Finding& f : circuit.findings) found.emplace_back(f.kind, f.cell.column, f.cell.row);
    EXPECT_EQ(found, c.findings) << c.name;
  }
  // A finding message is a German line and an English line joined by \r.
  EXPECT_EQ(findingMessage({F::NoValue, {1, 2}, "R1"}), "R1 ohne Wert\rR1 has no value");
}

}  // namespace
}  // namespace ombrex
