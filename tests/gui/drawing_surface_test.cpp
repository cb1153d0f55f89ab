// The drawing surface's image, kept up to date cell by cell, against the image drawn afresh.
#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <string>

#include "app/drawing_surface.h"
#include "document/document.h"

namespace ombrex {
namespace {

// Where two images of one size differ first, as "x,y", or "" when they are equal.
std::string firstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

struct SurfaceCase {
  int zoom;
  bool gridLines;
};

class SurfaceUpdateTest : public testing::TestWithParam<SurfaceCase> {};

// Random changes of the screen model (cells drawn again as they were, cells changed, cells
// marked without a change, guide lines and the cursor box set, moved and taken away), synced in
// random batches: after every sync the image is the one a full rebuild paints, though the sync
// paints only the cells whose look changed.
TEST_P(SurfaceUpdateTest, IncrementalSyncsPaintWhatARebuildPaints) {
  Document document;
  document.setActiveSize(40, 20);
  DrawingSurface surface(document);
  surface.setZoom(GetParam().zoom);
  surface.setGridLinesShown(GetParam().gridLines);
  surface.applyActiveSize();
  Screen& screen = document.screen;
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::uint8_t characters[] = {' ', 'A', '-', '|', '+', 0xB0};
  for (int round = 0; round < 60; ++round) {
    for (int step = pick(12); step >= 0; --step) {
      switch (pick(6)) {
        case 0:
        case 1:
          screen.setInk(static_cast<Ink>(pick(kInkCount)));
          screen.draw(pick(42), pick(22), characters[pick(6)]);
          break;
        case 2: {
          // A preview's way: take a run away and draw it again as it was. A repaint across the
          // guide lines forgets them but leaves them on the cells it does not repaint; taking
          // them away first keeps the image a picture of the model.
          const int row = pick(20), left = pick(30);
          if (screen.guides()) screen.setGuides(std::nullopt);
          screen.repaintRange(document.grid(), left, row, left + pick(10), row);
          break;
        }
        case 3:
          screen.touchRange(pick(40), pick(20), pick(40), pick(20));
          break;
        case 4:
          if (pick(3) == 0) {
            screen.setGuides(std::nullopt);
          } else {
            screen.setGuides(GuideLines{pick(2) ? GuideLines::Axis::Row : GuideLines::Axis::Column,
                                        pick(19), pick(2) ? Ink::Green : Ink::Red});
          }
          break;
        case 5:
          screen.setCursorBox(pick(3) == 0
                                  ? std::nullopt
                                  : std::optional<CursorBox>(CursorBox{pick(40), pick(20)}));
          break;
      }
    }
    surface.sync();
    const QImage synced = surface.image().copy();
    surface.rebuild();
    ASSERT_EQ(firstDifference(synced, surface.image()), "") << "after round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(ZoomAndGridLines, SurfaceUpdateTest,
                         testing::Values(SurfaceCase{100, true}, SurfaceCase{150, true},
                                         SurfaceCase{100, false}),
                         [](const testing::TestParamInfo<SurfaceCase>& info) {
                           return "Zoom" + std::to_string(info.param.zoom) +
                                  (info.param.gridLines ? "WithGridLines" : "WithoutGridLines");
                         });

}  // namespace
}  // namespace ombrex
