#include "app/drawing_surface.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/box_drawing.h"
#include "base/windows1252.h"
#include "qtutil/qt_text.h"

namespace ombrex {
namespace {

const QColor kBackground(255, 255, 255);
// Light enough that the characters, not the cells, catch the eye.
const QColor kGridLine(222, 222, 222);

QColor inkColour(Ink ink) {
  switch (ink) {
    case Ink::Normal:
      return Qt::black;
    case Ink::Red:
      return QColor(255, 0, 0);
    case Ink::Green:
      return QColor(0, 128, 0);
    case Ink::Blue:
      return QColor(0, 0, 255);
    case Ink::Silver:
      return QColor(192, 192, 192);
    // A bright orange, far from black and from the marks' red, green and blue.
    case Ink::Preview:
      return QColor(230, 120, 0);
  }
  return Qt::black;
}

int scaled(int value, int percent) {
  return std::max(1, static_cast<int>(std::lround(value * percent / 100.0)));
}

// The font the glyphs are drawn in: the cell font at the zoomed size, without antialiasing, so
// a stroke is solid black pixels instead of a thin grey blur.
QFont glyphFont(const QFont& base, int percent) {
  QFont font = base;
  font.setPixelSize(scaled(base.pixelSize(), percent));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// A line character as lines from the cell's middle to the sides it reaches (`arms`: up 1,
// right 2, down 4, left 8), so lines meet across cells whatever the font has: rounded corners
// as a curve, a heavy cross thicker, a junction dot as a disc on its lines.
void drawCellLines(QPainter& p, int x, int y, CellMetrics cell, char32_t shown, unsigned arms,
                   const QColor& ink) {
  const int stroke = std::max(1, cell.width / 7);
  const bool heavy = shown == box_drawing::kHeavyCross;
  const QPointF middle(x + cell.width / 2 + 0.5, y + cell.height / 2 + 0.5);
  const QPointF ends[4] = {{middle.x(), double(y)},
                           {double(x + cell.width), middle.y()},
                           {middle.x(), double(y + cell.height)},
                           {double(x), middle.y()}};
  p.save();
  QPen pen(ink, heavy ? 2 * stroke + 1 : stroke, Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (box_drawing::roundedCorner(arms) == shown) {
    int from = -1, to = -1;
    for (int side = 0; side < 4; ++side) {
      if ((arms & (1u << side)) == 0) continue;
      (from < 0 ? from : to) = side;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path(ends[from]);
    path.quadTo(middle, ends[to]);
    p.drawPath(path);
  } else {
    for (int side = 0; side < 4; ++side) {
      if (arms & (1u << side)) p.drawLine(middle, ends[side]);
    }
  }
  if (shown == box_drawing::kJunctionDot) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const double r = std::max(1.5, std::min(cell.width, cell.height) / 3.0);
    p.drawEllipse(middle, r, r);
  }
  p.restore();
}

// One cell's character with the cell's top-left corner at (x, y): the one way the program draws
// a glyph, for the surface and for its pictures. A line character of a look is drawn as lines.
void drawCellGlyph(QPainter& p, const QFont& font, int x, int y, CellMetrics cell, std::uint8_t ch,
                   const QColor& ink, char32_t shown = 0, unsigned arms = 0) {
  if (ch == 0 || ch == ' ') return;
  if (shown != 0 && arms != 0) {
    drawCellLines(p, x, y, cell, shown, arms, ink);
    return;
  }
  p.setFont(font);
  p.setPen(ink);
  // Centred in the cell: at a zoom the font's advance and the scaled cell differ by a pixel.
  const QFontMetrics fm(font);
  const char32_t code = shown != 0 ? shown : windows1252ToUnicode(ch);
  const QString text = QString::fromUcs4(&code, 1);
  p.drawText(x + std::max(0, (cell.width - fm.horizontalAdvance(text)) / 2),
             y + std::max(0, (cell.height - fm.height()) / 2) + fm.ascent(), text);
}

// The left and top grid lines of a cell.
void drawCellGridLines(QPainter& p, int x, int y, CellMetrics m) {
  p.setPen(kGridLine);
  p.drawLine(x, y, x, y + m.height - 1);
  p.drawLine(x, y, x + m.width - 1, y);
}

}  // namespace

QImage drawingImage(const Grid& grid, const ExportOptions& options, CellMetrics metrics,
                    const CellLook& look) {
  const bool lines = options.charset == CharacterSet::UnicodeLines && !look.empty();
  const int zoom = std::clamp(options.zoomPercent, kMinZoomPercent, kMaxZoomPercent);
  const QFont font = glyphFont(cellFont(), zoom);
  const CellMetrics cell{scaled(metrics.width, zoom), scaled(metrics.height, zoom)};
  const CellArea area = exportArea(grid, options.crop);
  const int edge = options.gridLines ? 1 : 0;
  // A picture needs a pixel; an empty cropped drawing gives one blank one.
  QImage image(std::max(1, area.columns * cell.width + edge),
               std::max(1, area.rows * cell.height + edge), QImage::Format_ARGB32_Premultiplied);
  image.fill(options.background == ExportBackground::White ? kBackground : QColor(Qt::transparent));
  QPainter p(&image);
  for (int c = 0; c < area.columns; ++c) {
    for (int r = 0; r < area.rows; ++r) {
      const int x = c * cell.width, y = r * cell.height;
      const int column = area.left + c, row = area.top + r;
      const std::uint8_t ch = grid.at(column, row);
      const std::size_t k = static_cast<std::size_t>(row * kGridColumns + column);
      const char32_t shown = lines ? look.characters[k] : 0;
      const unsigned arms = lines ? look.arms[k] : 0;
      const bool line = shown != 0 && arms != 0;  // drawn over the grid lines, as on screen
      if (options.gridLines && line) drawCellGridLines(p, x, y, cell);
      drawCellGlyph(p, font, x, y, cell, ch, inkColour(Ink::Normal), shown, arms);
      if (options.gridLines && !line) drawCellGridLines(p, x, y, cell);
    }
  }
  if (options.gridLines) {
    p.setPen(kGridLine);
    const int width = area.columns * cell.width, height = area.rows * cell.height;
    p.drawLine(width, 0, width, height);
    p.drawLine(0, height, width, height);
  }
  return image;
}

DrawingSurface::DrawingSurface(Document& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      baseFont_(cellFont()),
      font_(glyphFont(baseFont_, 100)) {
  setObjectName("PaintBox1");
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  base_ = measureCellMetrics();
  cell_ = base_;
}

CellMetrics cellMetricsOf(const QFont& font) {
  const QFontMetrics fm(font);
  return {std::max(1, fm.horizontalAdvance(QStringLiteral("H"))), std::max(1, fm.height())};
}

CellMetrics DrawingSurface::measureCellMetrics() const {
  return cellMetricsOf(baseFont_);
}

void DrawingSurface::setZoom(int percent) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;
  zoom_ = percent;
  // The cell scales as a whole, so columns and rows line up at every zoom; the glyphs come from
  // the font at the zoomed size, not from scaled bitmaps.
  cell_ = {scaled(base_.width, percent), scaled(base_.height, percent)};
  font_ = glyphFont(baseFont_, percent);
  forgetGlyphs();
  // Before the first show there is nothing to size; the show does it.
  if (!image_.isNull()) applyActiveSize();
}

void DrawingSurface::setGridLinesShown(bool shown) {
  if (shown == gridLines_) return;
  gridLines_ = shown;
  forgetGlyphs();
  if (!image_.isNull()) rebuild();
}

void DrawingSurface::forgetGlyphs() {
  for (auto& glyph : glyphs_) glyph.clear();
  lookGlyphs_.clear();
}

QPoint DrawingSurface::toBasePixel(QPoint p) const {
  // The cell is kept exactly; the offset inside it is scaled.
  auto map = [](int v, int zoomed, int base) {
    const int cell = v >= 0 ? v / zoomed : -((-v + zoomed - 1) / zoomed);
    return cell * base + (v - cell * zoomed) * base / zoomed;
  };
  return {map(p.x(), cell_.width, base_.width), map(p.y(), cell_.height, base_.height)};
}

QPoint DrawingSurface::fromBasePixel(QPoint p) const {
  return {p.x() * cell_.width / base_.width, p.y() * cell_.height / base_.height};
}

const quint32* DrawingSurface::glyphPixels(std::uint8_t ch, Ink ink) {
  return packedGlyph(glyphs_[ch * kInkCount + static_cast<int>(ink)], ch, 0, 0, ink);
}

const quint32* DrawingSurface::lookGlyphPixels(char32_t shown, unsigned arms, Ink ink) {
  const std::uint32_t key = static_cast<std::uint32_t>(shown) | (arms & 15u) << 21 |
                            static_cast<std::uint32_t>(ink) << 25;
  return packedGlyph(lookGlyphs_[key], 'x', shown, arms, ink);
}

const quint32* DrawingSurface::packedGlyph(std::vector<quint32>& packed, std::uint8_t ch,
                                           char32_t shown, unsigned arms, Ink ink) {
  if (!packed.empty()) return packed.data();
  // An opaque cell as the canvas draws one character, with its left and top grid lines,
  // rendered once and kept as packed pixels, row after row, for the copies of paintCells.
  const int w = cell_.width, h = cell_.height;
  QImage cell(w, h, QImage::Format_RGB32);
  cell.fill(kBackground);
  QPainter p(&cell);
  // A line of the look runs on across the grid lines, so they go under it; a character's glyph
  // stays under them as ever.
  const bool line = shown != 0 && arms != 0;
  if (gridLines_ && line) drawCellGridLines(p, 0, 0, cell_);
  drawCellGlyph(p, font_, 0, 0, cell_, ch, inkColour(ink), shown, arms);
  if (gridLines_ && !line) drawCellGridLines(p, 0, 0, cell_);
  p.end();
  packed.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    std::memcpy(packed.data() + static_cast<std::size_t>(y) * w, cell.constScanLine(y),
                static_cast<std::size_t>(w) * 4);
  }
  return packed.data();
}

QRect DrawingSurface::pixelRect(int left, int top, int right, int bottom) const {
  return QRect(left * cell_.width, top * cell_.height, (right - left + 1) * cell_.width + 2,
               (bottom - top + 1) * cell_.height + 2);
}

char32_t DrawingSurface::lookAt(int column, int row, std::uint8_t ch) const {
  const auto k = static_cast<std::size_t>(row * kGridColumns + column);
  // A preview's cell, or one changed since the look was made.
  if (look_.empty() || ch != document_.grid().at(column, row) || ch != lookBytes_[k]) return 0;
  return look_.characters[k];
}

std::uint64_t DrawingSurface::shownKey(int column, int row) const {
  const ScreenCell cell = document_.screen.cell(column, row);
  std::uint64_t key = cell.ch | static_cast<unsigned>(cell.ink) << 8;
  if (const char32_t shown = lookAt(column, row, cell.ch)) {
    key |= static_cast<std::uint64_t>(shown) << 16 |
           static_cast<std::uint64_t>(look_.arms[row * kGridColumns + column]) << 40;
  }
  if (const auto& box = document_.screen.cursorBox();
      box && box->column == column && box->row == row) {
    key |= 1u << 11;
  }
  // Guide lines lie on the top or left edge of the two rows or columns they bound.
  if (const auto& guides = document_.screen.guides()) {
    const int k = guides->axis == GuideLines::Axis::Row ? row : column;
    if (k == guides->index || k == guides->index + 1)
      key |= (static_cast<unsigned>(guides->ink) + 1) << 12;
  }
  return key;
}

QSize DrawingSurface::sizeAtZoom(int percent) const {
  const Grid& grid = document_.grid();
  return {grid.columns() * scaled(base_.width, percent) + 2,
          grid.rows() * scaled(base_.height, percent) + 2};
}

void DrawingSurface::applyActiveSize() {
  setFixedSize(sizeAtZoom(zoom_));
  rebuild();
}

void DrawingSurface::rebuild() {
  // The image covers the active area only: at 400 % the whole grid would take 75 MB.
  const QSize full(document_.grid().columns() * cell_.width + 2,
                   document_.grid().rows() * cell_.height + 2);
  if (image_.size() != full) image_ = QImage(full, QImage::Format_RGB32);
  image_.fill(palette().color(QPalette::Window));
  paintCells(0, 0, document_.grid().columns() - 1, document_.grid().rows() - 1);
  document_.screen.takeDirty();
  shown_.assign(static_cast<std::size_t>(kGridColumns) * kGridRows, 0);
  for (int r = 0; r < document_.grid().rows(); ++r) {
    for (int c = 0; c < document_.grid().columns(); ++c)
      shown_[r * kGridColumns + c] = shownKey(c, r);
  }
  update();
}

void DrawingSurface::paintCells(int left, int top, int right, int bottom) {
  QPainter p(&image_);
  paintCells(p, left, top, right, bottom);
}

bool DrawingSurface::paintCells(QPainter& p, int left, int top, int right, int bottom) {
  const Grid& grid = document_.grid();
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, grid.columns() - 1);
  bottom = std::min(bottom, grid.rows() - 1);
  if (left > right || top > bottom) return false;
  p.setClipping(false);
  // Glyphs are copied straight into the image's pixels: a paint-engine call per cell costs
  // more than the copy itself.
  const int w = cell_.width, h = cell_.height;
  auto* const pixels = reinterpret_cast<quint32*>(image_.bits());
  const qsizetype stride = image_.bytesPerLine() / 4;
  for (int c = left; c <= right; ++c) {
    for (int r = top; r <= bottom; ++r) {
      const ScreenCell cell = document_.screen.cell(c, r);
      // Glyphs are w x h pixels with rows packed w apart (see glyphPixels()).
      const char32_t shown = lookAt(c, r, cell.ch);
      const quint32* source =
          shown ? lookGlyphPixels(shown, look_.arms[r * kGridColumns + c], cell.ink)
                : glyphPixels(cell.ch, cell.ink);
      quint32* target = pixels + static_cast<qsizetype>(r * h) * stride + c * w;
      for (int y = 0; y < h; ++y, target += stride, source += w) {
        for (int x = 0; x < w; ++x) target[x] = source[x];
      }
    }
  }
  // The last grid line on the right and at the bottom, and the black frame of the active area.
  const int width = grid.columns() * w, height = grid.rows() * h;
  p.setPen(gridLines_ ? kGridLine : kBackground);
  if (right == grid.columns() - 1) p.drawLine(width, top * h, width, (bottom + 1) * h);
  if (bottom == grid.rows() - 1) p.drawLine(left * w, height, (right + 1) * w, height);
  p.setPen(Qt::black);
  if (left == 0) p.drawLine(0, top * h, 0, (bottom + 1) * h + 1);
  if (top == 0) p.drawLine(left * w, 0, (right + 1) * w + 1, 0);
  if (right == grid.columns() - 1) p.drawLine(width + 1, top * h, width + 1, (bottom + 1) * h + 1);
  if (bottom == grid.rows() - 1) p.drawLine(left * w, height + 1, (right + 1) * w + 1, height + 1);

  // The blinking text cursor of editor mode: a blue box that hides the cell's character.
  if (const auto& box = document_.screen.cursorBox();
      box && box->column >= left && box->column <= right && box->row >= top && box->row <= bottom) {
    const QRect cell(box->column * w, box->row * h, w, h);
    p.fillRect(cell, kBackground);
    p.setPen(inkColour(Ink::Blue));
    // The outline stays inside the cell, as the platform's rectangle excludes its far edges.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
  }

  // The row or column guide lines of the shift tools, where they cross the painted cells.
  if (const auto& guides = document_.screen.guides()) {
    p.setPen(inkColour(guides->ink));
    p.setClipRect(QRect(left * w, top * h, (right - left + 1) * w + 1, (bottom - top + 1) * h + 1));
    for (const int k : {guides->index, guides->index + 1}) {
      if (guides->axis == GuideLines::Axis::Row) {
        p.drawLine(1, k * h, width, k * h);
      } else {
        p.drawLine(k * w, 1, k * w, height);
      }
    }
  }
  return true;
}

void DrawingSurface::sync() {
  // Before the window is first shown there is no image yet; the first rebuild paints it all.
  if (image_.isNull()) return;
  // The active size changed and the window has not sized the surface yet: its applyActiveSize
  // rebuilds the whole image, and painting into the old one would reach past it.
  if (image_.size() != QSize(document_.grid().columns() * cell_.width + 2,
                             document_.grid().rows() * cell_.height + 2)) {
    return;
  }
  // Run by run, so a row band and a column band repaint two stripes, not their bounding box.
  document_.screen.takeDirtyRuns(runs_);
  if (runs_.empty()) return;
  repaintChanged(document_.grid().rows(), document_.grid().columns(), runs_);
}

void DrawingSurface::setLook(CellLook look) {
  look_ = std::move(look);
  lookBytes_.assign(static_cast<std::size_t>(kGridColumns) * kGridRows, 0);
  if (!look_.empty()) {
    for (int r = 0; r < kGridRows; ++r) {
      for (int c = 0; c < kGridColumns; ++c)
        lookBytes_[static_cast<std::size_t>(r * kGridColumns + c)] = document_.grid().at(c, r);
    }
  }
  if (image_.isNull() || image_.size() != QSize(document_.grid().columns() * cell_.width + 2,
                                                document_.grid().rows() * cell_.height + 2)) {
    return;  // the next rebuild paints it
  }
  // Every row: a cell's line depends on its neighbours, which the screen did not mark.
  std::vector<Screen::CellRun> rows;
  for (int r = 0; r < document_.grid().rows(); ++r)
    rows.push_back({r, 0, document_.grid().columns() - 1});
  repaintChanged(document_.grid().rows(), document_.grid().columns(), rows);
}

void DrawingSurface::repaintChanged(int rows, int columns,
                                    const std::vector<Screen::CellRun>& runs) {
  // Runs of the same columns in consecutive rows join into one rectangle: a column band is one
  // tall stripe, painted and flushed at once.
  rects_.clear();
  auto add = [this](int row, int left, int right) {
    auto open = std::find_if(rects_.begin(), rects_.end(), [&](const CellRect& r) {
      return r.left == left && r.right == right && r.bottom == row - 1;
    });
    if (open != rects_.end()) {
      open->bottom = row;
    } else {
      rects_.push_back({left, row, right, row});
    }
  };
  // Only the cells whose look changed: a preview that moves takes itself away and draws itself
  // again, marking every cell it covers, though most of them show what they showed.
  for (const auto& run : runs) {
    if (run.row >= rows) continue;
    int left = -1;
    const int last = std::min(run.right, columns - 1);
    for (int c = run.left; c <= last + 1; ++c) {
      bool changed = false;
      if (c <= last) {
        std::uint64_t& shown = shown_[run.row * kGridColumns + c];
        const std::uint64_t key = shownKey(c, run.row);
        changed = key != shown;
        shown = key;
      }
      if (changed && left < 0) left = c;
      if (!changed && left >= 0) {
        add(run.row, left, c - 1);
        left = -1;
      }
    }
  }
  if (rects_.empty()) {
    lastChanged_ = QRegion();
    return;
  }
  QRegion changed;
  QPainter p(&image_);
  for (const CellRect& r : rects_) {
    if (paintCells(p, r.left, r.top, r.right, r.bottom))
      changed += pixelRect(r.left, r.top, r.right, r.bottom);
  }
  p.end();
  lastChanged_ = changed;
  // Only what the scroll box shows: Qt does not clip an update to the viewport, so a preview
  // reaching under a scroll bar or past the window would repaint the scroll bars and everything
  // else the region covers. Scrolling paints the rest from the image.
  const QRegion visible = changed & visibleRegion();
  if (!visible.isEmpty()) update(visible);
}

void DrawingSurface::paintRegion(QPainter& p, const QRegion& region) const {
  // The region, not its bounding rectangle: a preview's two thin stripes stay two stripes.
  // Each rectangle is drawn clipped to itself: under a clip of several rectangles the raster
  // engine blends the image line by line and hands tall stripes to its thread pool, while under
  // a rectangle it copies the lines straight.
  for (const QRect& r : region) {
    p.setClipRect(r);
    p.drawImage(r.topLeft(), image_, r);
    if (overlay_) overlay_(p, r);
  }
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  paintRegion(p, event->region());
}

void DrawingSurface::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = toBasePixel(event->position().toPoint());
  emit pressed(event->button(), pos.x(), pos.y());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = toBasePixel(event->position().toPoint());
  emit moved(pos.x(), pos.y());
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = toBasePixel(event->position().toPoint());
  emit released(event->button(), pos.x(), pos.y());
}

}  // namespace ombrex
