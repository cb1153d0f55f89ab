#include "circuit/unicode_lines.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/box_drawing.h"
#include "base/file_io.h"
#include "circuit/netlist.h"
#include "circuit/pin_table.h"
#include "document/circuit_file.h"
#include "document/drawing_extent.h"
#include "lines/magline_table.h"
#include "symbols/library_file.h"
#include "textio/export_options.h"
#include "textio/paste_buffer.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

// The English library and its pins: 1 resistor, 3 variable resistor, 6 variable capacitor,
// 17 N-MOSFET, 21 op-amp, 23 voltage source, 27 ground.
struct Drawing {
  Document document;
  PinTable pins;
  ElementTable elements;

  Drawing() {
    const std::string data = OMBREX_DATA;
    document.setSymbols(parseLibrary(readFile(data + "/component2.ini").bytes).table);
    document.setMagLines(parseMagLineTable(readFile(data + "/autoline.ini").bytes).table);
    pins = parsePinTable(readFile(data + "/pins.ini").bytes).table;
    elements = parseElementTable(readFile(data + "/elements.ini").bytes).table;
  }
  void draw(const std::vector<std::string>& lines) {
    document.append(lines, Step::Reset);
    const auto size = smallestSizeHolding(drawingExtent(document.commands()));
    const ActiveSize active = kActiveSizes[size.value_or(kActiveSizes.size() - 1)];
    document.setActiveSize(active.columns, active.rows);
    document.replay();
  }
  ExportOptions unicode(bool dots) const {
    ExportOptions options;
    options.charset = CharacterSet::UnicodeLines;
    options.junctionDots = dots;
    options.lineEnd = LineEnd::Lf;
    options.trailer = false;
    return options;
  }
  std::string unicodeText(bool dots, ExportCrop crop = ExportCrop::Drawing) {
    ExportOptions options = unicode(dots);
    options.crop = crop;
    const CellLook look = unicodeLook(readCircuit(document, pins), document.grid(), dots);
    return exportText(document.grid(), options, look);
  }
  std::string netlist(const Circuit& circuit) const {
    const Netlist written = writeNetlist(circuit, pins, elements, {"drawing.obx", {}});
    std::string text = written.text;
    for (const Finding& finding : written.findings) text += findingMessage(finding) + "\n";
    return text;
  }
};

std::string joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(UnicodeLines, WiresBlocksAndBoxesTakeTheLineOfTheSidesTheyJoinAndTextsStay) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool dots;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> wires = {
      "line:0,2,2,10,2",  "line:0,6,0,6,6",   "line:0,2,5,10,5",       "char:43,6,5",
      "line:0,10,2,10,5", "line:0,2,4,2,5",   "text:a - b --- c,14,1", "text:.--.,14,3",
      "text:|  |,14,4",   "text:+--+,14,5",   "text:--,20,8",          "char:40,22,8",
      "text:--,23,8",     "text:|,22,7",      "text:|,22,9",           "text:o--,0,9",
      "line:0,3,9,8,9",   "text:IN 4k7,10,9",
  };
  const Case cases[] = {
      // A crossing of straight wires is never a joint, a "+" on one is; a corner of "|" or "-"
      // is square, a frame of "." and "'" round. "a - b" and "IN 4k7" are text, "---" beside
      // nothing a wire, "o--" a wire that a text began. The hop keeps its "(".
      {"wires, dots",
       wires,
       true,
       {"      │", "      │       a - b ─── c", "  ────┼───┐", "      │   │   ╭──╮",
        "  │   │   │   │  │", "  └───●───┘   └──┘", "      │", "                      │",
        "                    ──(──", "o──────── IN 4k7      │"}},
      {"wires, no dots",
       wires,
       false,
       {"      │", "      │       a - b ─── c", "  ────┼───┐", "      │   │   ╭──╮",
        "  │   │   │   │  │", "  └───╋───┘   └──┘", "      │", "                      │",
        "                    ──(──", "o──────── IN 4k7      │"}},
      {"T of wires",
       {"line:0,0,0,8,0", "line:0,4,1,4,3"},
       false,
       {"────┬────", "    │", "    │", "    │"}},
      // The leads run into the block's frame as Ts; the label stays.
      {"resistor",
       {"comp:1,1,0,0,n,R", "text:R1 10k,6,2", "line:0,4,6,4,8"},
       true,
       {" │", "╭┴╮", "│ │R1 10k", "│ │", "╰┬╯", " │", " │", " │", " │"}},
      {"resistor on its side", {"comp:1,2,0,0,n,R"}, true, {"  ╭───╮", "──┤   ├──", "  ╰───╯"}},
      // The op-amp's signs stay beside its edge, where the inputs come in as Ts.
      {"op-amp",
       {"comp:21,1,0,0,n,U"},
       true,
       {"   │\\", "───┤-\\", "   │  >──", "───┤+/", "   │/"}},
      // A diagonal through a plate takes its line on: the plate's end is a T, not a corner bent
      // away from it, and a stub beyond it is a line; a corner cut by it still bends toward it.
      {"variable capacitor",
       {"comp:6,1,0,0,n,C"},
       true,
       {"  │   /", "  │  /", "──┴─/", "──┬/─", "  │", "  │"}},
      {"variable capacitor on its side",
       {"comp:6,2,0,0,n,C"},
       true,
       {"      /", "   │ /", "───┤/├───", "   / │", "  /"}},
      {"variable resistor",
       {"comp:3,1,0,0,n,R"},
       true,
       {"  │ /", " ╭┴/", " │/│", " / │", "/╰┬╯", "  │"}},
      // An arrowhead takes a line on along its axis: the source bends into the arrow.
      {"N-MOSFET",
       {"comp:17,1,0,0,n,M"},
       true,
       {"     │", "  │┌─╯", "──┤│<╮", "  │└─┤", "     │", "     │"}},
      // Signs inside a round outline stay signs, and no corner bends into them.
      {"voltage source on its side",
       {"comp:23,2,0,0,n,V"},
       true,
       {"   .─.", "──(- +)──", "   '─'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing drawing;
    drawing.draw(c.lines);
    EXPECT_EQ(drawing.unicodeText(c.dots), joined(c.expected));
  }
}

// Every character the output writes for a line reads back by the paste table as the table says:
// straight lines as themselves, crossings as "|", Ts, square corners and joints as "+", rounded
// corners as "." and "'".
TEST(UnicodeLines, WhatIsWrittenReadsBackByTheSameTable) {
  using namespace box_drawing;
  for (unsigned sides = 0; sides <= kAllSides; ++sides) {
    const char32_t light = lightLine(sides);
    if (light == 0) continue;
    const char expected = sides == kHorizontal ? '-'
                          : sides == kVertical ? '|'
                          : sides == kAllSides ? '|'
                                               : '+';
    EXPECT_EQ(cellForCharacter(light), expected) << sides;
    const char32_t rounded = roundedCorner(sides);
    if (rounded != 0) {
      EXPECT_EQ(cellForCharacter(rounded), (sides & kDown) ? '.' : '\'') << sides;
    }
  }
  EXPECT_EQ(cellForCharacter(kJunctionDot), '+');
  EXPECT_EQ(cellForCharacter(kHeavyCross), '+');
}

// ASCII -> Unicode -> ASCII read back by the paste: the same cells, but for Ts and square
// corners that come back as "+" and crossings drawn with "-" that come back as "|"; and the same
// circuit, read with the characters that came back.
void expectRoundTrip(Drawing& drawing, const std::string& name) {
  const Grid& grid = drawing.document.grid();
  const Circuit circuit = readCircuit(drawing.document, drawing.pins);
  const std::string before = drawing.netlist(circuit);
  for (const bool dots : {true, false}) {
    SCOPED_TRACE(name + (dots ? ", dots" : ", no dots"));
    const CellLook look = unicodeLook(circuit, grid, dots);
    const std::string text = exportText(grid, drawing.unicode(dots), look);
    const PasteText back = pasteBufferFromClipboard(text);
    EXPECT_EQ(back.withoutCell, 0u);
    Grid read;
    read.setActiveSize(grid.columns(), grid.rows());
    for (int row = 0; row < grid.rows(); ++row) {
      const std::string line = row < static_cast<int>(back.lines.size()) ? back.lines[row] : "";
      for (int column = 0; column < grid.columns(); ++column) {
        const std::uint8_t was = grid.at(column, row) == 0 ? ' ' : grid.at(column, row);
        const auto now =
            static_cast<std::uint8_t>(column < static_cast<int>(line.size()) ? line[column] : ' ');
        if (now == was) {
          read.set(column, row, grid.at(column, row));
          continue;
        }
        read.set(column, row, now);
        // The sides its line reaches in the look: a T or a corner that is not round.
        const unsigned arms = look.arms[row * kGridColumns + column];
        const bool straight = arms == box_drawing::kHorizontal || arms == box_drawing::kVertical;
        const bool tOrSquareCorner =
            now == '+' && std::popcount(arms) >= 2 && !straight &&
            std::string_view("-|.'+").find(static_cast<char>(was)) != std::string_view::npos;
        const bool crossing = was == '-' && now == '|';
        EXPECT_TRUE(tOrSquareCorner || crossing)
            << "cell " << column << "," << row << ": '" << was << "' came back as '" << now << "'";
      }
    }
    EXPECT_EQ(drawing.netlist(readCircuit(drawing.document, drawing.pins, read)), before);
  }
}

TEST(UnicodeLines, EveryExampleComesBackAsTheSameCircuit) {
  const fs::path data = OMBREX_DATA;
  int seen = 0;
  for (const fs::path& folder : {data / "examples", data / "help" / "examples"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".obx") continue;
      const CircuitRead file = readCircuitFile(entry.path());
      ASSERT_TRUE(file.ok) << entry.path();
      Drawing drawing;
      std::vector<std::string> lines;
      for (std::size_t i = 0; i < file.commands.size(); ++i) lines.emplace_back(file.commands[i]);
      drawing.draw(lines);
      expectRoundTrip(drawing, entry.path().filename().string());
      ++seen;
    }
  }
  EXPECT_GT(seen, 0);
}

// Random drawings: wires that cross, touch and run side by side, parts in every orientation,
// texts of wire characters and of words, single marks.
std::vector<std::string> randomDrawing(unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::vector<std::string> texts = {"R1 10k", "--",  "+",   "o--",   ".--.", "|", "'-'",
                                          "in",     "GND", "-+-", "--(--", ".",    "'", "a - b"};
  const std::vector<int> symbols = {1, 4, 9, 12, 15, 21, 23, 27, 29, 50};
  std::vector<std::string> lines;
  const auto at = [&](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  for (int i = 0; i < 40; ++i) {
    const int x = pick(60), y = pick(30);
    switch (pick(5)) {
      case 0:
        lines.push_back("line:0," + at(x, y) + "," + at(x + pick(12), y));
        break;
      case 1:
        lines.push_back("line:0," + at(x, y) + "," + at(x, y + pick(8)));
        break;
      case 2:
        lines.push_back("comp:" + std::to_string(symbols[pick(static_cast<int>(symbols.size()))]) +
                        "," + std::to_string(1 + pick(4)) + "," + at(x, y) + "," +
                        (pick(4) == 0 ? "s" : "n") + ",P");
        break;
      case 3:
        lines.push_back("text:" + texts[pick(static_cast<int>(texts.size()))] + "," + at(x, y));
        break;
      default:
        lines.push_back("char:" + std::to_string(static_cast<int>("+.'()o*-|"[pick(9)])) + "," +
                        at(x, y));
        break;
    }
  }
  return lines;
}

TEST(UnicodeLines, RandomDrawingsComeBackAsTheSameCircuit) {
  for (const unsigned seed :
       {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u}) {
    Drawing drawing;
    drawing.draw(randomDrawing(seed));
    expectRoundTrip(drawing, "seed " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace ombrex
