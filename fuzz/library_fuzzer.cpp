// Arbitrary bytes as a symbol library: parsed, written back, read again and stamped. Nothing may
// crash or read outside its arrays, and what the writer produces must read back without a
// message and write the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/grid.h"
#include "symbols/current_symbol.h"
#include "symbols/library_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ombrex::LibraryLoad first =
      ombrex::parseLibrary(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = ombrex::formatLibrary(first.table);
  const ombrex::LibraryLoad second = ombrex::parseLibrary(written);
  if (!second.messages.empty() || second.table.count() != first.table.count() ||
      ombrex::formatLibrary(second.table) != written) {
    __builtin_trap();
  }

  // A mirrored stamp from the table must equal the current symbol turned, mirrored and stamped.
  ombrex::Grid fromTable;
  ombrex::Grid fromCurrent;
  ombrex::Screen screen;
  ombrex::Canvas canvas(fromCurrent, screen);
  ombrex::StatusPanels status;
  for (int number = 1; number <= first.table.count(); ++number) {
    ombrex::CurrentSymbol current;
    ombrex::chooseSymbol(current, first.table, number, status);
    for (int orientation = 1; orientation <= 4; ++orientation) {
      const int x = fromTable.columns() - 1 - (number + orientation) % 12;
      const int y = fromTable.rows() - 1 - number % 8;
      ombrex::stampFromTable(fromTable, first.table, number, orientation, x, y, true);
      ombrex::mirrorSymbol(current, 2, status);
      ombrex::stampCurrentSymbol(canvas, current, x, y, ombrex::Write::Yes);
      ombrex::rotateSymbol(current, first.table, 2, status);
    }
  }
  if (!(fromTable == fromCurrent)) __builtin_trap();
  return 0;
}
