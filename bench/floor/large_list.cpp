/*
 * Builds the benchmark inputs the program and the drawing floor share: a seeded list of
 * kMaxReplayLines commands written once to a temporary circuit file, a Document with three made-up
 * symbols and a MagLine table, and floor Tables copied from that Document so both sides draw with
 * the same data. largeListFile writes the file on its first call and returns the same path
 * afterwards.
 */
#include "floor/large_list.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "document/circuit_file.h"
#include "document/command.h"
#include "lines/magline_table.h"

namespace ombrex::bench {

const std::filesystem::path& largeListFile() {
  static const std::filesystem::path path = [] {
    // Raw mt19937 output, whose sequence the standard fixes, is taken modulo, so every build
    // writes the same list.
    std::mt19937 random(2026);
    auto number = [&](int below) { return static_cast<int>(random() % below); };
    CommandList lines;
    while (lines.size() < kMaxReplayLines) {
      // x runs to 204 and y to 71, a little past the 200 x 70 active size, so some commands reach
      // beyond it.
      const int x = number(205), y = number(72);
      const int length = 1 + number(20);
      const bool across = number(2) == 0;
      // Across lines run length cells right; the others go down length / 3 rows, 0 to 6.
      const int x2 = across ? x + length : x, y2 = across ? y : y + length / 3;
      // Row and column shifts are rare in real drawings: about one command in a hundred.
      if (number(100) == 0) {
        const int kind = number(4);
        lines.push_back(formatShift(kind == 0   ? CommandKind::InsertRow
                                    : kind == 1 ? CommandKind::DeleteRow
                                    : kind == 2 ? CommandKind::InsertColumn
                                                : CommandKind::DeleteColumn,
                                    kind < 2 ? number(70) : number(200)));
        continue;
      }
      // Ten cases: lines and MagLines two in ten each, the others one in ten, the last a line
      // without a keyword.
      switch (number(10)) {
        case 0:
          lines.push_back(formatComp(1 + number(3), 1 + number(4), x, y, number(2), "R"));
          break;
        case 1:
          lines.push_back(formatText("R" + std::to_string(number(100)) + " 4k7", x, y));
          break;
        case 2:
          lines.push_back(formatChar(static_cast<std::uint8_t>(33 + number(90)), x, y));
          break;
        case 3:
          lines.push_back(
              formatTwoPoint(CommandKind::Rect, 0, x, y, x + length, y + 1 + length / 4));
          break;
        case 4:
        case 5:
          // The index picks the mark 0, 'o', '+' or '\''; the literal's explicit \0 is its first
          // byte.
          lines.push_back(formatTwoPoint(CommandKind::Line, "\0o+'"[number(4)], x, y, x2, y2));
          break;
        case 6:
        case 7:
          // K is 1 in seven of eight and 0 otherwise.
          lines.push_back(formatTwoPoint(CommandKind::MagLine, number(8) != 0, x, y, x + length,
                                         y + number(8)));
          break;
        case 8:
          lines.push_back(formatTwoPoint(CommandKind::DirLine, 0, x, y, x + length, y + number(6)));
          break;
        default:
          lines.push_back("a note in the list, ignored");
          break;
      }
    }
    const auto file = std::filesystem::temp_directory_path() / "ombrex-bench-65536.obx";
    writeCircuitFile(file, lines);
    return file;
  }();
  return path;
}

Document largeListDocument(MagLines magLines) {
  Document document;
  document.setActiveSize(200, 70);
  for (int n = 1; n <= 3; ++n) {
    Symbol symbol;
    symbol.name = "R" + std::to_string(n);
    for (auto& block : symbol.blocks) {
      // Each block gets '|' in column 4 plus the unpaired '(' and '/', so its mirror differs from
      // it.
      for (int r = 0; r < kBlockRows; r += 2) block.set(4, r, '|');
      block.set(0, 1, '(');
      block.set(8, 3, '/');
    }
    document.symbolsToEdit().append(symbol);
  }
  if (magLines == MagLines::Shipped) {
    const MagLineTableLoad shipped =
        loadMagLineTableFile(std::filesystem::path(OMBREX_DATA) / "autoline.ini");
    // Anything but a full table of kMaxMagLineEntries stops the benchmark.
    if (!shipped.loaded || shipped.table.count != kMaxMagLineEntries) {
      throw std::runtime_error("the shipped autoline.ini should hold 20 entries");
    }
    document.setMagLines(shipped.table);
    return document;
  }
  // Two entries whose all-'x' matrix matches any neighbourhood, the second with start direction 1.
  MagLineEntry any;
  any.matrix.fill('x');
  any.startChar = '+';
  MagLineTable table;
  table.entries[0] = any;
  any.startDirection = 1;
  table.entries[1] = any;
  table.count = 2;
  document.setMagLines(table);
  return document;
}

drawfloor::Tables floorTables(const Document& document) {
  drawfloor::Tables tables;
  for (int s = 1; s <= document.symbols().count(); ++s) {
    for (int o = 1; o <= 4; ++o)
      tables.setSymbolBlock(s, o, document.symbols().block(s, o).cells.data());
  }
  for (int i = 0; i < document.magLines().count; ++i) {
    const MagLineEntry& entry = document.magLines().entries[static_cast<std::size_t>(i)];
    tables.addMagLineEntry(entry.matrix.data(), entry.startDirection, entry.startChar);
  }
  // The floor sweeps its direction patterns with the document's cell size.
  tables.setCellSize(document.metrics.width, document.metrics.height);
  return tables;
}

}  // namespace ombrex::bench
