/*
 * Draws the three 32 x 32 cross-hair cursors with a painter and keeps them in one function-static
 * array of four, whose slot 0 is the standard cross. Until registerCrossCursors runs, every slot
 * holds the standard cross, so crossCursor always returns a usable cursor. crossCursorPixmap draws
 * a fresh pixmap on each call and never reads the array.
 */
#include "app/cursors.h"

#include <QBitmap>
#include <QPainter>
#include <algorithm>
#include <array>

namespace ombrex {
namespace {

std::array<QCursor, 4>& cursorSlots() {
  static std::array<QCursor, 4> cursors{QCursor(Qt::CrossCursor), QCursor(Qt::CrossCursor),
                                        QCursor(Qt::CrossCursor), QCursor(Qt::CrossCursor)};
  return cursors;
}

QPixmap drawCross(int slot) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::black, 1));
  const int c = 15;
  const int gap = 5;
  // Slot 3 gets one-pixel arms and no bars; slots 1 and 2 get two-pixel arms with bars, and slot 2
  // adds diagonal marks.
  const int width = slot == 3 ? 1 : 2;
  // Four arms from the edge to short of the centre.
  for (int w = 0; w < width; ++w) {
    // With c = 15 and gap = 5 the arms end at 10 and start at 20, leaving pixels 11 to 19 clear
    // around the hot spot.
    p.drawLine(c + w, 0, c + w, c - gap);
    p.drawLine(c + w, c + gap, c + w, 31);
    p.drawLine(0, c + w, c - gap, c + w);
    p.drawLine(c + gap, c + w, 31, c + w);
  }
  if (slot != 3) {
    // Short cross bars where the arms end.
    p.drawLine(c - 2, c - gap, c + 3, c - gap);
    p.drawLine(c - 2, c + gap, c + 3, c + gap);
    p.drawLine(c - gap, c - 2, c - gap, c + 3);
    p.drawLine(c + gap, c - 2, c + gap, c + 3);
  }
  if (slot == 2) {
    // Four small diagonal marks around the gap.
    p.drawLine(c - 4, c - 4, c - 3, c - 3);
    p.drawLine(c + 4, c - 4, c + 3, c - 3);
    p.drawLine(c - 4, c + 4, c - 3, c + 3);
    p.drawLine(c + 4, c + 4, c + 3, c + 3);
  }
  return pixmap;
}

}  // namespace

void registerCrossCursors() {
  for (int slot = 1; slot <= 3; ++slot) cursorSlots()[slot] = QCursor(drawCross(slot), 15, 15);
}

QCursor crossCursor(int slot) {
  // Out-of-range slots clamp: 7 gives slot 3, -1 gives the standard cross.
  return cursorSlots()[std::clamp(slot, 0, 3)];
}

QPixmap crossCursorPixmap(int slot) {
  // Slot 0 or below is a plain full cross from 4 to 27 with no gap.
  if (slot <= 0) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawLine(15, 4, 15, 27);
    p.drawLine(4, 15, 27, 15);
    return pixmap;
  }
  return drawCross(slot);
}

}  // namespace ombrex
