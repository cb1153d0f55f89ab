#include "lines/magline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/messages.h"
#include "lines/cell_coordinate.h"

namespace ombrex {
namespace {

// The first entry that matches cell (x, y) in the given direction (-1 for any), and its index;
// the index is the entry count when none matches.
struct TableSearch {
  int index = 0;
  std::optional<MagLineMatch> match;
};

// Matches as MatchMagLineEntry does for each entry, but reads the neighbourhood once for all of
// them: a search per entry read the nine cells again for each of the twenty entries.
TableSearch searchTable(const Grid& grid, const MagLineTable& table, int direction, int x, int y) {
  const int count = std::clamp(table.count, 0, kMaxMagLineEntries);
  if (x <= 0 || y <= 0 || x >= grid.columns() - 1 || y >= grid.rows() - 1) {
    return {count, std::nullopt};
  }
  std::array<std::uint8_t, 9> around;
  for (int p = 0; p < 9; ++p) {
    const std::uint8_t cell = grid.at(x - 1 + p % 3, y - 1 + p / 3);
    around[static_cast<std::size_t>(p)] = cell == 0 ? ' ' : cell;
  }
  for (int i = 0; i < count; ++i) {
    const MagLineEntry& entry = table.entries[static_cast<std::size_t>(i)];
    if (direction >= 0 && entry.startDirection != direction) continue;
    bool matches = true;
    for (std::size_t p = 0; p < around.size() && matches; ++p) {
      matches = entry.matrix[p] == 'x' || entry.matrix[p] == around[p];
    }
    if (matches) return {i, MagLineMatch{entry.startDirection, entry.startChar}};
  }
  return {count, std::nullopt};
}

// The fixed MagLine's rules. Each looks at the four neighbours of one end of the line; every
// start rule that applies is run in order (so the last one wins), then every end rule.
struct FixedNeighbours {
  std::uint8_t left, right, above, below;
};

struct FixedLine {
  int x1, y1, x2, y2;
  int adx() const { return std::abs(x2 - x1); }
  int ady() const { return std::abs(y2 - y1); }
};

struct FixedChoice {
  bool verticalFirst = true;
  std::uint8_t startChar = 0;  // 0: not chosen yet
  std::uint8_t endChar = 0;
  bool arrivesVertically = false;  // known once the start rules have run
};

struct FixedRule {
  std::string_view label;  // shown in the status panel; the last end rule is counted, not shown
  bool (*applies)(const FixedNeighbours&);
  void (*choose)(const FixedNeighbours&, const FixedLine&, FixedChoice&);
};

using N = FixedNeighbours;
using L = FixedLine;
using C = FixedChoice;

// The labels are the texts users have always seen in the panel, typos and German included.
constexpr std::array<FixedRule, 11> kFixedStartRules{{
    {"S:all free",
     [](const N& n) { return n.left == 0 && n.right == 0 && n.above == 0 && n.below == 0; },
     [](const N&, const L& l, C& c) {
       c.verticalFirst = l.adx() <= l.ady();
       c.startChar = c.verticalFirst ? '|' : '-';
     }},
    {"S:o/u,l/r=0",
     [](const N& n) { return (n.above == '|' || n.below == '|') && n.left == 0 && n.right == 0; },
     [](const N& n, const L& l, C& c) {
       if (l.ady() > 0) {
         c.verticalFirst = true;
         c.startChar = '|';
       } else {
         c.verticalFirst = false;
         if (n.above == '|') c.startChar = '\'';
         if (n.below == '|') c.startChar = '.';
       }
     }},
    {"S:o.;l/r/u=0", [](const N& n) { return n.above == '.' && n.left == 0 && n.right == 0; },
     [](const N&, const L& l, C& c) {
       c.verticalFirst = l.ady() > 0;
       c.startChar = l.ady() > 0 ? '|' : '\'';
     }},
    {"S:u'';l/r/0=0", [](const N& n) { return n.below == '\'' && n.left == 0 && n.right == 0; },
     [](const N&, const L& l, C& c) {
       c.verticalFirst = l.ady() > 0;
       c.startChar = l.ady() > 0 ? '|' : '.';
     }},
    {"S:o-;l/r/u=0",
     [](const N& n) { return n.above == '-' && n.below == 0 && n.left == 0 && n.right == 0; },
     [](const N&, const L& l, C& c) {
       c.verticalFirst = l.ady() > 0;
       c.startChar = l.ady() > 0 ? '|' : '-';
     }},
    {"S:u-;l/r/u=0",
     [](const N& n) { return n.below == '-' && n.above == 0 && n.left == 0 && n.right == 0; },
     [](const N&, const L& l, C& c) {
       c.verticalFirst = l.ady() > 0;
       c.startChar = l.ady() > 0 ? '|' : '-';
     }},
    {"S:l/r,o/u=0",
     [](const N& n) { return (n.left == '-' || n.right == '-') && n.above == 0 && n.below == 0; },
     [](const N&, const L& l, C& c) {
       if (l.adx() > 0) {
         c.verticalFirst = false;
         c.startChar = '-';
       } else {
         c.verticalFirst = true;
         if (l.y2 > l.y1) c.startChar = '.';
         if (l.y2 < l.y1) c.startChar = '\'';
       }
     }},
    {"links und recht - , oben kein |", [](const N& n) { return n.left == '-' && n.right == '-'; },
     [](const N&, const L&, C& c) {
       c.verticalFirst = true;
       c.startChar = 'o';
     }},
    {"oben und unten | , links kein -", [](const N& n) { return n.above == '|' && n.below == '|'; },
     [](const N&, const L&, C& c) {
       c.verticalFirst = false;
       c.startChar = 'o';
     }},
    {"S:lVr=o;", [](const N& n) { return n.left == 'o' || n.right == 'o'; },
     [](const N&, const L&, C& c) {
       c.verticalFirst = false;
       c.startChar = '-';
     }},
    {"S:oVu=o;", [](const N& n) { return n.above == 'o' || n.below == 'o'; },
     [](const N&, const L&, C& c) {
       c.verticalFirst = true;
       c.startChar = '|';
     }},
}};

constexpr std::array<FixedRule, 4> kFixedEndRules{{
    {"E:all free",
     [](const N& n) { return n.left == 0 && n.right == 0 && n.above == 0 && n.below == 0; },
     [](const N&, const L&, C& c) { c.endChar = c.arrivesVertically ? '|' : '-'; }},
    {"E:o/u", [](const N& n) { return n.above == '|' || n.below == '|'; },
     [](const N&, const L&, C& c) { c.endChar = c.arrivesVertically ? '|' : 'o'; }},
    {"END:l/r",
     [](const N& n) { return (n.left == '-' || n.right == '-') && n.above == 0 && n.below == 0; },
     [](const N&, const L& l, C& c) {
       if (!c.arrivesVertically) {
         c.endChar = '-';
       } else if (l.y1 < l.y2) {
         c.endChar = '\'';
       } else if (l.y1 > l.y2) {
         c.endChar = '.';
       }
     }},
    {"", [](const N& n) { return n.left == '-' && n.right == '-'; },
     [](const N&, const L&, C& c) {
       if (c.arrivesVertically) c.endChar = 'o';
     }},
}};

// The leg order and the two end characters, from the neighbours of both ends alone. The report
// gets the last start rule that fired, the end rules that fired and how many rules fired.
FixedChoice chooseFixedMagLine(const N& start, const N& end, const L& line, MagLineReport& report) {
  report.kind = MagLineReport::Kind::Fixed;
  FixedChoice choice;
  for (const FixedRule& rule : kFixedStartRules) {
    if (!rule.applies(start)) continue;
    rule.choose(start, line, choice);
    report.startLabel = rule.label;
    ++report.rules;
  }
  choice.arrivesVertically = choice.verticalFirst ? line.x1 == line.x2 : line.y1 != line.y2;
  for (const FixedRule& rule : kFixedEndRules) {
    if (!rule.applies(end)) continue;
    rule.choose(end, line, choice);
    // At most one labelled end rule can fire (their conditions exclude each other).
    if (!rule.label.empty() && report.endRules < static_cast<int>(report.endLabels.size())) {
      report.endLabels[report.endRules++] = rule.label;
    }
    ++report.rules;
  }
  if (choice.endChar == 0) choice.endChar = choice.arrivesVertically ? '|' : '-';
  if (choice.startChar == 0) choice.startChar = choice.verticalFirst ? '|' : '-';
  return choice;
}

}  // namespace

namespace {

// What one end of a table MagLine found: its character and the entry, numbered as the MagLine
// settings dialog numbers them.
std::string entryText(int languageNumber, bool found, int entry, std::uint8_t ch) {
  if (!found) return std::string(inLanguage(languageNumber, ": kein Eintrag", ": no entry"));
  return " '" + std::string(1, static_cast<char>(ch)) + "' (" +
         std::string(inLanguage(languageNumber, "Nr. ", "entry ")) + std::to_string(entry) + ")";
}

}  // namespace

void showMagLineReport(StatusPanels& status, const MagLineReport& report, int languageNumber) {
  const auto say = [languageNumber](std::string_view german, std::string_view english) {
    return std::string(inLanguage(languageNumber, german, english));
  };
  if (report.kind == MagLineReport::Kind::Table) {
    status.setPanelText(
        StatusPanel::MagLineStart,
        say("Anfang", "Start") +
            entryText(languageNumber, report.hasStartChar, report.startEntry, report.startChar) +
            (report.direction == 1 ? say(", senkrecht zuerst", ", vertical first")
                                   : say(", waagrecht zuerst", ", horizontal first")));
    status.setPanelText(
        StatusPanel::MagLineEnd,
        say("Ende", "End") +
            entryText(languageNumber, report.hasEndChar, report.endEntry, report.endChar) +
            (report.arrival == 1 ? say(", kommt senkrecht an", ", arrives vertically")
                                 : say(", kommt waagrecht an", ", arrives horizontally")));
    return;
  }
  // The rules by their labels; the count takes in the unlabelled end rule too.
  const std::string none = "-";
  status.setPanelText(StatusPanel::MagLineStart,
                      say("Anfang: Regel ", "Start: rule ") +
                          (report.startLabel.empty() ? none : std::string(report.startLabel)));
  std::string end = say("Ende: Regel ", "End: rule ");
  end += report.endRules > 0 ? std::string(report.endLabels[0]) : none;
  for (int i = 1; i < report.endRules; ++i) end += ", " + std::string(report.endLabels[i]);
  end += " (" + std::to_string(report.rules) + say(" Regeln)", " rules)");
  status.setPanelText(StatusPanel::MagLineEnd, end);
}

std::vector<std::string> widestMagLineTexts(StatusPanel panel, int languageNumber) {
  std::vector<std::string> texts;
  StatusPanels status;
  const auto keep = [&](const MagLineReport& report) {
    showMagLineReport(status, report, languageNumber);
    texts.emplace_back(status.panelText(panel));
  };
  for (int direction = 0; direction < 2; ++direction) {
    MagLineReport table;
    table.startEntry = table.endEntry = kMaxMagLineEntries - 1;
    table.hasStartChar = table.hasEndChar = true;
    table.startChar = table.endChar = 'W';
    table.direction = table.arrival = direction;
    keep(table);
    table.hasStartChar = table.hasEndChar = false;
    keep(table);
  }
  for (const FixedRule& start : kFixedStartRules) {
    for (const FixedRule& end : kFixedEndRules) {
      MagLineReport fixed;
      fixed.kind = MagLineReport::Kind::Fixed;
      fixed.startLabel = start.label;
      fixed.endLabels[0] = end.label;
      fixed.endRules = 1;
      fixed.rules = 15;
      keep(fixed);
    }
  }
  return texts;
}

// The MagLines are not limited to the active size: a line may run past it, and Canvas::put skips
// the cells beyond the 200 x 70 storage. The differences are full-width ints, so a span wider
// than 127 cells (possible at the largest active size) draws like any other.

MagLineReport DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                          Write write) {
  commandCoordinates(x1, y1, x2, y2);
  const int dx = x2 - x1;
  const int dy = y2 - y1;

  MagLineReport report;
  const TableSearch start = searchTable(canvas.grid(), table, -1, x1, y1);
  int direction = 0;
  if (start.match) {
    canvas.put(x1, y1, start.match->startChar, write);
    direction = start.match->startDirection;
    report.hasStartChar = true;
    report.startChar = start.match->startChar;
  }
  if (direction == 2) {
    direction = std::abs(dy) > std::abs(dx) ? 1 : 0;
  } else if (direction != 1) {
    // A start direction of 3 to 9 from the file names no leg order; such an entry starts the
    // line horizontally, like 0, instead of dropping the legs onto row 0 and column 0.
    direction = 0;
  }
  report.startEntry = start.index;
  report.direction = direction;

  const int arrival = direction == 0 ? (dy != 0 ? 1 : 0) : (dx != 0 ? 0 : 1);
  // Searched after the start char is stored, so a start cell next to the end cell is seen with
  // its new character.
  const TableSearch end = searchTable(canvas.grid(), table, arrival, x2, y2);
  if (end.match) {
    canvas.put(x2, y2, end.match->startChar, write);
    report.hasEndChar = true;
    report.endChar = end.match->startChar;
  }
  report.endEntry = end.index;
  report.arrival = arrival;

  DrawMagLineLegs(canvas, direction, x1, y1, x2, y2, write);
  return report;
}

void DrawMagLineLegs(Canvas& canvas, int direction, int x1, int y1, int x2, int y2, Write write) {
  commandCoordinates(x1, y1, x2, y2);
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  // Any direction other than 1 (vertical first) is taken as horizontal first.
  const bool verticalFirst = direction == 1;
  const int horizontalRow = verticalFirst ? y2 : y1;
  const int verticalColumn = verticalFirst ? x1 : x2;
  const int cornerX = verticalFirst ? x1 : x2;
  const int cornerY = verticalFirst ? y2 : y1;
  // The corner at the top of the vertical leg is a full stop, the one at its bottom an apostrophe.
  const std::uint8_t corner = verticalFirst ? (dy >= 0 ? '\'' : '.') : (dy >= 0 ? '.' : '\'');

  const Grid& grid = canvas.grid();
  canvas.drawCells(write, [&](auto put) {
    if (std::abs(dx) > 1) {
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) {
        put(c, horizontalRow, grid.at(c, horizontalRow) == '|' ? ')' : '-');
      }
    }
    if (std::abs(dy) > 1) {
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) {
        put(verticalColumn, r, grid.at(verticalColumn, r) == '-' ? ')' : '|');
      }
    }
  });
  if (verticalFirst ? dx != 0 : dy != 0) canvas.put(cornerX, cornerY, corner, write);
}

MagLineReport DrawMagLineFixed(Canvas& canvas, int x1, int y1, int x2, int y2, Write write) {
  commandCoordinates(x1, y1, x2, y2);
  const Grid& grid = canvas.grid();
  // Neighbours beyond the 200 x 70 storage read as empty (Grid::at gives 0 there).
  const auto neighbours = [&grid](int x, int y) {
    return FixedNeighbours{grid.at(x - 1, y), grid.at(x + 1, y), grid.at(x, y - 1),
                           grid.at(x, y + 1)};
  };
  MagLineReport report;
  const FixedChoice choice =
      chooseFixedMagLine(neighbours(x1, y1), neighbours(x2, y2), {x1, y1, x2, y2}, report);
  const bool verticalFirst = choice.verticalFirst;

  canvas.drawCells(write, [&](auto put) {
    if (verticalFirst) {
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) put(x1, r, '|');
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) put(c, y2, '-');
    } else {
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) put(c, y1, '-');
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) put(x2, r, '|');
    }
  });
  const int cornerX = verticalFirst ? x1 : x2;
  const int cornerY = verticalFirst ? y2 : y1;
  const std::uint8_t corner = verticalFirst ? (y2 > y1 ? '\'' : '.') : (y2 < y1 ? '\'' : '.');
  // On a straight line the corner is an end cell and is overwritten by it.
  canvas.put(cornerX, cornerY, corner, write);
  canvas.put(x1, y1, choice.startChar, write);
  canvas.put(x2, y2, choice.endChar, write);
  return report;
}

}  // namespace ombrex
