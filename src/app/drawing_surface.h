#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <vector>

#include "document/canvas.h"
#include "document/document.h"

namespace ombrex {

// `PaintBox1`: shows the screen model. It keeps an image of the whole surface, updated cell by
// cell from pre-rendered glyphs (each with its grid lines) for the rectangle the model changed,
// and paints only the part of that image the paint event asks for.
class DrawingSurface : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingSurface(Document& document, QWidget* parent = nullptr);

  // The cell metrics: the text extent of "H" in the surface's font.
  CellMetrics measureCellMetrics() const;
  // Sizes the surface to the active area: columns x width + 2 by rows x height + 2 pixels.
  void applyActiveSize();
  // Brings the image up to date with what the screen model changed, and schedules the paint.
  void sync();
  // Rebuilds the whole image (after a change of size or metrics).
  void rebuild();

  const QImage& image() const { return image_; }
  // Paints the part of the image that lies in `region` (what paintEvent does).
  void paintRegion(QPainter& p, const QRegion& region) const;
  // The region the last sync changed.
  const QRegion& lastChanged() const { return lastChanged_; }

 signals:
  void pressed(Qt::MouseButton button, int x, int y);
  void moved(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const quint32* glyphPixels(std::uint8_t ch, Ink ink);
  void paintCells(int left, int top, int right, int bottom);
  // Paints the cells of a rectangle (clipped to the active area) with their grid lines, the
  // frame and the marks; false when nothing of it is active.
  bool paintCells(QPainter& p, int left, int top, int right, int bottom);
  QRect pixelRect(int left, int top, int right, int bottom) const;

  Document& document_;
  QFont font_;
  CellMetrics metrics_;
  QImage image_;
  std::array<std::vector<quint32>, 256 * 5> glyphs_;
  std::vector<Screen::CellRun> runs_;
  std::vector<CellRect> rects_;
  QRegion lastChanged_;
};

}  // namespace ombrex
