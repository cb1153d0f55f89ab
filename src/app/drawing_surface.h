#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "base/canvas.h"
#include "base/cell_look.h"
#include "document/document.h"
#include "textio/export_options.h"

namespace ombrex {

// The drawing as the surface paints it, as a picture: the cells of the export area in black on
// white (or on nothing), with the grid lines when asked, at the options' zoom. `metrics` is the
// cell at 100 %.
// With the Unicode lines character set the cells show as `look` says.
QImage drawingImage(const Grid& grid, const ExportOptions& options, CellMetrics metrics,
                    const CellLook& look = {});
// The cell of a font: the text extent of "H".
CellMetrics cellMetricsOf(const QFont& font);

// `PaintBox1`: shows the screen model. It keeps an image of the whole surface, updated cell by
// cell from pre-rendered glyphs (each with its grid lines) for the rectangle the model changed,
// and paints only the part of that image the paint event asks for.
class DrawingSurface : public QWidget {
  Q_OBJECT

 public:
  explicit DrawingSurface(Document& document, QWidget* parent = nullptr);

  // The cell metrics: the text extent of "H" in the surface's font at 100 %. Every command is
  // computed with these, whatever the zoom.
  CellMetrics measureCellMetrics() const;
  // Sizes the surface to the active area: columns x width + 2 by rows x height + 2 pixels, the
  // cell zoomed.
  void applyActiveSize();

  // The view scale in percent. Glyphs are rendered anew at the zoomed size, so they stay sharp;
  // presses and moves reach the editor in unzoomed pixels.
  static constexpr int kMinZoom = 50;
  static constexpr int kMaxZoom = 400;
  int zoom() const { return zoom_; }
  void setZoom(int percent);
  // The surface's size at a zoom: the active area in zoomed cells, and the frame.
  QSize sizeAtZoom(int percent) const;
  // The size of one cell on the screen at the current zoom.
  CellMetrics zoomedCell() const { return cell_; }
  // A pixel of the surface in the unzoomed pixels the editor works in; the cell stays the same.
  QPoint toBasePixel(QPoint surfacePixel) const;
  QPoint fromBasePixel(QPoint basePixel) const;

  // Grid lines between the cells; off shows the characters alone (the frame stays).
  bool gridLinesShown() const { return gridLines_; }
  void setGridLinesShown(bool shown);
  // Shows cells as `look` says (the Unicode lines view) where the screen shows the drawing's own
  // cell; an empty look shows every cell's byte. Repaints every cell whose look changed, so a
  // change that gives a cell's neighbours another line repaints them too.
  void setLook(CellLook look);
  const CellLook& look() const { return look_; }
  // Brings the image up to date with what the screen model changed, and schedules the paint.
  void sync();
  // Rebuilds the whole image (after a change of size or metrics).
  void rebuild();

  const QImage& image() const { return image_; }
  // Paints the part of the image that lies in `region` (what paintEvent does), and the overlay
  // over each of its rectangles.
  void paintRegion(QPainter& p, const QRegion& region) const;
  // What a view draws over the cells without changing them (the circuit's marks and nets): it
  // is called with the painter clipped to one rectangle of the painted region, in surface
  // pixels. Whoever changes what it draws calls update() for the pixels concerned.
  using Overlay = std::function<void(QPainter&, const QRect&)>;
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  // The region the last sync changed.
  const QRegion& lastChanged() const { return lastChanged_; }

 signals:
  void pressed(Qt::MouseButton button, int x, int y);
  void moved(int x, int y);
  void released(Qt::MouseButton button, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const quint32* glyphPixels(std::uint8_t ch, Ink ink);
  // The same for a character of the look, drawn with its arms.
  const quint32* lookGlyphPixels(char32_t shown, unsigned arms, Ink ink);
  const quint32* packedGlyph(std::vector<quint32>& packed, std::uint8_t ch, char32_t shown,
                             unsigned arms, Ink ink);
  // The look's character of a cell that shows `ch`, 0 for its own.
  char32_t lookAt(int column, int row, std::uint8_t ch) const;
  // Repaints the cells whose key changed, row by row, and schedules their paint.
  void repaintChanged(int rows, int columns, const std::vector<Screen::CellRun>& runs);
  void forgetGlyphs();
  void paintCells(int left, int top, int right, int bottom);
  // Paints the cells of a rectangle (clipped to the active area) with their grid lines, the
  // frame and the marks; false when nothing of it is active.
  bool paintCells(QPainter& p, int left, int top, int right, int bottom);
  QRect pixelRect(int left, int top, int right, int bottom) const;
  // What the image shows in a cell: its character and ink and the marks over it. Equal keys
  // paint equal pixels, so a cell the screen model marked without changing is not painted again.
  std::uint64_t shownKey(int column, int row) const;

  Document& document_;
  QFont baseFont_;
  QFont font_;  // baseFont_ at the zoomed size
  CellMetrics base_;
  CellMetrics cell_;
  int zoom_ = 100;
  bool gridLines_ = true;
  QImage image_;
  std::array<std::vector<quint32>, 256 * kInkCount> glyphs_;
  std::map<std::uint32_t, std::vector<quint32>> lookGlyphs_;  // by character, arms and ink
  CellLook look_;
  // The byte each cell held when the look was made: a cell changed since shows its own byte
  // until the look follows.
  std::vector<std::uint8_t> lookBytes_;
  std::vector<Screen::CellRun> runs_;
  std::vector<std::uint64_t> shown_;  // shownKey of every cell as the image has it, row by row
  std::vector<CellRect> rects_;
  QRegion lastChanged_;
  Overlay overlay_;
};

}  // namespace ombrex
