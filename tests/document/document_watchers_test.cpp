// What the document tells its watchers: one note per change, saying which parts changed, the
// revision after it and the cells it touched, so a view can update only what it must.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/symbol_blocks.h"
#include "document/document.h"
#include "lines/magline_table.h"

namespace ombrex {
namespace {

using Part = DocumentChange::Part;

SymbolTable resistor() {
  Symbol symbol;
  symbol.name = "Resistor";
  for (SymbolBlock& block : symbol.blocks) block = testing_support::blockOf({"....|", "...---"});
  SymbolTable table;
  table.append(symbol);
  return table;
}

struct Told {
  std::vector<DocumentChange> changes;
  // The notes that concern the drawing, leaving out the screen's and the status panels'.
  std::vector<DocumentChange> drawing() const {
    std::vector<DocumentChange> kept;
    for (const DocumentChange& change : changes) {
      if (change.parts & ~(Part::Screen | Part::Status)) kept.push_back(change);
    }
    return kept;
  }
};

class DocumentWatchers : public ::testing::Test {
 protected:
  DocumentWatchers() {
    document.setSymbols(resistor());
    document.watch([this](const DocumentChange& change) { told.changes.push_back(change); });
  }
  Document document;
  Told told;
};

TEST_F(DocumentWatchers, EachListChangeIsToldOnceWithItsRevisionAndCells) {
  struct Case {
    const char* name;
    std::function<void(Document&)> change;
    CellRect cells;
  };
  const CellRect whole{0, 0, 71, 35};
  const Case cases[] = {
      {"a symbol", [](Document& d) { d.append({"comp:1,1,10,4,n,Resistor"}); }, {10, 4, 18, 9}},
      {"a line and a text as one action",
       [](Document& d) {
         d.append({"line:0,30,20,5,20", "text:ab,40,2"});
       },
       {5, 2, 41, 20}},
      {"a row shift", [](Document& d) { d.append({"IROW:3"}); }, whole},
      {"the list replaced", [](Document& d) { d.replace({"text:x,1,1"}); }, whole},
      {"undo", [](Document& d) { d.undo(); }, whole},
      {"redo", [](Document& d) { d.redo(); }, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    told.changes.clear();
    const std::uint64_t before = document.revision();
    c.change(document);
    const std::vector<DocumentChange> drawing = told.drawing();
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0].parts, Part::List | Part::Cells);
    EXPECT_EQ(drawing[0].revision, before + 1);
    EXPECT_EQ(document.revision(), before + 1);
    EXPECT_EQ(drawing[0].cells, c.cells);
  }
}

TEST_F(DocumentWatchers, CellsWrittenAheadOfTheListAndTheSettingsAreToldWithoutARevision) {
  document.replace({"text:abcdef,2,2"});
  const std::uint64_t revision = document.revision();
  told.changes.clear();
  document.typeCell(5, 6, 'Q');
  document.liftCells({2, 2, 4, 2});
  EXPECT_EQ(document.grid().at(5, 6), 'Q');
  EXPECT_EQ(document.grid().at(2, 2), 0) << "lifted";
  document.setActiveSize(100, 40);
  document.replay();
  const std::vector<DocumentChange> drawing = told.drawing();
  ASSERT_EQ(drawing.size(), 4u);
  EXPECT_EQ(drawing[0].parts, Part::Cells);
  EXPECT_EQ(drawing[0].cells, (CellRect{5, 6, 5, 6}));
  EXPECT_EQ(drawing[1].cells, (CellRect{2, 2, 4, 2}));
  EXPECT_EQ(drawing[2].parts, Part::Size);
  EXPECT_EQ(drawing[3].parts, Part::Cells);
  EXPECT_EQ(drawing[3].cells, (CellRect{0, 0, 99, 39}));
  for (const DocumentChange& change : drawing) EXPECT_EQ(change.revision, revision);
}

TEST_F(DocumentWatchers, ATableChangeIsToldWhetherLoadedOrEditedInPlace) {
  document.replace({"comp:1,1,10,4,n,Resistor"});
  told.changes.clear();
  document.setMagLines(parseMagLineTable("xxxxxxxxx0+\r\n").table);
  ASSERT_EQ(told.drawing().size(), 1u);
  EXPECT_EQ(told.drawing()[0].parts, Part::Tables);

  // The symbol editor's way: the table changes in place, and the document finds it out at the
  // next change, before it keeps a grid drawn with the old table.
  document.replay();
  told.changes.clear();
  document.symbolsToEdit().symbol(1).blocks[0].set(0, 0, 'Z');
  document.append({"char:43,1,1"});
  const std::vector<DocumentChange> drawing = told.drawing();
  ASSERT_EQ(drawing.size(), 2u);
  EXPECT_EQ(drawing[0].parts, Part::Tables);
  EXPECT_EQ(drawing[1].parts, Part::List | Part::Cells);
}

TEST_F(DocumentWatchers, ScreenAndStatusChangesReachTheWatchersToo) {
  document.status.setPanelText(StatusPanel::Hint, "something");
  document.screen.draw(3, 3, 'x');
  ASSERT_EQ(told.changes.size(), 2u);
  EXPECT_EQ(told.changes[0].parts, Part::Status);
  EXPECT_EQ(told.changes[1].parts, Part::Screen);
  // A moved document keeps telling the same watchers, from its new place.
  Document moved = std::move(document);
  told.changes.clear();
  moved.status.setPanelText(StatusPanel::Hint, "else");
  moved.append({"char:43,1,1"});
  EXPECT_EQ(told.changes.front().parts, Part::Status);
  EXPECT_EQ(told.drawing().size(), 1u);
}

}  // namespace
}  // namespace ombrex
