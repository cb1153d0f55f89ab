/*
 * Builds the status bar's hint for the current tool and its state, lists the widest texts each
 * status panel may show, and says which panels matter for a tool. HintOf is a visitor over the
 * editor's tool state: Editor::hint visits state_ with it, and showHint writes the result, in the
 * document's language, into the Hint panel. widestStatusTexts sizes the Hint panel from
 * hint::kAll, so kAll has to list every hint a HintOf overload can return.
 */
#include "editor/status_texts.h"

#include <array>
#include <string_view>
#include <variant>

#include "base/messages.h"
#include "editor/editor.h"
#include "editor/tools/typing.h"
#include "lines/magline.h"
#include "symbols/current_symbol.h"

namespace ombrex {
namespace {

namespace hint {
// Short enough that the hint keeps its room beside the MagLine's panels in a window of 900
// pixels.
constexpr Bilingual kSymbol{"Klick setzt das Symbol; R dreht es",
                            "Click places the symbol; R turns it"};
// Shown by the symbol and text tools when HintOf's picked flag is set.
constexpr Bilingual kPicked{"Klick setzt das Teil wieder ab", "Click where the item goes"};
// One hint pair serves all three line tools, which HintOf handles through a single template
// overload.
constexpr Bilingual kLineStart{"Startpunkt anklicken oder Linie ziehen",
                               "Click the start point or drag the line"};
constexpr Bilingual kLineEnd{"Endpunkt anklicken; Esc bricht ab",
                             "Click the end point; Escape cancels"};
constexpr Bilingual kRectangleStart{"Ecke anklicken oder Rechteck ziehen",
                                    "Click a corner or drag the rectangle"};
// Also shown while the selection tool drags its frame, since that waits for a second corner too.
constexpr Bilingual kRectangleEnd{"Zweite Ecke anklicken; Esc bricht ab",
                                  "Click the other corner; Escape cancels"};
constexpr Bilingual kRegionStart{"Ecke des Bereichs anklicken oder ziehen",
                                 "Click a corner of the region or drag"};
constexpr Bilingual kMoveTarget{"Klick setzt den Block ab; Esc: zurück",
                                "Click where it goes; Escape puts it back"};
constexpr Bilingual kCopyTarget{"Klick setzt die Kopie ab; Esc bricht ab",
                                "Click where the copy goes; Escape cancels"};
constexpr Bilingual kPaste{"Klick setzt den Block ab; Esc beendet",
                           "Click where the block goes; Escape ends"};
constexpr Bilingual kCharacter{"Klick setzt das Zeichen", "Click where the character goes"};
constexpr Bilingual kText{"Klick setzt den Text", "Click where the text goes"};
// Takes precedence over every other text-tool hint, including the picked one.
constexpr Bilingual kTextTooLong{"Der Text reicht hier über den Rand",
                                 "The text runs past the edge here"};
constexpr Bilingual kEditorMode{"Tippen schreibt; Klick setzt den Cursor",
                                "Type to write; a click moves the cursor"};
constexpr Bilingual kMoveDelete{"Teil, Linie oder Text zum Aufnehmen anklicken",
                                "Click a part, line or text to pick it up"};
constexpr Bilingual kInsertRow{"Klick fügt hier eine Zeile ein", "Click a row to insert one there"};
constexpr Bilingual kDeleteRow{"Klick löscht diese Zeile", "Click a row to delete it"};
constexpr Bilingual kInsertColumn{"Klick fügt hier eine Spalte ein",
                                  "Click a column to insert one there"};
constexpr Bilingual kDeleteColumn{"Klick löscht diese Spalte", "Click a column to delete it"};
// Returned only for NoTool and left out of kAll, since an empty text cannot widen the panel.
constexpr Bilingual kNone{"", ""};

// The element type and count are deduced from the list. A hint that a HintOf overload returns but
// that is missing here can be wider than the room widestStatusTexts reserves, and the window would
// then cut it.
constexpr std::array kAll{kSymbol,       kPicked,      kLineStart,    kLineEnd,     kRectangleStart,
                          kRectangleEnd, kRegionStart, kMoveTarget,   kCopyTarget,  kPaste,
                          kCharacter,    kText,        kTextTooLong,  kEditorMode,  kMoveDelete,
                          kInsertRow,    kDeleteRow,   kInsertColumn, kDeleteColumn};
}  // namespace hint

// What the tool waits for, by its state; the text tool also by where its text would go.
struct HintOf {
  // Only the text tool's overload reads it, for the grid, the tool's text and the last preview
  // cell.
  const Editor& editor;
  // Computed by Editor::hint by comparing the pick revision with the document's revision; only the
  // symbol and text overloads read it.
  bool picked;

  Bilingual operator()(const NoTool&) const { return hint::kNone; }
  Bilingual operator()(const SymbolTool&) const { return picked ? hint::kPicked : hint::kSymbol; }
  // One overload covers every LineTool kind, because each of them waits first for a start point
  // and then for an end point.
  template <Tool Kind>
  Bilingual operator()(const LineTool<Kind>& tool) const {
    return tool.holdsFirstPoint() ? hint::kLineEnd : hint::kLineStart;
  }
  Bilingual operator()(const RectangleTool& tool) const {
    return tool.holdsFirstPoint() ? hint::kRectangleEnd : hint::kRectangleStart;
  }
  Bilingual operator()(const SelectionTool& tool) const {
    // The phase order is WaitingForCorner, then Dragging, then Fixed. The variant has exactly
    // these three alternatives, so the std::get below cannot throw.
    if (std::holds_alternative<SelectionTool::WaitingForCorner>(tool.phase))
      return hint::kRegionStart;
    if (std::holds_alternative<SelectionTool::Dragging>(tool.phase)) return hint::kRectangleEnd;
    const auto& fixed = std::get<SelectionTool::Fixed>(tool.phase);
    // Any action other than Move gets the copy hint.
    return fixed.action == SelectionAction::Move ? hint::kMoveTarget : hint::kCopyTarget;
  }
  Bilingual operator()(const PasteTool&) const { return hint::kPaste; }
  Bilingual operator()(const CharacterTool&) const { return hint::kCharacter; }
  Bilingual operator()(const TextTool&) const {
    // The fit is tested at the cell of the last preview, which is where the text would go. This
    // check comes before the picked check, so a picked text that would run past the edge still
    // shows the warning.
    if (!textFits(editor.document().grid(), editor.toolText(), editor.previewCell()))
      return hint::kTextTooLong;
    return picked ? hint::kPicked : hint::kText;
  }
  Bilingual operator()(const EditorModeTool&) const { return hint::kEditorMode; }
  Bilingual operator()(const MoveDeleteTool&) const { return hint::kMoveDelete; }
  Bilingual operator()(const InsertRowTool&) const { return hint::kInsertRow; }
  Bilingual operator()(const DeleteRowTool&) const { return hint::kDeleteRow; }
  Bilingual operator()(const InsertColumnTool&) const { return hint::kInsertColumn; }
  Bilingual operator()(const DeleteColumnTool&) const { return hint::kDeleteColumn; }
};

}  // namespace

Bilingual Editor::hint() const {
  // True only while the recorded pick revision matches the document's current revision.
  const bool picked = pickRevision_ == document_.revision();
  // std::visit calls the HintOf overload that matches the active alternative, so every tool type
  // in state_ needs an overload here.
  return std::visit(HintOf{*this, picked}, state_);
}

void Editor::showHint() {
  // The hint is computed in both languages, and inLanguage keeps the one that languageNumber
  // selects.
  const Bilingual text = hint();
  document_.status.setPanelText(StatusPanel::Hint,
                                inLanguage(document_.languageNumber, text.german, text.english));
}

std::vector<std::string> widestStatusTexts(StatusPanel panel, int languageNumber) {
  // Converts the chosen text to a std::string, so every case can return an owning vector.
  const auto say = [languageNumber](std::string_view german, std::string_view english) {
    return std::string(inLanguage(languageNumber, german, english));
  };
  switch (panel) {
    case StatusPanel::Column:
      // The widest text is the largest column index, kGridColumns - 1, because no smaller index
      // has more digits.
      return {"x:" + std::to_string(kGridColumns - 1)};
    case StatusPanel::Row:
      return {"y:" + std::to_string(kGridRows - 1)};
    case StatusPanel::Orientation:
      // The label plus "270" is the width this panel is sized for.
      return {say("Ausrichtung:", "Orientation:") + "270"};
    case StatusPanel::Mirror:
      return {say("Symbol vertikal gespiegelt", "Mirrored")};
    case StatusPanel::MagLineStart:
    case StatusPanel::MagLineEnd:
      // The MagLine code knows its own reports, and the panel is passed on so that it can tell the
      // start panel from the end panel.
      return widestMagLineTexts(panel, languageNumber);
    case StatusPanel::Hint: {
      std::vector<std::string> texts;
      // Every hint is returned, not only the longest, and the caller measures them all, so no text
      // is chosen by its character count here.
      for (const Bilingual& text : hint::kAll) texts.push_back(say(text.german, text.english));
      return texts;
    }
    default:
      // Any other panel has no texts to reserve room for.
      return {};
  }
}

bool panelConcernsTool(StatusPanel panel, Tool tool) {
  switch (panel) {
    case StatusPanel::Orientation:
    case StatusPanel::Mirror:
      // Orientation and mirroring describe the current symbol, so they are shown only for the
      // symbol tool.
      return tool == Tool::Symbol;
    case StatusPanel::MagLineStart:
    case StatusPanel::MagLineEnd:
      return tool == Tool::MagLine;
    case StatusPanel::Spare:
      // Shown for no tool.
      return false;
    default:
      // Column, Row and Hint are shown for every tool, None included.
      return true;
  }
}

}  // namespace ombrex
