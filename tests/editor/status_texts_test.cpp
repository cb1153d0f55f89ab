/*
 * Checks the hint panel of the status bar against the tool's state. A fixture reads the panel as a
 * string. A table of steps, each an action plus the hint expected after it, runs in order on one
 * editor, so each step starts where the one before it left off. Each hint shown must also be among
 * the texts that size the panel. A second test checks the warning hint and red preview for text
 * that would cross the right edge.
 */
#include "editor/status_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace ombrex {
namespace {

class StatusTextsTest : public testing_support::EditorTest {
 public:
  // Copies the panel text into a std::string so EXPECT_EQ prints both sides and std::find can
  // compare it with the sized texts.
  std::string hint() const { return std::string(doc.status.panelText(StatusPanel::Hint)); }
};

struct HintStep {
  const char* what;
  std::function<void(StatusTextsTest&)> act;
  std::string hint;  // what the panel says afterwards
};

// The hint follows the tool and what it holds through presses, drags, Escape and the selection
// dialog, in the language the number names; every text the panel shows is among the texts the
// window sizes it by.
TEST_F(StatusTextsTest, TheHintSaysWhatTheToolWaitsFor) {
  using T = StatusTextsTest;
  const std::string lineStart = "Click the start point or drag the line";
  const std::string lineEnd = "Click the end point; Escape cancels";
  // Order matters: a right press or Escape only drops a point that the row above set, and the
  // framed-block rows need the corner pressed just before them.
  const HintStep steps[] = {
      {"the symbol tool at start", [](T&) {}, "Click places the symbol; R turns it"},
      {"MagLine tool", [](T& t) { t.editor.selectMagLineTool(); }, lineStart},
      {"its first point", [](T& t) { t.press(2, 3); }, lineEnd},
      {"a right press drops it", [](T& t) { t.press(2, 3, MouseButton::Right); }, lineStart},
      {"a drag holds it until the release",
       [](T& t) {
         t.editor.selectStraightLineTool('o');
         t.press(2, 3);
         // There is no release, so the end-point hint must still show. The next row releases at
         // pixels 6*7+3 and 3*13+6, that is 45 and 45, inside cell (6, 3) with cells 7 by 13
         // pixels.
         t.moveTo(6, 3);
       },
       lineEnd},
      {"the release ends the line",
       [](T& t) { t.editor.mouseUp(MouseButton::Left, 6 * 7 + 3, 3 * 13 + 6); }, lineStart},
      {"rectangle", [](T& t) { t.editor.selectRectangleTool(); },
       "Click a corner or drag the rectangle"},
      {"its first corner", [](T& t) { t.press(2, 3); }, "Click the other corner; Escape cancels"},
      {"Escape drops it", [](T& t) { t.editor.keyDown(Key::Escape); },
       "Click a corner or drag the rectangle"},
      {"selection", [](T& t) { t.editor.selectSelectionTool(); },
       "Click a corner of the region or drag"},
      {"its first corner", [](T& t) { t.press(18, 8); }, "Click the other corner; Escape cancels"},
      {"moving the framed block",
       [](T& t) {
         t.host.selectionAction = SelectionAction::Move;
         t.press(30, 17);
       },
       "Click where it goes; Escape puts it back"},
      {"Escape puts it back", [](T& t) { t.editor.cancel(); },
       "Click a corner of the region or drag"},
      {"copying a framed block",
       [](T& t) {
         // The cancel above left the tool waiting for a first corner, so two presses frame the
         // block again, this time for a copy.
         t.host.selectionAction = SelectionAction::Copy;
         t.press(18, 8);
         t.press(30, 17);
       },
       "Click where the copy goes; Escape cancels"},
      {"paste", [](T& t) { t.editor.startPasteMode({"ab"}); },
       "Click where the block goes; Escape ends"},
      {"character", [](T& t) { t.editor.selectCharacterTool('+'); },
       "Click where the character goes"},
      {"text", [](T& t) { t.editor.selectTextTool("R1"); }, "Click where the text goes"},
      {"editor mode", [](T& t) { t.editor.selectEditorMode(); },
       "Type to write; a click moves the cursor"},
      {"Escape ends it", [](T& t) { t.editor.keyDown(Key::Escape); },
       "Click places the symbol; R turns it"},
      {"move/delete", [](T& t) { t.editor.selectMoveDeleteTool(); },
       "Click a part, line or text to pick it up"},
      {"a picked symbol", [](T& t) { t.press(20, 10); }, "Click where the item goes"},
      {"placed again", [](T& t) { t.press(22, 10); }, "Click places the symbol; R turns it"},
      {"insert row", [](T& t) { t.editor.selectInsertRowTool(); },
       "Click a row to insert one there"},
      {"delete row", [](T& t) { t.editor.selectDeleteRowTool(); }, "Click a row to delete it"},
      {"insert column", [](T& t) { t.editor.selectInsertColumnTool(); },
       "Click a column to insert one there"},
      {"delete column", [](T& t) { t.editor.selectDeleteColumnTool(); },
       "Click a column to delete it"},
  };
  // Language 2 is the one the table's English strings belong to.
  doc.languageNumber = 2;
  // The resistor stamped at (20, 10) is what the move/delete row picks up with its press there.
  draw({"comp:1,1,20,10,n,Resistor"});
  // Leaves the symbol tool active, which the first row expects without acting.
  editor.chooseSymbolFromList(0);
  const std::vector<std::string> sized = widestStatusTexts(StatusPanel::Hint, 2);
  for (const HintStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*this);
    EXPECT_EQ(hint(), step.hint);
    EXPECT_NE(std::find(sized.begin(), sized.end(), hint()), sized.end());
  }

  // Switching the number mid-session makes the next hint come out in the other language.
  doc.languageNumber = 1;
  editor.selectMagLineTool();
  press(2, 3);
  EXPECT_EQ(hint(), "Endpunkt anklicken; Esc bricht ab");
}

// A text that would run past the right edge is previewed in red and the hint says why a press
// there writes nothing; one column further left it fits again.
TEST_F(StatusTextsTest, ATextThatDoesNotFitIsPreviewedInRedAndSaysSo) {
  doc.languageNumber = 2;
  // 66 + 6 = 72 is not less than the 72 columns, so the text does not fit at column 66; at 65, 65
  // + 6 = 71 fits.
  editor.selectTextTool("R1 10k");  // six characters; the active area is 72 columns wide
  moveTo(66, 4);
  EXPECT_EQ(hint(), "The text runs past the edge here");
  // The refused text is still previewed, with red ink instead of the preview ink.
  EXPECT_EQ(doc.screen.cell(66, 4), (ScreenCell{'R', Ink::Red}));
  press(66, 4);
  EXPECT_TRUE(doc.commands().empty());

  moveTo(65, 4);
  EXPECT_EQ(hint(), "Click where the text goes");
  EXPECT_EQ(doc.screen.cell(65, 4), (ScreenCell{'R', Ink::Preview}));
  press(65, 4);
  EXPECT_EQ(doc.commands().size(), 1u);
}

}  // namespace
}  // namespace ombrex
