#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/cell.h"
#include "base/grid.h"

namespace ombrex {

// The product's web address: in the trailer line and behind the homepage menu item.
inline constexpr std::string_view kWebAddress = "https://ombrex.org";

// The line that ends every exported text and clipboard copy.
std::string trailerLine();

// Row r of the active area as text, an empty cell read as a space, with the spaces after the
// last other character dropped. A blank row gives the empty string.
std::string trimmedRowText(const Grid& grid, int row);

// What "ASCII speichern unter..." writes: every active row trimmed, blank rows included, then
// the trailer line, each line ending with CR LF.
std::string exportText(const Grid& grid);

// The lines a clipboard copy holds: the trimmed rows without the trailing blank rows, then the
// trailer line.
std::vector<std::string> clipboardLines(const Grid& grid);
// The same for a framed region (its part in the active area): its rows cut to its columns,
// trimmed, without the trailing blank rows, then the trailer line.
std::vector<std::string> clipboardLines(const Grid& grid, const CellRect& region);

}  // namespace ombrex
