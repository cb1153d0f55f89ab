// The fitted LTspice import: scaled into the smallest size that holds the schematic, parts on
// their wires, labels in free cells.
#include "import/asc_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../support/grid_text.h"
#include "../support/shared_samples.h"  // the sample tests skip without ../shared
#include "base/file_io.h"
#include "document/command.h"
#include "document/document.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

const std::string kFixtures = std::string(OMBREX_FIXTURES) + "/import/";
const std::filesystem::path kSamples = testing_support::sharedSamplesFolder();

const SymbolTable& library() {
  static const SymbolTable table =
      parseLibrary(readFile(std::string(OMBREX_DATA) + "/component2.ini").bytes).table;
  return table;
}

const AscFitData& fitData() {
  static const AscFitData data = loadAscFitData(std::filesystem::path(OMBREX_DATA));
  return data;
}

Grid replayed(const CommandList& commands, int columns, int rows, bool withTexts) {
  Document document;
  document.setActiveSize(columns, rows);
  document.setSymbols(library());
  CommandList shown;
  for (const std::string_view line : commands) {
    if (withTexts || !line.starts_with("text:")) shown.push_back(line);
  }
  const ReplayResult result = document.replace(std::move(shown), Step::Reset);
  EXPECT_TRUE(result.messages.empty()) << result.messages.front();
  return document.grid();
}

// What the import must hold to for any schematic: every part placed, the pins of every
// two-terminal part on a drawn cell, no label over a symbol, wire or other label, every
// command inside the active size. Returns the number of parts drawn as boxes.
int checkFittedDrawing(const std::string& bytes, const AscFitted& fitted) {
  int symbols = 0;
  for (const std::string& line : splitLines(bytes)) symbols += line.starts_with("SYMBOL ");
  EXPECT_EQ(static_cast<int>(fitted.parts.size()), symbols);

  const bool cut =
      std::any_of(fitted.messages.begin(), fitted.messages.end(),
                  [](const AscMessage& m) { return m.text.find("fit into") != std::string::npos; });
  const Grid all = replayed(fitted.commands, fitted.columns, fitted.rows, true);
  const Grid drawing = replayed(fitted.commands, fitted.columns, fitted.rows, false);
  int boxes = 0;
  for (const AscFittedPart& part : fitted.parts) {
    boxes += part.box;
    if (!part.twoTerminal) continue;
    for (const auto& [x, y] : part.pins) {
      if (cut && !all.inActiveArea(int(x), int(y))) continue;
      EXPECT_TRUE(all.inActiveArea(int(x), int(y))) << x << "," << y;
      if (!all.inActiveArea(int(x), int(y))) continue;
      EXPECT_NE(drawing.at(int(x), int(y)), 0) << "pin without wire or lead at " << x << "," << y;
    }
  }
  std::set<std::pair<long long, long long>> labelCells;
  for (const AscFittedLabel& label : fitted.labels) {
    for (long long i = 0; i < label.length; ++i) {
      const long long x = label.x + i;
      if (x >= fitted.columns || label.y >= fitted.rows || x < 0 || label.y < 0) continue;
      EXPECT_TRUE(labelCells.insert({x, label.y}).second)
          << "labels overlap at " << x << "," << label.y;
      EXPECT_EQ(drawing.at(int(x), int(label.y)), 0)
          << "label over the drawing at " << x << "," << label.y;
    }
  }
  for (const std::string_view line : fitted.commands) {
    const ParsedCommand command = parseCommand(line);
    EXPECT_EQ(command.status, ParseStatus::Ok) << line;
    const auto& n = command.command.numbers;
    switch (command.command.kind) {
      case CommandKind::Comp:
        EXPECT_LT(n[2], fitted.columns) << line;
        EXPECT_LT(n[3], fitted.rows) << line;
        break;
      case CommandKind::Text:
        EXPECT_LE(n[0] + static_cast<int>(command.command.text.size()), fitted.columns) << line;
        EXPECT_LT(n[1], fitted.rows) << line;
        break;
      default:
        EXPECT_LT(std::max(n[1], n[3]), fitted.columns) << line;
        EXPECT_LT(std::max(n[2], n[4]), fitted.rows) << line;
    }
  }
  return boxes;
}

// The whole active area, an empty cell shown as a space.
std::vector<std::string> rowsOf(const Grid& grid) {
  return testing_support::gridRows(grid, 0, 0, grid.columns() - 1, grid.rows() - 1);
}

TEST(AscFit, SmallAmplifierFitsTheSmallestSizeWithPartsOnTheirWiresAndLabelsBeside) {
  const std::string bytes = readFile(kFixtures + "fitted-amplifier.asc").bytes;
  const AscFitted fitted = importAscFitted(bytes, library(), fitData());
  EXPECT_EQ(fitted.sizeNumber, 3);                  // the box and its name reach past column 72
  EXPECT_EQ(checkFittedDrawing(bytes, fitted), 1);  // MyLib\\widget

  const std::vector<std::string> rows =
      rowsOf(replayed(fitted.commands, fitted.columns, fitted.rows, true));
  auto find = [&](const std::string& text) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (const std::size_t c = rows[r].find(text); c != std::string::npos) {
        return std::pair<long long, long long>(static_cast<long long>(c),
                                               static_cast<long long>(r));
      }
    }
    return std::pair<long long, long long>(-1, -1);
  };
  // Both grounds as the ground symbol, no "0" written; the unknown part boxed with its name.
  int grounds = 0;
  for (const std::string_view line : fitted.commands) {
    grounds += line.ends_with(",Ground");
    EXPECT_FALSE(line.starts_with("text:0,")) << line;
  }
  EXPECT_EQ(grounds, 2);
  EXPECT_NE(find("widget").first, -1);
  // A text above the circuit is kept; a multi-line directive comes as rows, its "!" and the
  // comment's ";" not shown.
  const auto title = find("Common emitter");
  const auto vcc = find("VCC");
  ASSERT_NE(title.first, -1);
  EXPECT_LT(title.second, vcc.second);
  const auto tran = find(".tran 1m");
  const auto step = find(".step param R 1k 2k 1k");
  ASSERT_NE(tran.first, -1);
  EXPECT_EQ(step, (std::pair{tran.first, tran.second + 1}));
  EXPECT_EQ(find("!").first, -1);
  EXPECT_EQ(find(";").first, -1);
  // Name and value of a part lying across: on one row, so the name stays near its part; the
  // second value on the next row.
  const auto c1 = find("C1 1\xB5");
  ASSERT_NE(c1.first, -1);
  EXPECT_EQ(find("Rser=1").second, c1.second + 1);
  EXPECT_NE(find("4k7").first, -1);
}

// The size: the smallest that holds the schematic at the readable scale; a schematic too
// large for 200 x 70 is squeezed and, where even that is not enough, cut with a message.
TEST(AscFit, ChoosesTheSmallestSizeAndSaysWhatDidNotFit) {
  struct Case {
    long long width, height;  // LTspice units of one wire frame
    int size;
    int unitsPerColumn;
    bool cut;
  };
  const Case cases[] = {{256, 128, 1, 4, false},    {360, 200, 1, 6, false},
                        {480, 640, 2, 8, false},    {752, 640, 3, 8, false},
                        {1520, 1040, 4, 8, false},  {2200, 1400, 4, 12, false},
                        {3000, 2000, 4, 16, false}, {6000, 2000, 4, 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string w = std::to_string(c.width), h = std::to_string(c.height);
    const std::string bytes = "Version 4\nWIRE 0 0 " + w + " 0\nWIRE " + w + " 0 " + w + " " + h +
                              "\nWIRE 0 " + h + " " + w + " " + h + "\nWIRE 0 0 0 " + h +
                              "\nFLAG " + w + " " + h + " far\n";
    const AscFitted fitted = importAscFitted(bytes, library(), fitData());
    EXPECT_EQ(fitted.sizeNumber, c.size);
    EXPECT_EQ(fitted.unitsPerColumn, c.unitsPerColumn);
    EXPECT_EQ(fitted.unitsPerRow, 2 * c.unitsPerColumn);
    EXPECT_EQ(fitted.messages.size(), c.cut ? 1u : 0u);
    checkFittedDrawing(bytes, fitted);
    if (!c.cut) {
      const std::string shown = fitted.commands.toText();
      EXPECT_NE(shown.find("text:far,"), std::string::npos);
    }
  }
  // A size given is the size filled.
  const AscFitted given =
      importAscFitted("Version 4\nWIRE 0 0 64 0\n", library(), fitData(), std::pair{120, 40});
  EXPECT_EQ(given.columns, 120);
  EXPECT_EQ(given.rows, 40);
  EXPECT_EQ(given.sizeNumber, 0);
}

// The counts in the messages agree with their nouns in both languages: one part, two parts.
TEST(AscFit, MessagesSayOnePartAndTwoParts) {
  // One command per wire: a replay reads no more than 65536, so the rest is left out and said.
  std::string wires = "Version 4\n";
  for (int i = 0; i <= 65536; ++i) wires += "WIRE 0 0 64 0\n";
  const struct {
    std::string schematic;
    std::vector<std::string> says;
  } cases[] = {
      {"Version 4\nSYMBOL gizmo 0 0 R0\n",
       {"1 Bauteil fehlt in der Symbolbibliothek und ist als beschrifteter Kasten gezeichnet: "
        "gizmo",
        "1 part is not in the symbol library and is drawn as a labelled box: gizmo"}},
      {"Version 4\nSYMBOL gizmo 0 0 R0\nSYMBOL gadget 64 0 R0\n",
       {"2 Bauteile fehlen in der Symbolbibliothek und sind als beschriftete Kästen gezeichnet: "
        "gizmo, gadget",
        "2 parts are not in the symbol library and are drawn as labelled boxes: gizmo, gadget"}},
      {"Version 4\nWIRE 0 0 64 0\nWIRE 200 0 264 0\n",
       {"1 Element passt nicht in 10 x 5 und wurde weggelassen oder gekürzt.",
        "1 item does not fit into 10 x 5 and was left out or cut."}},
      {wires,
       {"Mehr als 65536 Kommandos: das letzte wurde weggelassen.",
        "More than 65536 commands: the last one was left out."}},
      {wires + "WIRE 0 0 64 0\n",
       {"Mehr als 65536 Kommandos: die letzten 2 wurden weggelassen.",
        "More than 65536 commands: the last 2 were left out."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schematic.substr(0, 60));
    const AscFitted fitted = importAscFitted(c.schematic, library(), fitData(), std::pair{10, 5});
    EXPECT_LE(fitted.commands.size(), kMaxReplayLines);
    std::string all;
    for (const AscMessage& m : fitted.messages) all += m.text + "\n";
    for (const std::string& line : c.says) EXPECT_NE(all.find(line), std::string::npos) << all;
  }
}

// Names the whole-word lookup misses: op-amps by folder or name, LTspice's variants of the
// stock parts, controlled sources, gates, the user's aliases; anything else a box.
TEST(AscFit, FallbackLookupsAndAliasesFindTheLibrarySymbol) {
  AscFitData data = parseAscFitData(readFile(std::string(OMBREX_DATA) + "/terminals.ini").bytes,
                                    "; mine\nsource-V = voltage\nmy*diode = zener\nbroken line\n");
  ASSERT_EQ(data.messages.size(), 1u);
  EXPECT_NE(data.messages[0].find("broken line"), std::string::npos);
  const std::pair<const char*, const char*> cases[] = {
      {"opamp2", "Op-amp (opamp)"},
      {"Opamps\\\\UniversalOpamp2", "Op-amp (opamp)"},
      {"OpAmps\\\\LT1001", "Op-amp (opamp)"},
      {"MyLib\\\\OpAmp\\\\LM358", "Op-amp (opamp)"},
      {"1pole", "Op-amp (opamp)"},
      {"ind2", "Inductor (ind)"},
      {"nmos4", "N-MOSFET (nmos)"},
      {"pmos4", "P-MOSFET (pmos)"},
      {"e", "Controlled source (e)"},
      {"g2", "Controlled source (e)"},
      {"f", "Controlled source (e)"},
      {"h", "Controlled source (e)"},
      {"bv", "Controlled source (e)"},
      {"bi2", "Controlled source (e)"},
      {"Digital\\\\and", "AND gate"},
      {"Digital\\\\inv", "NOT gate (inverter)"},
      {"LTSpice\\ Library\\\\logic_nor", "NOR gate"},
      {"xtal", "Crystal"},
      {"MyLib\\\\Transistor_BJT_PNP\\\\BC327", "PNP transistor (pnp)"},
      {"User\\\\source-V", "Voltage source (voltage)"},
      {"mySchottkyDiode", "Zener diode (zener)"},
      {"res", "Resistor (res)"},
      {"LTspiceControlLibrary\\\\Math\\\\Operands\\\\sub", nullptr},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const AscFitted fitted =
        importAscFitted("Version 4\nSYMBOL " + std::string(name) + " 0 0 R0\nSYMATTR InstName X1\n",
                        library(), data);
    ASSERT_EQ(fitted.parts.size(), 1u);
    EXPECT_EQ(fitted.parts[0].box, expected == nullptr);
    const std::string commands = fitted.commands.toText();
    if (expected) {
      EXPECT_NE(commands.find("," + std::string(expected) + "\r\n"), std::string::npos) << commands;
    } else {
      EXPECT_NE(commands.find("rect:0,"), std::string::npos) << commands;
      EXPECT_NE(commands.find("text:sub,"), std::string::npos) << commands;
    }
    EXPECT_NE(commands.find("text:X1,"), std::string::npos) << commands;
  }
}

TEST(AscFit, AliasPatternsMatchWithoutRegardToCaseWithStars) {
  const std::tuple<const char*, const char*, bool> cases[] = {{"source-v", "source-V", true},
                                                              {"source-v", "source-V2", false},
                                                              {"lt*", "LT1001", true},
                                                              {"*opamp*", "MyOpAmp2", true},
                                                              {"a*b*c", "aXbYbZc", true},
                                                              {"a*b*c", "aXbYbZ", false},
                                                              {"*", "", true},
                                                              {"", "x", false}};
  for (const auto& [pattern, name, matches] : cases) {
    EXPECT_EQ(aliasMatches(pattern, name), matches) << pattern << " " << name;
  }
}

// The fitted import reads lines as the exact import does: a "text" keyword in any case, a
// text or flag without words is no bad line, the attributes after an unreadable symbol line
// belong to no symbol, and a coordinate written as a decimal ("72.0", which programs other than
// LTspice write) is taken to the nearest integer with halves to even.
TEST(AscFit, ReadsItsLinesAsTheExactImportDoes) {
  struct Case {
    const char* name;
    std::string asc;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::size_t messages;
  };
  const Case cases[] = {
      {"text in any case",
       "WIRE 0 0 0 64\nTEXT 0 96 Left 2 upper\nText 0 160 Left 2 mixed\ntExT 0 224 Left 2 odd\n",
       {"text:upper,", "text:mixed,", "text:odd,"},
       {},
       0},
      {"empty text and flag", "WIRE 0 0 0 64\nTEXT 0 96 Left 2\nFLAG 0 0\n", {"line:"}, {}, 0},
      {"attributes of an unreadable symbol",
       "SYMBOL res 0 0 R0\nSYMATTR InstName R1\nSYMBOL res 0 x R0\nSYMATTR InstName R2\n",
       {"text:R1,"},
       {"text:R2,"},
       1},
      {"decimals", "WIRE 0 0 0 64.0\nTEXT 72.0 96 Left 2.0 !.tran 1\n", {"text:.tran 1,"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AscFitted fitted = importAscFitted("Version 4\n" + c.asc, library(), fitData());
    const std::string commands = fitted.commands.toText();
    for (const std::string& text : c.present) {
      EXPECT_NE(commands.find(text), std::string::npos) << text << "\n" << commands;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(commands.find(text), std::string::npos) << text << "\n" << commands;
    }
    EXPECT_EQ(fitted.messages.size(), c.messages);
  }
  auto flagAt = [](std::string_view x) {
    return importAscFitted(
               "Version 4\nWIRE 0 0 0 64\nWIRE 0 64 64 64\nFLAG " + std::string(x) + " 64 a\n",
               library(), fitData())
        .commands.toText();
  };
  EXPECT_EQ(flagAt("2.5"), flagAt("2"));
  EXPECT_EQ(flagAt("3.5"), flagAt("4"));
}

// A part of the stock library at every orientation: its drawn leads reach both of LTspice's
// pins, where its wires end, so no lead floats.
TEST(AscFit, StockPartsMeetTheirWiresInEveryOrientation) {
  for (const char* orientation : {"R0", "R90", "R180", "R270", "M0", "M90", "M180", "M270"}) {
    for (const char* part : {"res", "cap", "diode", "voltage", "current", "ind", "bv"}) {
      SCOPED_TRACE(std::string(part) + " " + orientation);
      const std::string bytes = "Version 4\nSYMBOL " + std::string(part) + " 320 320 " +
                                orientation + "\nSYMATTR InstName P1\n";
      const AscFitted fitted = importAscFitted(bytes, library(), fitData());
      ASSERT_EQ(fitted.parts.size(), 1u);
      EXPECT_TRUE(fitted.parts[0].twoTerminal);
      checkFittedDrawing(bytes, fitted);
    }
  }
}

TEST(AscFit, EveryLTspiceSampleComesOutWhole) {
  OMBREX_NEED_SHARED_SAMPLES(kSamples);
  int files = 0, parts = 0, boxes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    if (entry.path().extension() != ".asc") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readFile(entry.path()).bytes;
    const AscFitted fitted = importAscFitted(bytes, library(), fitData());
    boxes += checkFittedDrawing(bytes, fitted);
    parts += static_cast<int>(fitted.parts.size());
  }
  EXPECT_GT(files, 0);
  std::cout << "[ samples  ] " << files << " files, " << parts << " parts, " << boxes
            << " drawn as boxes\n";
}

}  // namespace
}  // namespace ombrex
