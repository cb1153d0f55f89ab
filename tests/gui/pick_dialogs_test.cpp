// The overlap chooser and the selection dialog as widgets: shown modally, answered by clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/pick_dialogs.h"

namespace ombrex {
namespace {

// Runs `act` once the modal dialog is on the screen.
void whenShown(QDialog& dialog, std::function<void()> act) {
  // A zero-delay single shot fires once the event loop runs, which is inside the modal call the
  // test makes next; using the dialog as context drops the callback if the dialog is destroyed
  // first.
  QTimer::singleShot(0, &dialog, [&dialog, act] {
    // If the window never appears, rejecting lets the blocking modal call return instead of
    // leaving the test waiting.
    if (!QTest::qWaitForWindowExposed(&dialog)) dialog.reject();
    act();
  });
}

TEST(PickDialogs, ChooserShowsEntriesWithNonePreselectedAndReturnsTheClickedOne) {
  PickChooser chooser;
  std::vector<std::string> seen;
  whenShown(chooser, [&] {
    // The list is read from inside the callback because its entries exist only while choose is
    // running.
    QListWidget* list = chooser.list();
    for (int i = 0; i < list->count(); ++i) seen.push_back(list->item(i)->text().toStdString());
    // No entry may be selected before the click, so the answer must come from the click itself.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // Mouse events go to the viewport, at the centre of the second row's rectangle.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  });
  // choose blocks until the click; the expected answer 1 is the zero-based index of the second
  // entry.
  const auto chosen = chooser.choose({"Item:3: Widerstand (res)", "text:7: R1"});
  EXPECT_EQ(seen, (std::vector<std::string>{"Item:3: Widerstand (res)", "text:7: R1"}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, 1u);

  // The same chooser is reused, and rejecting it yields an empty result rather than an index.
  whenShown(chooser, [&] { chooser.reject(); });
  EXPECT_FALSE(chooser.choose({"Item:0: A", "Item:1: B"}).has_value());
}

TEST(PickDialogs, SelectionDialogAnswersWithTheClickedButton) {
  struct Case {
    const char* button;
    SelectionAction action;
  };
  // Each case pairs a child's object name with the action ask must return after that button is
  // clicked.
  for (const Case c :
       {Case{"Button1", SelectionAction::Move}, Case{"Button2", SelectionAction::Copy},
        Case{"Button3", SelectionAction::Delete}, Case{"BitBtn1", SelectionAction::Cancel}}) {
    Tselectform dialog;
    whenShown(dialog, [&] {
      // findChild matches by objectName, so these names must equal the names of the dialog's
      // buttons.
      auto* button = dialog.findChild<QPushButton*>(c.button);
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.ask(), c.action) << c.button;
  }
  Tselectform closed;
  whenShown(closed, [&] { closed.reject(); });
  // Closing by reject, with no button clicked, counts as Cancel.
  EXPECT_EQ(closed.ask(), SelectionAction::Cancel);
}

}  // namespace
}  // namespace ombrex
