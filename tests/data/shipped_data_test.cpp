// The data files the program ships: symbol libraries, MagLine table, language file and the
// drawings for load and paste. They decide whether the program is useful out of the box, so
// they are checked as the program reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../lines/line_test_support.h"
#include "base/file_io.h"
#include "base/language_file.h"
#include "base/windows1252.h"
#include "import/asc_fit.h"
#include "lines/magline.h"
#include "lines/magline_table.h"
#include "symbols/current_symbol.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

const std::filesystem::path kData = OMBREX_DATA;

std::string dataFile(const std::string& name) {
  const FileRead read = readFile(kData / name);
  EXPECT_TRUE(read.ok) << name << ": " << read.error;
  return read.bytes;
}

// Every line ends with CR LF: no lone CR or LF anywhere.
bool crLfOnly(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return !bytes.empty() && bytes.ends_with("\r\n");
}

// ---------------------------------------------------------------------------------------------
// Symbol libraries

struct Libraries {
  std::string germanBytes = dataFile("component1.ini");
  std::string englishBytes = dataFile("component2.ini");
  std::string frenchBytes = dataFile("component3.ini");
  LibraryLoad german = parseLibrary(germanBytes);
  LibraryLoad english = parseLibrary(englishBytes);
  LibraryLoad french = parseLibrary(frenchBytes);
};

const Libraries& libraries() {
  static const Libraries loaded;
  return loaded;
}

bool blockEmpty(const SymbolBlock& block) {
  return std::all_of(block.cells.begin(), block.cells.end(), [](std::uint8_t c) { return c == 0; });
}

TEST(ShippedLibrary, LoadsWithoutMessageAndIsWrittenAsTheSymbolEditorWritesIt) {
  for (const auto* load : {&libraries().german, &libraries().english}) {
    EXPECT_TRUE(load->messages.empty()) << load->messages.front();
    EXPECT_GE(load->table.count(), 45);
    EXPECT_LE(load->table.count(), kMaxSymbols);
  }
  // Saving an unchanged library in the symbol editor must give the shipped file back.
  EXPECT_EQ(formatLibrary(libraries().german.table), libraries().germanBytes);
  EXPECT_EQ(formatLibrary(libraries().english.table), libraries().englishBytes);
  EXPECT_TRUE(crLfOnly(libraries().englishBytes));
}

// LTspice's first pin of the stock parts whose pick points are tuned for the import, in cells
// from the symbol origin at R0, with the side its wire leaves on (0 up, 1 right, 2 down,
// 3 left). The entry's English name carries the LTspice name in brackets.
struct StockPin {
  const char* ltspice;
  int x, y, side;
};
constexpr StockPin kFirstPins[] = {
    {"res", 4, 4, 0},     {"ind", 4, 4, 0},     {"cap", 4, 0, 0},      {"polcap", 4, 0, 0},
    {"diode", 4, 0, 0},   {"zener", 4, 0, 0},   {"schottky", 4, 0, 0}, {"LED", 4, 0, 0},
    {"voltage", 0, 4, 0}, {"current", 0, 0, 0}, {"sw", 0, 4, 0},       {"npn", 16, 0, 0},
    {"pnp", 16, 0, 0},    {"nmos", 12, 0, 0},   {"pmos", 12, 0, 0},    {"njf", 12, 0, 0},
    {"pjf", 12, 0, 0},    {"opamp", -8, 12, 3}, {"e", 0, 4, 0}};

const StockPin* stockPin(const std::string& englishName) {
  for (const StockPin& pin : kFirstPins) {
    if (englishName.ends_with("(" + std::string(pin.ltspice) + ")")) return &pin;
  }
  return nullptr;
}

TEST(ShippedLibrary, EverySymbolHasFourPicturesAUniqueNameAndPickPointsOnATerminal) {
  const SymbolTable& english = libraries().english.table;
  for (const auto* load : {&libraries().german, &libraries().english}) {
    const SymbolTable& table = load->table;
    std::set<std::string> names;
    for (int n = 1; n <= table.count(); ++n) {
      if (n == table.eraserNumber()) continue;  // checked below
      const Symbol& symbol = table.symbol(n);
      SCOPED_TRACE(symbol.name);
      EXPECT_TRUE(names.insert(symbol.name).second) << "duplicate name";
      EXPECT_LE(symbol.name.size(), 28u);
      EXPECT_EQ(symbol.name.find('>'), std::string::npos);
      EXPECT_TRUE(symbol.hasPickPoints);
      for (int o = 1; o <= 4; ++o) {
        const SymbolBlock& block = table.block(n, o);
        EXPECT_FALSE(blockEmpty(block)) << "orientation " << o;
        if (stockPin(english.name(n))) continue;  // tuned for the import: checked below
        // The pick point is a terminal: a drawn cell on the edge of the block. The import
        // places a mirrored block 9 columns further left and subtracts mx, so the same pin
        // lands on the same spot with mx = -(x + 1).
        const PickPoint& p = symbol.pickPoints[o - 1];
        ASSERT_TRUE(p.x >= 0 && p.x < kBlockColumns && p.y >= 0 && p.y < kBlockRows);
        EXPECT_NE(block.at(p.x, p.y), 0) << "orientation " << o;
        EXPECT_TRUE(p.x == 0 || p.x == kBlockColumns - 1 || p.y == 0 || p.y == kBlockRows - 1)
            << "orientation " << o;
        EXPECT_EQ(p.mx, -p.x - 1);
        EXPECT_EQ(p.my, p.y);
      }
    }
  }
}

// The pick points of the parts LTspice has are the offset of LTspice's symbol origin in the
// block, chosen so the block's lead lands on LTspice's first pin, where the imported wire ends.
// A block is far smaller than LTspice's drawing, so for some orientations no pick point the file
// can hold (-9 to +9) does it; there the generator brings the block as near to its pins as it
// can, which is not checked here. Parts with one lead on the first pin's side are checked.
TEST(ShippedLibrary, StockPartsPutTheirLeadOnLTspicesFirstPinWhereAPickPointCan) {
  const SymbolTable& english = libraries().english.table;
  int checked = 0;
  for (int n = 1; n <= english.count(); ++n) {
    const StockPin* pin = stockPin(english.name(n));
    if (!pin) continue;
    SCOPED_TRACE(english.name(n));
    for (int o = 1; o <= 4; ++o) {
      for (const bool mirrored : {false, true}) {
        SCOPED_TRACE("orientation " + std::to_string(o) + (mirrored ? " mirrored" : ""));
        // LTspice turns clockwise on screen, then mirrors left to right.
        int px = pin->x, py = pin->y, side = pin->side;
        for (int k = 1; k < o; ++k) {
          std::tie(px, py) = std::pair{-py, px};
          side = (side + 1) % 4;
        }
        if (mirrored) {
          px = -px;
          if (side % 2 == 1) side = 4 - side;
        }
        // The leads on that side of the block as drawn (mirrored: reflected).
        const SymbolBlock& block = english.block(n, o);
        auto cell = [&](int c, int r) { return block.at(mirrored ? kBlockColumns - 1 - c : c, r); };
        std::vector<std::pair<int, int>> leads;
        for (int c = 0; c < kBlockColumns; ++c) {
          if (side == 0 && cell(c, 0) == '|') leads.push_back({c, 0});
          if (side == 2 && cell(c, kBlockRows - 1) == '|') leads.push_back({c, kBlockRows - 1});
        }
        for (int r = 0; r < kBlockRows; ++r) {
          if (side == 3 && cell(0, r) == '-') leads.push_back({0, r});
          if (side == 1 && cell(kBlockColumns - 1, r) == '-')
            leads.push_back({kBlockColumns - 1, r});
        }
        if (leads.size() != 1) continue;
        // The pick point that puts the lead on the pin: block corner + lead = pin.
        const PickPoint& p = english.symbol(n).pickPoints[o - 1];
        const int wantX = leads[0].first - px - (mirrored ? kBlockColumns : 0);
        const int wantY = leads[0].second - py;
        if (std::max(std::abs(wantX), std::abs(wantY)) > 9) continue;
        ++checked;
        EXPECT_EQ(mirrored ? p.mx : p.x, wantX);
        EXPECT_EQ(mirrored ? p.my : p.y, wantY);
      }
    }
  }
  EXPECT_GE(checked, 50);
}

// Saved drawings stamp the eraser by its number: symbols added later come after it.
TEST(ShippedLibrary, TheEraserKeepsNumber54WithItsFourBlankRectangles) {
  for (const auto* load : {&libraries().german, &libraries().english}) {
    const SymbolTable& table = load->table;
    ASSERT_EQ(table.eraserNumber(), 54);
    for (int o = 1; o <= 4; ++o) {
      for (int r = 0; r < kBlockRows; ++r) {
        for (int c = 0; c < kBlockColumns; ++c) {
          const bool inside = c <= o + 1 && r <= o;
          EXPECT_EQ(table.block(54, o).at(c, r), inside ? ' ' : 0)
              << "orientation " << o << " cell " << c << "," << r;
        }
      }
    }
  }
  EXPECT_EQ(libraries().german.table.name(54), "Radierer");
  EXPECT_EQ(libraries().english.table.name(54), "Eraser");
}

// The fitted LTspice import places symbols by the terminal table written with the libraries:
// every symbol but the eraser has its entry under its names in all libraries, and every cell
// it lists is a drawn lead on the edge of its block.
TEST(ShippedLibrary, TerminalTableNamesEverySymbolAndItsLeads) {
  const AscFitData data = parseAscFitData(dataFile("terminals.ini"), "");
  EXPECT_TRUE(data.messages.empty()) << data.messages.front();
  EXPECT_TRUE(crLfOnly(dataFile("terminals.ini")));
  const SymbolTable& german = libraries().german.table;
  const SymbolTable& english = libraries().english.table;
  ASSERT_EQ(static_cast<int>(data.terminals.size()), english.count() - 1);
  int entry = 0;
  for (int n = 1; n <= english.count(); ++n) {
    if (n == english.eraserNumber()) continue;
    const TerminalEntry& terminals = data.terminals[entry++];
    SCOPED_TRACE(english.name(n));
    EXPECT_EQ(terminals.names, (std::vector<std::string>{english.name(n), german.name(n),
                                                         libraries().french.table.name(n)}));
    EXPECT_EQ(terminals.ltspiceName.empty(), !stockPin(english.name(n)));
    for (int o = 1; o <= 4; ++o) {
      EXPECT_FALSE(terminals.terminals[o - 1].empty()) << "orientation " << o;
      for (const auto& cell : terminals.terminals[o - 1]) {
        if (!cell) continue;
        const std::uint8_t ch = english.block(n, o).at(cell->column, cell->row);
        EXPECT_TRUE(ch == '|' || ch == '-') << "orientation " << o;
        EXPECT_TRUE(cell->column == 0 || cell->column == kBlockColumns - 1 || cell->row == 0 ||
                    cell->row == kBlockRows - 1);
      }
    }
  }
  const AscFitData aliases = parseAscFitData("", dataFile("asc-aliases.ini"));
  EXPECT_TRUE(aliases.messages.empty());
  EXPECT_FALSE(aliases.aliases.empty());
}

TEST(ShippedLibrary, EveryLanguageHoldsTheSamePicturesAndFindsItsEraser) {
  const SymbolTable& english = libraries().english.table;
  for (const auto* load : {&libraries().german, &libraries().french}) {
    const SymbolTable& other = load->table;
    EXPECT_TRUE(load->messages.empty());
    ASSERT_EQ(other.count(), english.count());
    EXPECT_EQ(other.eraserNumber(), english.eraserNumber());
    for (int n = 1; n <= english.count(); ++n) {
      SCOPED_TRACE(english.name(n));
      EXPECT_EQ(other.symbol(n).blocks, english.symbol(n).blocks);
      EXPECT_EQ(other.symbol(n).pickPoints, english.symbol(n).pickPoints);
    }
  }
}

// The way a part's arrow, bar or "+" faces says what the part is: an NPN whose emitter arrow
// points at the base bar reads as a PNP. Each orientation is drawn by hand, so every turn and
// every mirror (as stamping mirrors) must keep the feature facing the way orientation 1 turned.
// Directions: 0 up, 1 right, 2 down, 3 left.
enum class Feature {
  ArrowIntoBar,  // a tip with a bar right ahead: diode cathodes, PNP emitter, n-channel
  ArrowFromBar,  // a tip with a bar right behind and none ahead: NPN emitter, p-channel
  Arrows,        // every tip in the block
  LightArrows,   // every tip but the diode's own
  Plus,          // the side of the block's middle that "+" stands on, along the part's axis
};

struct Tip {
  int column, row, direction;
};

// Arrow characters, and a "\ /" or "/ \" pair with an empty cell between, which is how the
// upright diodes draw their triangle.
std::vector<Tip> tips(const SymbolBlock& block) {
  std::vector<Tip> found;
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) {
      switch (block.at(c, r)) {
        case '^':
          found.push_back({c, r, 0});
          break;
        case '>':
          found.push_back({c, r, 1});
          break;
        case 'v':
        case 'V':
          found.push_back({c, r, 2});
          break;
        case '<':
          found.push_back({c, r, 3});
          break;
      }
      if (c + 2 < kBlockColumns && (block.at(c + 1, r) == 0 || block.at(c + 1, r) == ' ')) {
        if (block.at(c, r) == '\\' && block.at(c + 2, r) == '/') found.push_back({c + 1, r, 2});
        if (block.at(c, r) == '/' && block.at(c + 2, r) == '\\') found.push_back({c + 1, r, 0});
      }
    }
  }
  return found;
}

// A bar lies across the arrow: "|" before a sideways arrow, "-", "_" or "=" before an upright one.
bool barAt(const SymbolBlock& block, int column, int row, int direction) {
  if (column < 0 || column >= kBlockColumns || row < 0 || row >= kBlockRows) return false;
  const std::uint8_t ch = block.at(column, row);
  return direction % 2 == 1 ? ch == '|' : ch == '-' || ch == '_' || ch == '=';
}

bool barAhead(const SymbolBlock& block, const Tip& tip, int step) {
  constexpr int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
  return barAt(block, tip.column + step * dx[tip.direction], tip.row + step * dy[tip.direction],
               tip.direction);
}

// The one direction the feature faces in the block; none when it is missing or two disagree.
// `upright`: the part's axis runs up and down in this block, which is what "+" is read along.
std::optional<int> facing(const SymbolBlock& block, Feature feature, bool upright) {
  std::vector<int> directions;
  if (feature == Feature::Plus) {
    const int middle = kBlockColumns / 2;  // rows have no middle row, columns do
    for (int r = 0; r < kBlockRows; ++r) {
      for (int c = 0; c < kBlockColumns; ++c) {
        if (block.at(c, r) != '+') continue;
        if (upright)
          directions.push_back(r < kBlockRows / 2 ? 0 : 2);
        else if (c != middle)
          directions.push_back(c < middle ? 3 : 1);
      }
    }
  } else {
    for (const Tip& tip : tips(block)) {
      const bool into = barAhead(block, tip, 1), from = !into && barAhead(block, tip, -1);
      if ((feature == Feature::ArrowIntoBar && into) ||
          (feature == Feature::ArrowFromBar && from) || feature == Feature::Arrows ||
          (feature == Feature::LightArrows && !into)) {
        directions.push_back(tip.direction);
      }
    }
  }
  if (directions.empty() || std::adjacent_find(directions.begin(), directions.end(),
                                               std::not_equal_to<>()) != directions.end()) {
    return std::nullopt;
  }
  return directions.front();
}

std::string named(std::optional<int> direction) {
  constexpr const char* kNames[] = {"up", "right", "down", "left"};
  return direction ? kNames[*direction] : "nowhere";
}

TEST(ShippedLibrary, ArrowsBarsAndPlusSignsFaceTheSameWayAfterEveryTurnAndMirror) {
  struct Case {
    const char* english;
    Feature feature;
    int inOrientation1;  // the direction it faces in orientation 1
  };
  const Case cases[] = {
      {"NPN transistor (npn)", Feature::ArrowFromBar, 1},
      {"PNP transistor (pnp)", Feature::ArrowIntoBar, 3},
      {"N-MOSFET (nmos)", Feature::ArrowIntoBar, 3},
      {"P-MOSFET (pmos)", Feature::ArrowFromBar, 1},
      {"N-JFET (njf)", Feature::ArrowIntoBar, 1},
      {"P-JFET (pjf)", Feature::ArrowFromBar, 3},
      {"Diode (diode)", Feature::ArrowIntoBar, 2},
      {"Zener diode (zener)", Feature::ArrowIntoBar, 2},
      {"Schottky diode (schottky)", Feature::ArrowIntoBar, 2},
      {"Light-emitting diode (LED)", Feature::ArrowIntoBar, 2},
      {"Light-emitting diode (LED)", Feature::LightArrows, 1},
      {"Photodiode", Feature::ArrowIntoBar, 2},
      {"Photodiode", Feature::LightArrows, 3},
      {"Thyristor (SCR)", Feature::ArrowIntoBar, 2},
      {"Polarized capacitor (polcap)", Feature::Plus, 0},
      {"Voltage source (voltage)", Feature::Plus, 0},
      {"Current source (current)", Feature::Arrows, 2},
      {"Battery", Feature::Plus, 0},
      {"Supply rail", Feature::Plus, 0},
      {"Controlled source (e)", Feature::Plus, 0},
      {"Op-amp (opamp)", Feature::Plus, 2},  // the non-inverting input below in orientation 1
      {"Op-amp (opamp)", Feature::Arrows, 1},
      {"Schmitt trigger", Feature::Arrows, 1},
      {"NOT gate (inverter)", Feature::Arrows, 1},
      {"Buffer", Feature::Arrows, 1},
      {"Potentiometer", Feature::Arrows, 3},
  };
  const SymbolTable& english = libraries().english.table;
  for (const Case& c : cases) {
    int n = 1;
    while (n <= english.count() && english.name(n) != c.english) ++n;
    ASSERT_LE(n, english.count()) << "no symbol named " << c.english;
    for (int o = 1; o <= 4; ++o) {
      for (const bool isMirrored : {false, true}) {
        int want = (c.inOrientation1 + o - 1) % 4;  // turned clockwise
        if (isMirrored && want % 2 == 1) want = 4 - want;
        const SymbolBlock block = isMirrored ? mirrored(english.block(n, o)) : english.block(n, o);
        EXPECT_EQ(named(facing(block, c.feature, want % 2 == 0)), named(want))
            << c.english << ", orientation " << o << (isMirrored ? " mirrored" : "");
      }
    }
  }
}

// The LTspice import takes the first symbol whose name contains the LTspice symbol name.
int firstContaining(const SymbolTable& table, std::string needle, bool ignoreCase, bool wholeWord) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (ignoreCase) needle = lower(needle);
  for (int n = 1; n <= table.count(); ++n) {
    const std::string name = ignoreCase ? lower(table.name(n)) : table.name(n);
    for (std::size_t at = name.find(needle); at != std::string::npos;
         at = name.find(needle, at + 1)) {
      const bool startsWord = at == 0 || !isWordChar(name[at - 1]);
      const bool endsWord =
          at + needle.size() == name.size() || !isWordChar(name[at + needle.size()]);
      if (!wholeWord || (startsWord && endsWord)) return n;
    }
  }
  return 0;
}

TEST(ShippedLibrary, EveryLTspiceSymbolNameFindsTheRightSymbolFirst) {
  struct Case {
    const char* ltspice;
    const char* english;
  };
  const Case cases[] = {
      {"res", "Resistor (res)"},
      {"cap", "Capacitor (cap)"},
      {"polcap", "Polarized capacitor (polcap)"},
      {"ind", "Inductor (ind)"},
      {"diode", "Diode (diode)"},
      {"zener", "Zener diode (zener)"},
      {"schottky", "Schottky diode (schottky)"},
      {"LED", "Light-emitting diode (LED)"},
      {"npn", "NPN transistor (npn)"},
      {"pnp", "PNP transistor (pnp)"},
      {"nmos", "N-MOSFET (nmos)"},
      {"pmos", "P-MOSFET (pmos)"},
      {"njf", "N-JFET (njf)"},
      {"pjf", "P-JFET (pjf)"},
      {"voltage", "Voltage source (voltage)"},
      {"current", "Current source (current)"},
      {"sw", "Switch (sw)"},
      {"opamp", "Op-amp (opamp)"},
  };
  const SymbolTable& english = libraries().english.table;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ltspice);
    int intended = 0;
    for (int n = 1; n <= english.count(); ++n) {
      if (english.name(n) == c.english) intended = n;
    }
    ASSERT_NE(intended, 0) << "no symbol named " << c.english;
    for (const auto* load : {&libraries().german, &libraries().english, &libraries().french}) {
      const SymbolTable& table = load->table;
      EXPECT_EQ(firstContaining(table, c.ltspice, false, false), intended) << table.name(intended);
      EXPECT_EQ(firstContaining(table, c.ltspice, true, false), intended) << table.name(intended);
      EXPECT_EQ(firstContaining(table, c.ltspice, false, true), intended) << table.name(intended);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// MagLine table

const MagLineTable& shippedTable() {
  static const MagLineTableLoad load = parseMagLineTable(dataFile("autoline.ini"));
  return load.table;
}

TEST(ShippedMagLineTable, LoadsTwentyEntriesWithoutMessage) {
  const MagLineTableLoad load = parseMagLineTable(dataFile("autoline.ini"));
  EXPECT_TRUE(load.messages.empty());
  EXPECT_EQ(load.table.count, kMaxMagLineEntries);
  EXPECT_TRUE(crLfOnly(dataFile("autoline.ini")));
  // The last two entries catch every empty end cell, whichever way the line arrives.
  EXPECT_EQ(formatMagLineTable(load.table).substr(18 * 13), "xxxx xxxx0-\r\nxxxx xxxx1|\r\n");
}

using Rows = std::vector<std::string>;

struct MagLineCase {
  const char* what;
  Rows before;              // drawn with its top left at (2, 2); spaces are empty cells
  std::array<int, 4> line;  // x1, y1, x2, y2
  Rows after;               // columns 2.., rows 2..
};

TEST(ShippedMagLineTable, MagLinesJoinWhatIsAlreadyDrawn) {
  const MagLineCase cases[] = {
      {"continues a horizontal wire and turns down",
       {"-----"},
       {7, 2, 12, 5},
       {"----------.", "          |", "          |", "          |"}},
      {"continues a vertical wire downwards, then sideways",
       {"|", "|"},
       {2, 4, 8, 6},
       {"|      ", "|      ", "|      ", "|      ", "'------"}},
      {"branches off the middle of a horizontal wire with a joint",
       {"-----------"},
       {6, 2, 10, 5},
       {"----+------", "    |      ", "    |      ", "    '----  "}},
      {"arrives from the side at the middle of a vertical wire with a joint",
       {" |", " |", " |"},
       {9, 3, 3, 3},
       {" |     ", " +-----", " |     "}},
      {"arrives from the side above a vertical wire with a top corner",
       {"       ", "      |", "      |"},
       {2, 2, 8, 2},
       {"------.", "      |", "      |"}},
      {"arrives from the side below a vertical wire with a bottom corner",
       {"      |", "      |", "       "},
       {2, 4, 8, 4},
       {"      |", "      |", "------'"}},
      {"arrives from below at the end of a horizontal wire with a joint; a line started in free "
       "space begins with the line tool's end mark",
       {"---- ", "     ", "     ", "     "},
       {6, 5, 6, 2},
       {"----+", "    |", "    |", "    '"}},
      {"arriving at a corner makes it a joint",
       {"---.", "   |", "   |"},
       {9, 2, 5, 2},
       {"---+----", "   |    ", "   |    "}},
      {"starts above a vertical wire and runs sideways with a top corner",
       {"       ", "|      ", "|      "},
       {2, 2, 8, 2},
       {".------", "|      ", "|      "}},
      {"branches off a one-cell gap between two vertical wires with a joint",
       {"|     ", "      ", "|     "},
       {2, 3, 7, 5},
       {"|     ", "+----.", "|    |", "     |"}},
      {"starting on a terminal mark keeps it", {"o---o"}, {6, 2, 10, 2}, {"o---o----"}},
      {"a leg hops over a wire it crosses",
       {"   |", "   |", "   |"},
       {2, 3, 7, 3},
       {"   |  ", "---)--", "   |  "}},
  };
  for (const MagLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Drawing d;
    testing::paint(d.grid, 2, 2, c.before);
    DrawMagLine(d.canvas, shippedTable(), c.line[0], c.line[1], c.line[2], c.line[3], Write::Yes);
    const int right = 2 + static_cast<int>(c.after.front().size()) - 1;
    const int bottom = 2 + static_cast<int>(c.after.size()) - 1;
    EXPECT_EQ(testing::gridRows(d.grid, 2, 2, right, bottom), c.after);
  }
}

// ---------------------------------------------------------------------------------------------
// Language file

TEST(ShippedLanguageFile, ShipsEnglishAndHasEverySectionComplete) {
  const std::string bytes = dataFile("menu.ini");
  EXPECT_TRUE(bytes.starts_with("language=2\r\n"));
  EXPECT_TRUE(crLfOnly(bytes));
  const LanguageFile shipped = parseLanguageFile(bytes);
  EXPECT_EQ(shipped.language.number, 2);
  EXPECT_EQ(shipped.languageNames, (std::vector<std::string>{"Deutsch", "English",
                                                             "Fran\xe7"
                                                             "ais"}));

  std::vector<std::string> german;
  for (int n = 1; n <= static_cast<int>(shipped.languageNames.size()); ++n) {
    SCOPED_TRACE(n);
    const LanguageFile file = parseLanguageFile(withLanguageNumber(bytes, n));
    ASSERT_EQ(file.captions.size(), static_cast<std::size_t>(kCaptionLines));
    ASSERT_EQ(file.hints.size(), static_cast<std::size_t>(kHintLines));
    std::vector<std::string> captions;
    for (const auto& caption : file.captions) {
      ASSERT_TRUE(caption.has_value());
      EXPECT_FALSE(caption->empty());
      captions.push_back(*caption);
    }
    for (const auto& hint : file.hints) {
      ASSERT_TRUE(hint.has_value());
      EXPECT_FALSE(hint->empty());
    }
    if (n == 1) german = captions;
    for (int i = 0; i < kCaptionLines; ++i) {  // separators stand where the menus have them
      EXPECT_EQ(captions[i] == "-", german[i] == "-") << "caption " << i;
    }
    for (int i = 27; i <= 30; ++i) EXPECT_NE(captions[i].find(" x "), std::string::npos);
    // Every named caption, each in this language's words where the program has its own.
    for (const NamedCaption& named : kNamedCaptions) {
      const auto caption = file.namedCaption(named.name);
      ASSERT_TRUE(caption.has_value()) << named.name;
      EXPECT_EQ(windows1252ToUtf8(*caption), builtInCaption(named.name, n)) << named.name;
    }
    EXPECT_EQ(file.named.size(), std::size(kNamedCaptions));
  }
  // The German section repeats the built-in captions, with the sizes named.
  const std::vector<std::string> builtIn = {
      "&Datei",
      "&Neu...",
      "-",
      "Circuit \xf6"
      "ffnen...",
      "Circuit speichern unter...",
      "-",
      "ASCII \xf6&ffnen",
      "ASCII speichern &unter...",
      "-",
      "Import *.asc  (LTSpice)",
      "-",
      "Drucken...",
      "Druckereinstellungen...",
      "-",
      "&Beenden",
      "&Zwischenablage",
      "COPY: ganze Zeichnung in die Zwischenablage kopieren...",
      "-",
      "LOAD+PASTE: ASCII aus einer Datei laden und einf\xfcgen...",
      "PASTE: Zwischenablage auf die Zeichenfl\xe4"
      "che kopieren...",
      "&Bearbeiten",
      "Letzter Schritt r\xfc"
      "ckg\xe4ngig machen... (Undo)",
      "-",
      "Symbolbibliothek neu laden...",
      "Symbolbibliothek bearbeiten...",
      "MagLine konfigurieren...",
      "-",
      "72 x 36",
      "72 x 49",
      "100 x 49",
      "200 x 70",
      "-",
      "neu zeichnen...",
      "-",
      "Commands (Experts only)",
      "Symbol",
      "90\xb0 rechts drehen \"r\"",
      "vertikal spiegeln \"s\"",
      "Sprache"};
  EXPECT_EQ(german, builtIn);
}

// ---------------------------------------------------------------------------------------------
// Drawings for load and paste

TEST(ShippedBigSymbols, AreSmallPlainAsciiTextFiles) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kData / "Big_Sym")) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readFile(entry.path()).bytes;
    EXPECT_TRUE(crLfOnly(bytes));
    const std::vector<std::string> lines = splitLines(bytes);
    EXPECT_LE(lines.size(), 100u);  // load and paste keeps the first 100 lines
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 200u);
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c < 127; }))
          << line;
    }
  }
  EXPECT_GE(files, 12);
}

}  // namespace
}  // namespace ombrex
