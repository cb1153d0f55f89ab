#include "lines/magline.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "lines/cell_coordinate.h"

namespace ombrex {
namespace {

// A character in a status text: the raw byte, or nothing when no character was found.
std::string shownChar(bool found, std::uint8_t ch) {
  return found ? std::string(1, static_cast<char>(ch)) : std::string();
}

// The first entry that matches cell (x, y) in the given direction (-1 for any), and its index;
// the index is the entry count when none matches.
struct TableSearch {
  int index = 0;
  std::optional<MagLineMatch> match;
};

TableSearch searchTable(const Grid& grid, const MagLineTable& table, int direction, int x, int y) {
  const int count = std::clamp(table.count, 0, kMaxMagLineEntries);
  for (int i = 0; i < count; ++i) {
    if (auto match = MatchMagLineEntry(grid, table, direction, x, y, i)) return {i, match};
  }
  return {count, std::nullopt};
}

}  // namespace

void showMagLineReport(StatusPanels& status, const MagLineReport& report) {
  if (report.kind == MagLineReport::Kind::Table) {
    status.setPanelText(kMagLineStartPanel,
                        "Start: D[" + std::to_string(report.startEntry) +
                            "] car:" + shownChar(report.hasStartChar, report.startChar) + " dir." +
                            std::to_string(report.direction));
    status.setPanelText(kMagLineEndPanel, "End: D[" + std::to_string(report.endEntry) +
                                              "] dir:" + std::to_string(report.arrival) + " char:" +
                                              shownChar(report.hasEndChar, report.endChar));
    return;
  }
  std::string rules(report.startLabel);
  for (int i = 0; i < report.endRules; ++i) rules += report.endLabels[i];
  rules += " " + std::to_string(report.rules);
  status.setPanelText(kMagLineStartPanel, rules);
  const auto& c = report.cells;
  status.setPanelText(kMagLineInfoPanel, std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                                             std::to_string(c[2]) + "," + std::to_string(c[3]));
}

// The MagLines are not limited to the active size: a line may run past it, and Canvas::put skips
// the cells beyond the 200 x 70 storage. The differences are full-width ints, so a span wider
// than 127 cells (possible at the largest active size) draws like any other.

MagLineReport DrawMagLine(Canvas& canvas, const MagLineTable& table, int x1, int y1, int x2, int y2,
                          Write write) {
  x1 = commandCoordinate(x1);
  y1 = commandCoordinate(y1);
  x2 = commandCoordinate(x2);
  y2 = commandCoordinate(y2);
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
  report.hasEndChar = report.hasStartChar;
  report.endChar = report.startChar;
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
  x1 = commandCoordinate(x1);
  y1 = commandCoordinate(y1);
  x2 = commandCoordinate(x2);
  y2 = commandCoordinate(y2);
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
  x1 = commandCoordinate(x1);
  y1 = commandCoordinate(y1);
  x2 = commandCoordinate(x2);
  y2 = commandCoordinate(y2);
  const Grid& grid = canvas.grid();
  // Neighbours beyond the 200 x 70 storage read as empty (Grid::at gives 0 there).
  const std::uint8_t L = grid.at(x1 - 1, y1);
  const std::uint8_t R = grid.at(x1 + 1, y1);
  const std::uint8_t A = grid.at(x1, y1 - 1);
  const std::uint8_t B = grid.at(x1, y1 + 1);
  const std::uint8_t endL = grid.at(x2 - 1, y2);
  const std::uint8_t endR = grid.at(x2 + 1, y2);
  const std::uint8_t endA = grid.at(x2, y2 - 1);
  const std::uint8_t endB = grid.at(x2, y2 + 1);
  const int adx = std::abs(x2 - x1);
  const int ady = std::abs(y2 - y1);

  // Panel 5 shows the last start rule that fired, the end rules that fired and their count.
  MagLineReport report;
  report.kind = MagLineReport::Kind::Fixed;
  std::string_view& startLabel = report.startLabel;
  std::array<std::string_view, 3>& endLabels = report.endLabels;
  int& endRules = report.endRules;
  std::uint8_t startChar = 0;  // 0: not chosen yet
  std::uint8_t endChar = 0;
  bool verticalFirst = true;
  int& rules = report.rules;
  auto startRule = [&](std::string_view label) {
    startLabel = label;
    ++rules;
  };

  if (L == 0 && R == 0 && A == 0 && B == 0) {
    startRule("S:all free");
    verticalFirst = adx <= ady;
    startChar = verticalFirst ? '|' : '-';
  }
  if ((A == '|' || B == '|') && L == 0 && R == 0) {
    startRule("S:o/u,l/r=0");
    if (ady > 0) {
      verticalFirst = true;
      startChar = '|';
    } else {
      verticalFirst = false;
      if (A == '|') startChar = '\'';
      if (B == '|') startChar = '.';
    }
  }
  if (A == '.' && L == 0 && R == 0) {
    startRule("S:o.;l/r/u=0");
    verticalFirst = ady > 0;
    startChar = ady > 0 ? '|' : '\'';
  }
  if (B == '\'' && L == 0 && R == 0) {
    startRule("S:u'';l/r/0=0");
    verticalFirst = ady > 0;
    startChar = ady > 0 ? '|' : '.';
  }
  if (A == '-' && B == 0 && L == 0 && R == 0) {
    startRule("S:o-;l/r/u=0");
    verticalFirst = ady > 0;
    startChar = ady > 0 ? '|' : '-';
  }
  if (B == '-' && A == 0 && L == 0 && R == 0) {
    startRule("S:u-;l/r/u=0");
    verticalFirst = ady > 0;
    startChar = ady > 0 ? '|' : '-';
  }
  if ((L == '-' || R == '-') && A == 0 && B == 0) {
    startRule("S:l/r,o/u=0");
    if (adx > 0) {
      verticalFirst = false;
      startChar = '-';
    } else {
      verticalFirst = true;
      if (y2 > y1) startChar = '.';
      if (y2 < y1) startChar = '\'';
    }
  }
  if (L == '-' && R == '-') {
    startRule("links und recht - , oben kein |");
    verticalFirst = true;
    startChar = 'o';
  }
  if (A == '|' && B == '|') {
    startRule("oben und unten | , links kein -");
    verticalFirst = false;
    startChar = 'o';
  }
  if (L == 'o' || R == 'o') {
    startRule("S:lVr=o;");
    verticalFirst = false;
    startChar = '-';
  }
  if (A == 'o' || B == 'o') {
    startRule("S:oVu=o;");
    verticalFirst = true;
    startChar = '|';
  }

  const bool arrivesVertically = verticalFirst ? x1 == x2 : y1 != y2;
  if (endL == 0 && endR == 0 && endA == 0 && endB == 0) {
    endLabels[endRules++] = "E:all free";
    ++rules;
    endChar = arrivesVertically ? '|' : '-';
  }
  if (endA == '|' || endB == '|') {
    endLabels[endRules++] = "E:o/u";
    ++rules;
    endChar = arrivesVertically ? '|' : 'o';
  }
  if ((endL == '-' || endR == '-') && endA == 0 && endB == 0) {
    endLabels[endRules++] = "END:l/r";
    ++rules;
    if (!arrivesVertically) {
      endChar = '-';
    } else if (y1 < y2) {
      endChar = '\'';
    } else if (y1 > y2) {
      endChar = '.';
    }
  }
  if (endL == '-' && endR == '-') {
    ++rules;
    if (arrivesVertically) endChar = 'o';
  }

  if (endChar == 0) endChar = arrivesVertically ? '|' : '-';
  if (startChar == 0) startChar = verticalFirst ? '|' : '-';

  int cornerX = 0;
  int cornerY = 0;
  std::uint8_t corner = 0;
  canvas.drawCells(write, [&](auto put) {
    if (verticalFirst) {
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) put(x1, r, '|');
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) put(c, y2, '-');
    } else {
      for (int c = std::min(x1, x2) + 1; c < std::max(x1, x2); ++c) put(c, y1, '-');
      for (int r = std::min(y1, y2) + 1; r < std::max(y1, y2); ++r) put(x2, r, '|');
    }
  });
  if (verticalFirst) {
    cornerX = x1;
    cornerY = y2;
    corner = y2 > y1 ? '\'' : '.';
  } else {
    cornerX = x2;
    cornerY = y1;
    corner = y2 < y1 ? '\'' : '.';
  }
  // On a straight line the corner is an end cell and is overwritten by it.
  canvas.put(cornerX, cornerY, corner, write);
  canvas.put(x1, y1, startChar, write);
  canvas.put(x2, y2, endChar, write);
  report.cells = {x1, y1, x2, y2};
  return report;
}

}  // namespace ombrex
