#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "base/grid.h"
#include "document/command_list.h"
#include "document/document.h"
#include "import/asc_fit_data.h"
#include "import/asc_import.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// The fitted LTspice import: the schematic scaled to fit one of the four active sizes, every
// part drawn on its wires, labels in free cells beside their parts. The exact import
// (asc_import.h) stays as it is beside it.

// What the fit did with each part and label, in drawing cells, so a caller can check the
// drawing: the cells where a part's LTspice pins ended up, and the cells of every instance
// name, value and flag label.
struct AscFittedPart {
  std::vector<std::pair<long long, long long>> pins;
  std::pair<long long, long long> corner;  // the block's top left cell (the box's)
  bool twoTerminal = false;                // a part with two pins, both drawn with leads
  bool box = false;                        // a part the library lacks, drawn as a box
};
struct AscFittedLabel {
  long long x = 0;
  long long y = 0;
  long long length = 0;
};

struct AscFitted {
  CommandList commands;
  std::vector<AscFittedPart> parts;  // one per SYMBOL line, in file order
  std::vector<AscFittedLabel> labels;
  std::vector<AscMessage> messages;
  int columns = kActiveSizes[0].columns;  // the active size the drawing was fitted to
  int rows = kActiveSizes[0].rows;
  int sizeNumber = 1;      // 1 to 4, the size menu's item; 0 for a size given by the caller
  int unitsPerColumn = 0;  // the scale chosen, LTspice units per cell
  int unitsPerRow = 0;
};

// Turns the text of an `.asc` file into draw commands fitted to the smallest active size that
// holds it (or to `size` when given). The bytes may be Windows-1252 or UTF-16.
AscFitted importAscFitted(std::string_view bytes, const SymbolTable& symbols,
                          const AscFitData& data,
                          std::optional<std::pair<int, int>> size = std::nullopt);

// The fitted import of a file into the document, as the menu command runs it: false when the
// file does not exist or is refused by readAscFile (nothing changes; a refusal is the one
// message). Otherwise the grid and the command list are emptied,
// the commands appended and the active size set to the one the fit chose; the caller replays.
struct AscFittedFileImport {
  bool imported = false;
  int sizeNumber = 0;  // 1 to 4, the size the drawing was fitted to
  std::vector<AscMessage> messages;
  // The commands replace the list as one action, which replays them.
  ReplayResult replay;
};
AscFittedFileImport importAscFittedFile(Document& document, const std::filesystem::path& file,
                                        const AscFitData& data);

}  // namespace ombrex
