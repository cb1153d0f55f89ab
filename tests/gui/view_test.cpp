// The window's status bar, tooltips and ways of moving around the drawing, with real Qt events
// on the offscreen platform and the shipped language file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/scripted_host.h"
#include "../support/test_window.h"
#include "app/drawing_surface.h"
#include "base/file_io.h"
#include "base/language_file.h"
#include "editor/status_texts.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;
using testing_support::ScriptedHost;
using testing_support::TestWindow;

class ViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The language file comes with each window (open); both languages' libraries are the box.
    folder_ = testing_support::windowTestFolder("ombrex-view-");
    fs::copy_file(folder_ / "component1.ini", folder_ / "component2.ini");
    QSettings(QSettings::IniFormat, QSettings::UserScope, "ombrex", "ombrex").clear();
  }
  void TearDown() override {
    form_.reset();
    fs::remove_all(folder_);
  }

  // A window on the shipped language file in the language the number names.
  TestWindow& open(int language) {
    form_.reset();
    writeFileAtomically(
        folder_ / "menu.ini",
        withLanguageNumber(readFile(fs::path(OMBREX_DATA) / "menu.ini").bytes, language));
    form_ = std::make_unique<TestWindow>(folder_);
    form_->setScriptedHost(&host_);
    // The largest window the start gives on a screen of 1024 x 600.
    form_->resize(921, 540);
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }
  QPoint cellPoint(int column, int row) const {
    const CellMetrics m = form_->document().metrics;
    const int zoom = form_->surface()->zoom();
    return {(column * m.width + m.width / 2) * zoom / 100,
            (row * m.height + m.height / 2) * zoom / 100};
  }
  void moveTo(int column, int row) { QTest::mouseMove(form_->surface(), cellPoint(column, row)); }
  void click(int column, int row) {
    moveTo(column, row);
    QTest::mouseClick(form_->surface(), Qt::LeftButton, {}, cellPoint(column, row));
  }
  void press(const char* name) {
    QTest::mouseClick(form_->findChild<QAbstractButton*>(name), Qt::LeftButton);
  }
  QLabel* panel(int i) const { return form_->findChild<QLabel*>(QString("panel%1").arg(i)); }
  void settle() { QApplication::processEvents(); }

  fs::path folder_;
  ScriptedHost host_;
  std::unique_ptr<TestWindow> form_;
};

// Every panel shown holds its whole text in both languages, with the longest texts the symbol
// and the MagLine give, and the status bar fits the window it opens in; the panels of another
// tool give their room to the hint.
TEST_F(ViewTest, EveryPanelHoldsItsTextAndShowsOnlyWhatConcernsTheTool) {
  for (const int language : {1, 2}) {
    SCOPED_TRACE(language);
    TestWindow& form = open(language);
    auto expectWhole = [&](const char* when) {
      settle();
      for (int i = 0; i < StatusPanels::kCount; ++i) {
        QLabel* p = panel(i);
        if (p->isHidden()) continue;
        EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance(p->text()))
            << when << ": panel " << i << " \"" << p->text().toStdString() << "\"";
      }
      EXPECT_LE(form.statusBar()->minimumSizeHint().width(), form.width()) << when;
    };
    moveTo(71, 35);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&form, Qt::Key_R);
    QTest::keyClick(&form, Qt::Key_S);
    settle();
    EXPECT_TRUE(panel(2)->text().endsWith("270"));
    EXPECT_FALSE(panel(3)->text().isEmpty());
    EXPECT_TRUE(panel(5)->isHidden());
    expectWhole("symbol turned to 270 and mirrored");

    press("SpeedButton8");
    click(3, 3);
    moveTo(40, 20);
    settle();
    EXPECT_TRUE(panel(2)->isHidden());
    EXPECT_FALSE(panel(5)->isHidden());
    EXPECT_FALSE(panel(6)->text().isEmpty());
    EXPECT_EQ(panel(static_cast<int>(StatusPanel::Hint))->text(),
              language == 1 ? "Endpunkt anklicken; Esc bricht ab"
                            : "Click the end point; Escape cancels");
    expectWhole("MagLine from its first point");

    press("SpeedButton7");
    click(3, 3);
    expectWhole("rectangle from its first corner");
  }
}

// Every button of the tools, characters, erasers and cursors says what it does, in the language
// of the file; the MagLine's says more than a joke.
TEST_F(ViewTest, EveryToolButtonHasATooltip) {
  for (const int language : {1, 2}) {
    TestWindow& form = open(language);
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
      // The filter's clear button is the line edit's own.
      if (qobject_cast<QLineEdit*>(button->parentWidget())) continue;
      // Qt's own: the menu bar's overflow arrow, the findings' dock buttons.
      if (button->objectName().startsWith("qt_")) continue;
      EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
    const QString magLine = form.findChild<QAbstractButton*>("SpeedButton8")->toolTip();
    EXPECT_FALSE(magLine.contains(";-)")) << magLine.toStdString();
    EXPECT_EQ(form.findChild<QAbstractButton*>("selectB")->toolTip(),
              language == 1 ? "Bereich auswählen: verschieben, kopieren, löschen oder als Text "
                              "kopieren"
                            : "Select a region: move, copy, delete or copy it as text");
    EXPECT_EQ(form.findChild<QAbstractButton*>("CharButton1")->toolTip(),
              language == 1 ? "Zeichen setzen: '+'" : "Write the character '+'");
  }
}

// The middle button drags the view and draws nothing; Shift+wheel scrolls sideways.
TEST_F(ViewTest, MiddleDragPansAndShiftWheelScrollsSideways) {
  TestWindow& form = open(2);
  form.setZoom(300);
  settle();
  QScrollBar* h = form.findChild<QScrollArea*>("SB")->horizontalScrollBar();
  QScrollBar* v = form.findChild<QScrollArea*>("SB")->verticalScrollBar();
  h->setValue(0);
  v->setValue(0);
  DrawingSurface* surface = form.surface();
  const QPoint from(300, 200);
  QTest::mousePress(surface, Qt::MiddleButton, {}, from);
  QTest::mouseMove(surface, from - QPoint(50, 40));
  QTest::mouseRelease(surface, Qt::MiddleButton, {}, from - QPoint(50, 40));
  EXPECT_EQ(h->value(), 50);
  EXPECT_EQ(v->value(), 40);
  EXPECT_TRUE(form.document().commands().empty());

  QWheelEvent wheel(QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                    Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(surface, &wheel);
  EXPECT_GT(h->value(), 50);
  EXPECT_EQ(v->value(), 40);
  EXPECT_EQ(surface->zoom(), 300);
}

// View > Fit to window: the largest zoom at which the whole active area shows, at each size.
TEST_F(ViewTest, FitToWindowPicksTheLargestZoomThatShowsTheWholeArea) {
  TestWindow& form = open(2);
  QAction* fit = form.findChild<QAction*>("zoomFit");
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->text(), "&Fit to window");
  auto* box = form.findChild<QScrollArea*>("SB");
  for (const char* size : {"size1", "size2"}) {
    SCOPED_TRACE(size);
    form.findChild<QAction*>(size)->trigger();
    fit->trigger();
    settle();
    const QSize room = box->maximumViewportSize();
    const DrawingSurface* surface = form.surface();
    EXPECT_LE(surface->width(), room.width());
    EXPECT_LE(surface->height(), room.height());
    const QSize larger = surface->sizeAtZoom(surface->zoom() + 1);
    EXPECT_TRUE(larger.width() > room.width() || larger.height() > room.height());
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
  }
  // 200 x 70 does not fit even at the smallest zoom, which it gets.
  form.findChild<QAction*>("size4")->trigger();
  fit->trigger();
  EXPECT_EQ(form.surface()->zoom(), DrawingSurface::kMinZoom);
}

// View > Unicode lines shows wires in lines, the view only. After a change the look follows
// once the change is painted; meanwhile a cell the change wrote shows its own character, not the
// line the old look gave it.
TEST_F(ViewTest, UnicodeLinesFollowAChangeAndNeverShowAnOldLine) {
  TestWindow& form = open(2);
  form.document().append({"line:0,2,2,10,2"});
  form.findChild<QAction*>("unicodeLines")->trigger();
  settle();
  EXPECT_EQ(form.surface()->look().at(5, 2, '-'), U'\u2500');
  form.document().append({"text:ab,5,2"});
  const CellMetrics m = form.surface()->zoomedCell();
  const QRect cell(5 * m.width, 2 * m.height, m.width, m.height);
  const QImage meanwhile = form.surface()->image().copy(cell);
  settle();
  EXPECT_EQ(form.surface()->image().copy(cell), meanwhile);
  EXPECT_EQ(form.surface()->look().at(5, 2, 'a'), U'a');
  EXPECT_EQ(form.surface()->look().at(4, 2, '-'), U'\u2500');
  EXPECT_EQ(form.document().grid().at(4, 2), '-');
}

// At first start the window opens at the largest of four zooms at which it shows the whole
// area within 90 % of the screen; 100 % when none does.
TEST(StartZoom, TheLargestOfTheFourThatFits) {
  // A window 300 x 200 pixels around a drawing of 600 x 400 at 100 %.
  const auto windowAt = [](int percent) { return QSize(300 + 6 * percent, 200 + 4 * percent); };
  const struct {
    QSize screen;
    int zoom;
  } cases[] = {{{1024, 600}, 100},
               {{1280, 800}, 125},
               {{1440, 900}, 150},
               {{1920, 1080}, 150},
               {{1920, 1200}, 200}};
  for (const auto& c : cases) {
    EXPECT_EQ(MainWindow::largestStartZoom(c.screen * 0.9, windowAt), c.zoom)
        << c.screen.width() << " x " << c.screen.height();
  }
}

}  // namespace
}  // namespace ombrex
