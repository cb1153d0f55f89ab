#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/canvas.h"
#include "lines/magline_table.h"

namespace ombrex {

// What the dialog shows of the selected entry. With an empty table the matrix is blank, the
// start char field empty and no start direction chosen.
struct MagLineEntryView {
  std::array<std::uint8_t, 9> matrix{};
  std::string startCharText;  // the start char field: one byte, or empty
  int directionItem = -1;     // the radio item 0..2; -1 for none (a direction outside 0..2)
};

// The MagLine settings dialog (`TmaglineF`) without its widgets: the selected entry, the matrix
// cursor and the matrix typing flag, and the edits. It edits the live MagLine table, so the next
// MagLine drawn or replayed uses every change, saved or not. The model lives as long as the
// program: the cursor, the flag and the entry index keep their values between openings.
class MagLineEditorModel {
 public:
  explicit MagLineEditorModel(MagLineTable& table) : table_(table) {}

  // The up-down's range is 0 .. maximum(); the maximum is -1 for an empty table.
  int maximum() const;
  int index() const { return index_; }
  // The up-down's position (arrows or a typed number); kept within the entries in use.
  void setIndex(int index);
  // The selected entry, or nullptr when the table is empty.
  const MagLineEntry* entry() const;

  // Show the selected entry. Showing a start char or start direction other than the one shown
  // before acts as the user's change of that control would: it clears the matrix typing flag.
  MagLineEntryView showEntry();
  const MagLineEntryView& shown() const { return shown_; }

  bool typing() const { return typing_; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

  // `MLBoxMouseDown` at pixel (x, y): sets the typing flag and the cursor. A press outside the
  // nine cells addresses no cell: nothing changes and it returns false.
  bool pressMatrix(int x, int y, CellMetrics metrics);
  // `FormKeyPress`: while the typing flag is set and an entry is shown, a printable character
  // goes into the matrix at the cursor and the cursor advances (after the ninth cell comes the
  // first); Backspace steps the cursor back. Returns whether the key was consumed; other control
  // keys (Tab, Return, Escape) are left to the controls.
  bool keyPress(std::uint8_t ch);
  // `starteditChange`: the field's first byte becomes the start char (an empty field changes
  // nothing); the typing flag clears.
  void startCharEdited(std::string_view text);
  // `starteditClick`.
  void startCharClicked() { typing_ = false; }
  // `RGClick`: the radio item 0..2 becomes the start direction; the typing flag clears.
  void directionChosen(int item);
  // `Button3Click`: below 20 entries a new last entry of at signs, horizontal, is added and
  // selected. Then, in every case, the typing flag is set and the entry shown, which clears the
  // flag again when its start char or direction differs from the one shown before. Returns
  // whether an entry was added.
  bool createEntry();

  // `Button1Click`: writes "autoline.ini"; the message to show on failure.
  std::optional<std::string> save(const std::filesystem::path& folder) const;

 private:
  MagLineEntry* selected();

  MagLineTable& table_;
  int index_ = 0;
  int column_ = 0;
  int row_ = 0;
  bool typing_ = false;
  MagLineEntryView shown_{{}, "o", -1};
};

}  // namespace ombrex
