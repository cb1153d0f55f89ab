#pragma once

#include <string>

#include "base/canvas.h"
#include "base/grid.h"
#include "textio/export_options.h"

namespace ombrex {

// The drawing as an SVG picture, written as text: one text element per row in a monospace
// family, each character placed at its cell so the picture keeps its columns in any font, and
// stays searchable and sharp at any scale. Uses the crop, grid-line and background options;
// the cell is `metrics` pixels. With the Unicode lines character set the cells show as `look`
// says.
std::string exportSvg(const Grid& grid, const ExportOptions& options, CellMetrics metrics,
                      const CellLook& look = {});

}  // namespace ombrex
