#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/canvas.h"
#include "base/keys.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// The edit area shows the four orientation blocks of a symbol stacked: 9 columns by 24 rows.
inline constexpr int kEditColumns = kBlockColumns;
inline constexpr int kEditRows = 4 * kBlockRows;
// Four numbers (x, y, mx, my) for each of the four orientations: `L1x` .. `L4my`.
inline constexpr int kPickPointLabels = 16;

enum class PickMode { None, Normal, Mirrored };

// The cell editor's keys are the drawing editor's keys; the old name stays for its callers.
using CellKey = Key;

// What one pick-point label shows. The sign flag set means the number is held negative; such a
// label is red, the others green.
struct PickPointLabel {
  int number = 0;
  bool signFlag = false;
};

struct LibrarySave {
  bool ok = false;
  std::string message;  // "... saved..." on success, the error otherwise
};

// The symbol editor (`TSeditform`) without its widgets: the editor list, the edit cursor and
// cell editing, pick mode and the pick-point labels, new symbols and the library file it
// writes. It edits the loaded symbol table in place, so every change reaches the drawing tools
// at once. The list entry at position i (from 0) is symbol i + 1 of the table.
class SymbolEditorModel {
 public:
  explicit SymbolEditorModel(SymbolTable& table) : table_(table) {}

  // `FormShow`: the list becomes a copy of the main window's symbol list, its first entry is
  // selected, cell editing ends.
  void show(std::vector<std::string> mainListNames);
  // After the library was reloaded: the list follows the main list again; the selection stays
  // where it was when the list still has that entry.
  void relist(std::vector<std::string> mainListNames);
  const std::vector<std::string>& names() const { return names_; }
  // -1 while the list is empty.
  int selectedIndex() const { return selected_; }
  // `ListBox1Click`: ends cell editing and pick mode.
  void selectSymbol(int index);
  // The selected symbol, or nullptr while the list is empty.
  const Symbol* selectedSymbol() const;

  // The cell of the selected symbol at edit-area (column, row); 0 when there is none.
  std::uint8_t cell(int column, int row) const;

  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  bool cellEditing() const { return cellEditing_; }
  // A change of the name field, or a click into it: keys go to the controls again.
  void endCellEditing() { cellEditing_ = false; }

  PickMode pickMode() const { return pickMode_; }
  // `SBClick`, `SBMClick`.
  void setPickMode(PickMode mode) { pickMode_ = mode; }

  // `PBMouseDown` at pixel (x, y). Presses on the extra pixel column and row at the right and
  // bottom edge (and anywhere else outside the 9 x 24 cells) address no cell: they change
  // nothing and return false. In pick mode the press sets that orientation's pick point.
  bool press(int x, int y, CellMetrics metrics);
  // `FormKeyPress`, only while cell editing: stores the character and advances the cursor.
  // Control characters (CR and LF among them) are never stored. Returns whether the key was
  // consumed.
  bool keyPress(std::uint8_t ch);
  // `FormKeyDown`, only while cell editing: arrows move without wrapping, Delete empties and
  // advances, Backspace steps back and empties, Return goes to column 0 of the next row, Escape
  // ends cell editing. Every key is consumed while cell editing is set.
  bool keyDown(Key key);

  // Show pick points: every label takes its number from the selected symbol's record.
  void showPickPoints();
  const std::array<PickPointLabel, kPickPointLabels>& labels() const { return labels_; }
  // "x= 3", "y= -2": the text of label `label` (0..15, four per orientation).
  std::string labelText(int label) const;
  // `PPLabel`: toggles the sign of that number of the selected symbol, then shows pick points.
  void toggleSign(int label);

  // `NewSymbolBClick`: appends a symbol with the given name. The library holds at most 60
  // symbols; at 60 nothing changes and the refusal message is returned.
  std::optional<std::string> newSymbol(const std::string& name);

  // The library file of the list, as "Symbole speichern" writes it. Eraser symbols get their
  // four standard blank rectangles in the table first.
  std::string libraryBytes();
  // `SymbolsaveClick`: writes "component" + language number + ".ini" in the folder.
  LibrarySave save(const std::filesystem::path& folder, int languageNumber);

 private:
  Symbol* selected();
  // The pick-point record of the selected symbol; one of zeros is made for a symbol added here.
  Symbol* selectedWithRecord();
  void advance();
  void stepBack();
  void setCell(std::uint8_t ch);

  SymbolTable& table_;
  std::vector<std::string> names_;
  int selected_ = -1;
  int column_ = 0;
  int row_ = 0;
  bool cellEditing_ = false;
  PickMode pickMode_ = PickMode::None;
  std::array<PickPointLabel, kPickPointLabels> labels_{};
};

}  // namespace ombrex
