// The Circuit menu on the shipped data: the check's rings and list, and the net under the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <set>
#include <utility>

#include "../support/circuit_lines.h"
#include "../support/scripted_host.h"
#include "../support/temp_folder.h"
#include "../support/test_window.h"
#include "app/circuit_tools.h"
#include "app/drawing_surface.h"
#include "base/file_io.h"

namespace ombrex {
namespace {

using testing_support::ScriptedHost;
using testing_support::TestWindow;

class CircuitToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "ombrex", "ombrex").clear();
    form_ = std::make_unique<TestWindow>(DataFolders(std::filesystem::path(OMBREX_DATA)));
    form_->setScriptedHost(&host_);
    form_->resize(900, 600);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->finishStartup();
  }
  void TearDown() override {
    // The drawings are throwaway: no question when the window goes.
    form_->editor().markSaved();
    form_.reset();
  }

  void draw(const std::vector<std::string>& lines) {
    CommandList list;
    for (const std::string& line : lines) list.push_back(line);
    form_->document().replace(std::move(list));
  }
  CircuitTools& tools() { return *form_->circuitTools(); }
  void trigger(const char* name) {
    auto* action = form_->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  QPoint cellPoint(int column, int row) const {
    const CellMetrics m = form_->surface()->zoomedCell();
    return {column * m.width + m.width / 2, row * m.height + m.height / 2};
  }
  // Whether the surface as painted shows a pixel of `colour` (red, magenta) in the cell or
  // within `margin` pixels of it.
  bool paintedNear(Cell at, bool (*colour)(QRgb), int margin = 0) {
    const QImage painted = form_->surface()->grab().toImage();
    const CellMetrics m = form_->surface()->zoomedCell();
    for (int x = at.column * m.width - margin; x < (at.column + 1) * m.width + margin; ++x) {
      for (int y = at.row * m.height - margin; y < (at.row + 1) * m.height + margin; ++y) {
        if (painted.valid(x, y) && colour(painted.pixel(x, y))) return true;
      }
    }
    return false;
  }
  static bool red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }
  static bool magenta(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) > 150; }

  std::set<std::pair<int, int>> highlighted() {
    std::set<std::pair<int, int>> cells;
    for (const CellRect& run : tools().overlay().net()) {
      for (int r = run.top; r <= run.bottom; ++r) {
        for (int c = run.left; c <= run.right; ++c) cells.insert({c, r});
      }
    }
    return cells;
  }

  ScriptedHost host_;
  std::unique_ptr<TestWindow> form_;
};

TEST_F(CircuitToolsTest, CheckRingsEachFindingUntilAnEditOrEscape) {
  // A wire that touches nothing: a finding at each end.
  draw({"line:0,4,5,12,5"});
  trigger("circuitCheck");
  const std::vector<CellRect> ends = {{4, 5, 4, 5}, {12, 5, 12, 5}};
  EXPECT_EQ(tools().overlay().marks(), ends);
  EXPECT_EQ(tools().findingsList()->count(), 2);
  EXPECT_TRUE(tools().findingsList()->item(0)->text().startsWith("4,5: "));
  EXPECT_TRUE(tools().findingsDock()->isVisible());
  // Drawn over the cells, which stay as they were.
  EXPECT_TRUE(paintedNear({4, 5}, red, 6));
  EXPECT_EQ(form_->document().screen.cell(4, 5).ink, Ink::Normal);
  EXPECT_FALSE(paintedNear({8, 12}, red, 6));

  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_TRUE(tools().overlay().marks().empty());
  EXPECT_EQ(tools().findingsList()->count(), 0);
  EXPECT_FALSE(paintedNear({4, 5}, red, 6));

  trigger("circuitCheck");
  EXPECT_EQ(tools().overlay().marks(), ends);
  form_->document().append({"char:65,30,20"});
  EXPECT_TRUE(tools().overlay().marks().empty());
  EXPECT_FALSE(paintedNear({12, 5}, red, 6));

  // A part without a reference is ringed whole: its finding's cell, the block's corner, is
  // blank.
  draw({"comp:1,1,20,10,n,Resistor (res)"});
  trigger("circuitCheck");
  const Circuit& circuit = tools().circuit();
  ASSERT_EQ(circuit.parts.size(), 1u);
  const auto& marks = tools().overlay().marks();
  ASSERT_EQ(marks.size(), circuit.findings.size());
  bool ringed = false;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (circuit.findings[i].kind != FindingKind::NoReference) continue;
    EXPECT_EQ(marks[i], circuit.parts[0].box);
    ringed = true;
  }
  EXPECT_TRUE(ringed);

  // A clean drawing says so in the list and rings nothing.
  draw({});
  trigger("circuitCheck");
  EXPECT_TRUE(tools().overlay().marks().empty());
  ASSERT_EQ(tools().findingsList()->count(), 1);
  EXPECT_FALSE(tools().findingsList()->item(0)->flags() & Qt::ItemIsSelectable);
}

TEST_F(CircuitToolsTest, ChoosingAFindingScrollsTheDrawingToIt) {
  form_->editor().setActiveSize(SizeChoice::Size4);
  form_->surface()->applyActiveSize();
  draw({"line:0,180,64,190,64"});
  trigger("circuitCheck");
  auto* scrollBox = form_->findChild<QScrollArea*>("SB");
  ASSERT_EQ(scrollBox->horizontalScrollBar()->value(), 0);
  QListWidget* list = tools().findingsList();
  ASSERT_EQ(list->count(), 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(tools().overlay().chosenMark(), 1);
  // The finding's cell now lies inside the scroll box's view.
  const QPoint at = form_->surface()->mapTo(scrollBox->viewport(), cellPoint(190, 64));
  EXPECT_TRUE(scrollBox->viewport()->rect().contains(at)) << at.x() << "," << at.y();
  EXPECT_TRUE(paintedNear({190, 64}, red, 6));
}

// A horizontal wire crossed by a vertical one, a wire of its own below, and a resistor
// (pins 1 at the top, 2 at the bottom of its block) whose lower pin meets a wire.
TEST_F(CircuitToolsTest, TheNetUnderThePointerIsHighlightedWholeAndAlone) {
  draw({"line:0,2,5,10,5", "line:0,6,2,6,8", "line:0,2,10,4,10", "comp:1,1,20,2,n,Widerstand (res)",
        "line:0,24,8,24,12"});
  trigger("circuitNet");
  EXPECT_TRUE(tools().netShown());
  const Circuit& circuit = tools().circuit();
  ASSERT_GE(circuit.netAt({24, 7}), 0);
  ASSERT_EQ(circuit.netAt({24, 7}), circuit.netAt({24, 8}));

  std::set<std::pair<int, int>> horizontal, vertical;
  for (int c = 2; c <= 10; ++c) horizontal.insert({c, 5});
  for (int r = 2; r <= 8; ++r) vertical.insert({6, r});  // the crossing belongs to both
  const struct {
    Cell pointer;
    std::set<std::pair<int, int>> net;
  } cases[] = {
      {{3, 5}, horizontal},
      {{6, 5}, horizontal},  // the crossing's own cell shows the wire along the row
      {{6, 3}, vertical},
      {{3, 10}, {{2, 10}, {3, 10}, {4, 10}}},
      {{8, 8}, {}},  // nothing there
  };
  for (const auto& c : cases) {
    QTest::mouseMove(form_->surface(), cellPoint(c.pointer.column, c.pointer.row));
    EXPECT_EQ(highlighted(), c.net) << c.pointer.column << "," << c.pointer.row;
  }
  // From the wire to the pin it meets and not beyond: the resistor's body and its other pin
  // are not on the net.
  QTest::mouseMove(form_->surface(), cellPoint(24, 11));
  const auto net = highlighted();
  EXPECT_TRUE(net.count({24, 8}) && net.count({24, 12}) && net.count({24, 7}));
  EXPECT_FALSE(net.count({24, 2}) || net.count({24, 4}));
  EXPECT_TRUE(paintedNear({24, 10}, magenta));
  EXPECT_FALSE(paintedNear({3, 10}, magenta));

  trigger("circuitNet");
  EXPECT_TRUE(highlighted().empty());
  EXPECT_FALSE(paintedNear({24, 10}, magenta));
}

// The netlist goes where the file dialog says, after the usual question for a file that is
// there; what it made up is said.
TEST_F(CircuitToolsTest, ExportNetlistWritesTheChosenFileAndSaysWhatItMadeUp) {
  const testing_support::TempFolder folder("circuit-netlist-");
  const std::filesystem::path file = folder.path() / "divider.cir";
  draw(testing_support::CircuitLines()
           .part(0, 0, 23, "in", "", "V1 10")
           .part(16, 0, 1, "in", "out", "R1 1k")
           .part(32, 0, 1, "out", "", "")
           .lines);
  form_->saveName = QString::fromStdString(file.string());
  trigger("circuitNetlist");
  EXPECT_EQ(form_->suggestedName.section('/', -1), "unnamed.cir");
  EXPECT_TRUE(host_.questions.empty());
  EXPECT_EQ(readFile(file).bytes, "* unnamed.obx\nR1 in out 1k\nR2 out 0\nV1 in 0 10\n.end\n");
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("32,0: part without a reference, written as R2"),
            std::string::npos)
      << host_.messages[0];

  // A file that is there is replaced only after a yes.
  ASSERT_FALSE(writeFileAtomically(file, "kept").has_value());
  trigger("circuitNetlist");
  EXPECT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(readFile(file).bytes, "kept");
  host_.answers.push_back(Answer::Yes);
  trigger("circuitNetlist");
  EXPECT_NE(readFile(file).bytes.find("R1 in out 1k"), std::string::npos);
}

// File > Export LTspice schematic (.asc) writes the drawing as export-asc does, and says which
// parts it could only write as comments.
TEST_F(CircuitToolsTest, ExportSchematicWritesTheChosenFileAndSaysWhatItLeftOut) {
  const testing_support::TempFolder folder("circuit-asc-");
  const std::filesystem::path file = folder.path() / "divider.asc";
  draw(testing_support::CircuitLines()
           .part(0, 0, 23, "in", "", "V1 10")
           .part(16, 0, 1, "in", "", "R1 1k")
           .part(32, 0, 55, "in", "", "E1 2")
           .lines);
  form_->saveName = QString::fromStdString(file.string());
  trigger("exportAsc");
  EXPECT_EQ(form_->suggestedName.section('/', -1), "unnamed.asc");
  const std::string text = readFile(file).bytes;
  EXPECT_EQ(text.rfind("Version 4\r\nSHEET 1 ", 0), 0u) << text;
  EXPECT_NE(text.find("SYMATTR InstName R1\r\nSYMATTR Value 1k\r\n"), std::string::npos) << text;
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_NE(host_.messages[0].find("38,2: E1 has no LTspice symbol and is written as a comment"),
            std::string::npos)
      << host_.messages[0];
}

}  // namespace
}  // namespace ombrex
