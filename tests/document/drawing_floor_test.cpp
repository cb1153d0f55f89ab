// The benchmarks' drawing floor (bench/floor/) must make exactly the replay's cells, or the
// replay's ratio to it says nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/command.h"
#include "document/document.h"
#include "floor/floor.h"
#include "floor/large_list.h"

namespace ombrex {
namespace {

using bench::MagLines;

void expectFloorEqualsReplay(Document document, const std::string& text) {
  document.replace(CommandList::fromText(text), Step::Reset);
  const ReplayResult result = document.replay();
  ASSERT_TRUE(result.messages.empty()) << result.messages.front();
  const drawfloor::Tables tables = bench::floorTables(document);
  drawfloor::Drawing drawing;
  drawing.columns = document.grid().columns();
  drawing.rows = document.grid().rows();
  drawfloor::draw(drawfloor::parse(text), text, tables, drawing);
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      const int floorCell = drawing.cells[static_cast<std::size_t>(c * kGridRows + r)];
      const int replayCell = document.grid().at(c, r);
      if (floorCell != replayCell) {
        FAIL() << "cell " << c << "," << r << ": floor " << floorCell << ", replay " << replayCell
               << " at " << drawing.columns << " x " << drawing.rows;
      }
    }
  }
}

Document sized(MagLines magLines, ActiveSize size) {
  Document document = bench::largeListDocument(magLines);
  document.setActiveSize(size.columns, size.rows);
  return document;
}

TEST(DrawingFloor, DrawsTheReplaysCellsForTheBenchmarkList) {
  const std::string text = drawfloor::readWhole(bench::largeListFile().c_str());
  for (const MagLines magLines : {MagLines::Shipped, MagLines::AnyCell}) {
    for (const ActiveSize size : {kActiveSizes[3], kActiveSizes[0]}) {
      expectFloorEqualsReplay(sized(magLines, size), text);
    }
  }
}

// Every kind, each near the edges of the active area and of the storage: mirrored and clipped
// symbols, texts cut at the edge, shifts beyond the active size, rectangles whose corners swap,
// each end mark, both MagLines from starts on wires and corners, direction lines steep, flat,
// leftwards, vertical and beyond the storage.
constexpr const char* kEveryKind =
    "comp:1,1,3,2,n,R\ncomp:2,3,10,2,s,R\ncomp:3,4,66,31,s,R\ncomp:1,2,195,66,n,R\n"
    "comp:2,1,20,2,x,R\ntext:R1 4k7,0,0\ntext:a,b,c,68,35\ntext:,5,5\nchar:65,71,35\n"
    "char:66,199,69\nline:0,2,10,30,10\nline:111,5,12,5,30\nline:43,40,3,40,3\n"
    "line:39,8,20,8,14\nline:39,12,20,30,20\nline:0,70,40,250,40\nrect:0,30,12,20,4\n"
    "rect:0,60,30,90,40\nrect:0,250,60,198,69\nMagL:1,2,10,20,25\nMagL:1,30,10,15,22\n"
    "MagL:1,5,30,5,12\nMagL:1,30,20,30,20\nMagL:0,2,10,25,30\nMagL:0,30,10,12,2\n"
    "MagL:0,5,12,20,12\nMagL:0,40,3,40,20\nMagL:0,198,60,250,80\nMagL:1,190,65,255,255\n"
    "DirL:0,3,3,30,9\nDirL:0,40,20,10,8\nDirL:0,50,2,52,30\nDirL:0,60,6,60,20\n"
    "DirL:0,180,60,255,90\nchar:46,45,5\nMagL:0,45,6,55,6\n"
    "line:0,64,2,64,6\nMagL:0,64,7,70,7\nchar:39,66,12\nMagL:0,66,11,70,11\nline:0,50,16,54,16\n"
    "MagL:0,55,16,55,12\nIROW:5\nDCOL:3\nICOL:150\nDROW:69\nIROW:69\nDCOL:199\n";

// A list in a small corner, so that lines start and end on each other's cells: sparse enough
// that the MagLines' rules for free neighbours still fire, dense enough for crossings.
std::string cornerList(unsigned seed, int lines) {
  std::mt19937 random(seed);
  auto number = [&](int below) { return static_cast<int>(random() % below); };
  std::string text;
  for (int i = 0; i < lines; ++i) {
    // A third of the lines run straight, as most wires do.
    const int x = number(40), y = number(20);
    const int x2 = number(3) == 0 ? x : number(42), y2 = number(3) == 0 ? y : number(22);
    switch (number(12)) {
      case 0:
        text += formatComp(1 + number(3), 1 + number(4), x, y, number(2), "R");
        break;
      case 1:
        text += formatText("ab", x, y);
        break;
      case 2:
        text += formatChar("-|.'o+ "[number(7)], x, y);
        break;
      case 3:
        text += formatTwoPoint(CommandKind::Rect, 0, x, y, x2, y2);
        break;
      case 4:
        text += formatTwoPoint(CommandKind::Line, "\0o+'"[number(4)], x, y, x2, y2);
        break;
      case 5:
        text += formatTwoPoint(CommandKind::DirLine, 0, x, y, x2, y2);
        break;
      case 6:
        text += formatShift(
            static_cast<CommandKind>(static_cast<int>(CommandKind::InsertRow) + number(4)),
            number(30));
        break;
      default:
        text += formatTwoPoint(CommandKind::MagLine, number(2), x, y, x2, y2);
        break;
    }
    text += "\r\n";
  }
  return text;
}

TEST(DrawingFloor, DrawsTheReplaysCellsForEveryKindAndCrowdedCorners) {
  for (const MagLines magLines : {MagLines::Shipped, MagLines::AnyCell}) {
    for (const ActiveSize size : kActiveSizes) {
      SCOPED_TRACE(testing::Message() << size.columns << " x " << size.rows);
      expectFloorEqualsReplay(sized(magLines, size), kEveryKind);
      for (unsigned seed = 1; seed <= 12; ++seed) {
        expectFloorEqualsReplay(sized(magLines, size), cornerList(seed, 40 << (seed % 5)));
      }
    }
  }
}

}  // namespace
}  // namespace ombrex
