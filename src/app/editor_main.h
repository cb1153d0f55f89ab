#pragma once

#include <string>

#include "base/grid.h"
#include "textio/export_options.h"

namespace ombrex {

// Starts the editor window; returns the process exit status.
int runEditor(int argc, char** argv);

// `ombrex render --format png`: the drawing as the surface paints it, as PNG bytes. Starts the
// toolkit without a display.
std::string renderPng(const Grid& grid, const ExportOptions& options, const CellLook& look);

}  // namespace ombrex
