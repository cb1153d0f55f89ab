#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "base/canvas.h"
#include "qtutil/qt_text.h"

namespace ombrex {

// A paint box of the dialogs: what is drawn on it stays drawn, in an image the widget shows,
// until it is drawn over. Characters are placed by cell, with the main window's cell metrics.
class CellBox : public QWidget {
  Q_OBJECT

 public:
  explicit CellBox(const char* name, QWidget* parent = nullptr);

  // Resizes the box and fills it with `background`.
  void reset(QSize size, CellMetrics metrics, const QColor& background);
  const CellMetrics& metrics() const { return metrics_; }
  const QImage& image() const { return image_; }

  void fill(const QRect& rect, const QColor& colour);
  // One character with its top left at pixel (x, y); transparent around the glyph. An empty
  // cell draws nothing.
  void drawChar(int x, int y, std::uint8_t ch, const QColor& colour);
  void drawLine(int x1, int y1, int x2, int y2, const QColor& colour);
  // A one-pixel outline from (left, top) to (right, bottom), both exclusive on the far side.
  void drawFrame(int left, int top, int right, int bottom, const QColor& colour);

 signals:
  void pressed(Qt::MouseButton button, QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QFont font_;
  CellMetrics metrics_;
  QImage image_;
};

}  // namespace ombrex
