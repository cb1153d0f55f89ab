/*
 * A widget that draws into its own offscreen RGB image and, on paint, copies the damaged part of
 * that image to the screen. reset sizes the widget and image and clears them. fill, drawChar,
 * drawLine and drawFrame paint into the image and schedule a repaint of only the area they
 * touched. Mouse presses are passed on as the pressed signal with button and position.
 */
#include "dialogs/cell_box.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "base/windows1252.h"
#include "qtutil/qt_text.h"

namespace ombrex {

CellBox::CellBox(const char* name, QWidget* parent) : QWidget(parent), font_(cellFont()) {
  setObjectName(name);
  // paintEvent covers every exposed pixel from the image, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Until this runs image_ has no size to draw on; metrics_ sets the area drawChar refreshes.
void CellBox::reset(QSize size, CellMetrics metrics, const QColor& background) {
  metrics_ = metrics;
  setFixedSize(size);
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(background);
  update();
}

void CellBox::fill(const QRect& rect, const QColor& colour) {
  QPainter p(&image_);
  p.fillRect(rect, colour);
  update(rect);
}

void CellBox::drawChar(int x, int y, std::uint8_t ch, const QColor& colour) {
  // Codes 0 and space draw nothing, leaving whatever the image already holds in that cell.
  if (ch == 0 || ch == ' ') return;
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(colour);
  // y is the cell's top, so adding the ascent places the baseline; the byte is mapped through
  // Windows-1252 to its Unicode code point.
  p.drawText(x, y + QFontMetrics(font_).ascent(),
             QString(QChar(static_cast<char16_t>(windows1252ToUnicode(ch)))));
  // The refreshed area is one pixel wider and taller than a cell.
  update(QRect(x, y, metrics_.width + 1, metrics_.height + 1));
}

void CellBox::drawLine(int x1, int y1, int x2, int y2, const QColor& colour) {
  QPainter p(&image_);
  p.setPen(colour);
  p.drawLine(x1, y1, x2, y2);
  // normalized keeps the rectangle valid when the line runs leftward or upward; it is then widened
  // by one pixel on the right and bottom.
  update(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(0, 0, 1, 1));
}

void CellBox::drawFrame(int left, int top, int right, int bottom, const QColor& colour) {
  QPainter p(&image_);
  p.setPen(colour);
  p.setBrush(Qt::NoBrush);
  // An outlined drawRect covers width plus one pixels, so subtracting one keeps the frame inside
  // the given bounds: left 0, right 10 draws columns 0 to 9.
  p.drawRect(left, top, right - left - 1, bottom - top - 1);
  update(QRect(left, top, right - left, bottom - top));
}

void CellBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Copies only the exposed rectangle, from the same coordinates in the image.
  p.drawImage(event->rect(), image_, event->rect());
}

void CellBox::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button(), event->position().toPoint());
}

}  // namespace ombrex
