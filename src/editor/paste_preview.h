#pragma once

#include <string_view>

#include "base/grid.h"
#include "base/screen.h"
#include "textio/paste_buffer.h"

namespace ombrex {

// Draws `text` (at most its first 255 characters) on the screen from cell (x, y), leaving out
// spaces and everything from the last active column on. The grid is not touched.
void stampScreenText(Screen& screen, const Grid& grid, std::string_view text, int x, int y);

// Line i of the buffer stamped at (x, y + i), for every line.
void drawPasteBufferPreview(Screen& screen, const Grid& grid, const PasteBuffer& buffer, int x,
                            int y);

}  // namespace ombrex
