#include "document/drawing_extent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ombrex {
namespace {

TEST(DrawingExtent, TheSmallestSizeThatHoldsEveryCommand) {
  struct Case {
    CommandList commands;
    int columns, rows;                // the extent
    std::optional<std::size_t> size;  // index in kActiveSizes
  };
  const Case cases[] = {
      {{}, 0, 0, 0},
      {{"text:abc,10,5"}, 13, 6, 0},
      // A symbol counts with its whole 9 x 6 block: at (85,40) it needs 100 x 49.
      {{"comp:1,1,85,40,n,Resistor"}, 94, 46, 2},
      {{"comp:1,1,63,30,n,Resistor"}, 72, 36, 0},
      {{"comp:1,1,63,31,n,Resistor"}, 72, 37, 1},
      // A text's last character; a line's and a rectangle's far end, whichever end it is.
      {{"text:far,97,48"}, 100, 49, 2},
      {{"line:0,150,60,1,1"}, 151, 61, 3},
      {{"rect:0,1,1,5,50", "char:43,2,2"}, 6, 51, 3},
      {{"MagL:1,1,1,199,69"}, 200, 70, 3},
      // Shifts name no cell; lines that do not parse count for nothing.
      {{"IROW:68", "DCOL:199", "nonsense"}, 0, 0, 0},
      {{"DirL:0,0,0,200,10"}, 201, 11, std::nullopt},
      {{"text:x,5,70"}, 6, 71, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.empty() ? std::string("empty") : std::string(c.commands[0]));
    const DrawingExtent extent = drawingExtent(c.commands);
    EXPECT_EQ(extent.columns, c.columns);
    EXPECT_EQ(extent.rows, c.rows);
    EXPECT_EQ(smallestSizeHolding(extent), c.size);
  }
}

}  // namespace
}  // namespace ombrex
