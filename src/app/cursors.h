#pragma once

#include <QCursor>
#include <QPixmap>

namespace ombrex {

// The three cross-hair cursors "ADVCROSS1" to "ADVCROSS3": 32 x 32, hot spot (15, 15), arms
// that stop short of the centre so the cell under the hot spot stays visible.
void registerCrossCursors();
// Slot 0 is the standard cross; 1 to 3 the cross-hairs.
QCursor crossCursor(int slot);
QPixmap crossCursorPixmap(int slot);

}  // namespace ombrex
