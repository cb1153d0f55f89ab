/*
 * Holds the symbol editor's state apart from its widgets and edits the shared SymbolTable in
 * place, so list entry i always addresses table symbol i + 1. The 9 x 24 edit area stacks the four
 * orientation blocks, so edit row r is row r % 6 of block r / 6. Presses in pick mode write pick
 * points into the selected symbol's record, and the labels mirror that record; each label's sign
 * flag decides the sign of the next picked number. libraryBytes builds a separate table from the
 * list names, resetting eraser blocks in the shared table first, and save writes that text to one
 * file.
 */
#include "symbols/symbol_editor_model.h"

#include <cstdlib>

#include "base/file_io.h"
#include "base/messages.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

constexpr int kLabelsPerOrientation = 4;

// Label numbers run four per orientation in the order x, y, mx, my; label 6, for example, is
// pickPoints[1].mx.
std::int8_t& pickNumber(Symbol& symbol, int label) {
  PickPoint& point = symbol.pickPoints[label / kLabelsPerOrientation];
  switch (label % kLabelsPerOrientation) {
    case 0:
      return point.x;
    case 1:
      return point.y;
    case 2:
      return point.mx;
    default:
      return point.my;
  }
}

// An eraser stamps blanks: orientation o is a rectangle of spaces o + 2 columns wide and o + 1
// rows high (3 x 2 up to 6 x 5) in the top left corner.
void resetEraserBlocks(Symbol& symbol) {
  // The block is cleared first, so every cell outside the rectangle is 0 (transparent).
  // Orientation 1 fills rows 0..1 and columns 0..2, and orientation 4 fills rows 0..4 and columns
  // 0..5.
  for (int orientation = 1; orientation <= 4; ++orientation) {
    SymbolBlock& block = symbol.blocks[orientation - 1];
    block = SymbolBlock{};
    for (int row = 0; row <= orientation; ++row) {
      for (int column = 0; column <= orientation + 1; ++column) block.set(column, row, ' ');
    }
  }
}

}  // namespace

void SymbolEditorModel::show(std::vector<std::string> mainListNames) {
  names_ = std::move(mainListNames);
  // Pick mode is left as it was; only cell editing ends.
  selected_ = names_.empty() ? -1 : 0;
  cellEditing_ = false;
}

void SymbolEditorModel::relist(std::vector<std::string> mainListNames) {
  names_ = std::move(mainListNames);
  // A selection past the new end falls back to the first entry. A -1 kept from an earlier empty
  // list is raised to 0 by the last check.
  if (selected_ >= static_cast<int>(names_.size())) selected_ = 0;
  if (names_.empty()) selected_ = -1;
  if (selected_ < 0 && !names_.empty()) selected_ = 0;
}

void SymbolEditorModel::selectSymbol(int index) {
  if (index >= 0 && index < static_cast<int>(names_.size())) selected_ = index;
  cellEditing_ = false;
  pickMode_ = PickMode::None;
}

Symbol* SymbolEditorModel::selected() {
  // The result is nullptr when the table holds no symbol of that number.
  const int number = selected_ + 1;
  return selected_ >= 0 && table_.has(number) ? &table_.symbol(number) : nullptr;
}

const Symbol* SymbolEditorModel::selectedSymbol() const {
  const int number = selected_ + 1;
  return selected_ >= 0 && table_.has(number) ? &table_.symbol(number) : nullptr;
}

Symbol* SymbolEditorModel::selectedWithRecord() {
  Symbol* symbol = selected();
  // The zeroed record is made on the first pick-point access, so the symbol is later written with
  // pick-point suffixes.
  if (symbol && !symbol->hasPickPointRecord) {
    symbol->pickPoints = {};
    symbol->hasPickPointRecord = true;
  }
  return symbol;
}

std::uint8_t SymbolEditorModel::cell(int column, int row) const {
  const Symbol* symbol = selectedSymbol();
  if (!symbol || column < 0 || column >= kEditColumns || row < 0 || row >= kEditRows) return 0;
  // Edit row 13, for example, reads row 1 of blocks[2], which is orientation 3.
  return symbol->blocks[row / kBlockRows].at(column, row % kBlockRows);
}

void SymbolEditorModel::setCell(std::uint8_t ch) {
  if (Symbol* symbol = selected())
    symbol->blocks[row_ / kBlockRows].set(column_, row_ % kBlockRows, ch);
}

void SymbolEditorModel::advance() {
  // At the end of a row the cursor moves to column 0 of the next row; from row 23 it wraps to row
  // 0.
  if (column_ == kEditColumns - 1) {
    column_ = 0;
    row_ = (row_ + 1) % kEditRows;
  } else {
    ++column_;
  }
}

void SymbolEditorModel::stepBack() {
  // From (0, 0) the cursor wraps back to (8, 23).
  if (column_ == 0) {
    column_ = kEditColumns - 1;
    row_ = (row_ + kEditRows - 1) % kEditRows;
  } else {
    --column_;
  }
}

bool SymbolEditorModel::press(int x, int y, CellMetrics metrics) {
  if (x < 0 || y < 0 || metrics.width <= 0 || metrics.height <= 0) return false;
  const auto [column, row] = metrics.cellAt(x, y);
  // Negative coordinates were already rejected above, so only the upper bounds need a check here.
  if (column >= kEditColumns || row >= kEditRows) return false;
  cellEditing_ = true;
  column_ = column;
  row_ = row;
  if (pickMode_ == PickMode::None) return true;
  Symbol* symbol = selectedWithRecord();
  if (!symbol) return true;
  const int orientation = row / kBlockRows;
  const int blockRow = row % kBlockRows;
  // The current sign flag of each label decides the sign of its new number. For a mirrored press
  // on edit row 8, column 3: orientation 1, first = 4 + 2 = 6, so mx = ±3 and my = ±2.
  const int first = orientation * kLabelsPerOrientation + (pickMode_ == PickMode::Normal ? 0 : 2);
  pickNumber(*symbol, first) = static_cast<std::int8_t>(labels_[first].signFlag ? -column : column);
  pickNumber(*symbol, first + 1) =
      static_cast<std::int8_t>(labels_[first + 1].signFlag ? -blockRow : blockRow);
  showPickPoints();
  return true;
}

bool SymbolEditorModel::keyPress(std::uint8_t ch) {
  if (!cellEditing_) return false;
  // The library file is line based: a CR or LF in a cell would break its line, and the other
  // control characters have no picture in the drawing.
  if (ch < 32 || ch == 127) return true;
  setCell(ch);
  advance();
  return true;
}

bool SymbolEditorModel::keyDown(Key key) {
  if (!cellEditing_) return false;
  switch (key) {
    case Key::Up:
      if (row_ > 0) --row_;
      break;
    case Key::Down:
      if (row_ < kEditRows - 1) ++row_;
      break;
    case Key::Left:
      if (column_ > 0) --column_;
      break;
    case Key::Right:
      if (column_ < kEditColumns - 1) ++column_;
      break;
    case Key::Delete:
      setCell(0);
      advance();
      break;
    case Key::Backspace:
      stepBack();
      setCell(0);
      break;
    // Return wraps from the last row to row 0, the same way advance does.
    case Key::Return:
      column_ = 0;
      row_ = (row_ + 1) % kEditRows;
      break;
    case Key::Escape:
      cellEditing_ = false;
      break;
    case Key::Other:
      break;
  }
  return true;
}

void SymbolEditorModel::showPickPoints() {
  Symbol* symbol = selectedWithRecord();
  if (!symbol) return;
  for (int label = 0; label < kPickPointLabels; ++label) {
    const int number = pickNumber(*symbol, label);
    // The flag is derived from the stored number, so a zero always shows green.
    labels_[label] = {number, number < 0};
  }
}

std::string SymbolEditorModel::labelText(int label) const {
  if (label < 0 || label >= kPickPointLabels) return {};
  const bool isY = label % 2 == 1;
  return (isY ? "y= " : "x= ") + std::to_string(labels_[label].number);
}

void SymbolEditorModel::toggleSign(int label) {
  if (label < 0 || label >= kPickPointLabels) return;
  Symbol* symbol = selectedWithRecord();
  if (!symbol) return;
  // Toggling a zero stores 0 again, and showPickPoints then clears the flag once more.
  labels_[label].signFlag = !labels_[label].signFlag;
  std::int8_t& number = pickNumber(*symbol, label);
  const int magnitude = std::abs(static_cast<int>(number));
  number = static_cast<std::int8_t>(labels_[label].signFlag ? -magnitude : magnitude);
  showPickPoints();
}

std::optional<std::string> SymbolEditorModel::newSymbol(const std::string& name) {
  if (static_cast<int>(names_.size()) >= kMaxSymbols) {
    return bilingual(messages::kLibraryFull);
  }
  names_.push_back(name);
  // The new entry is the last one, so its symbol number is the new list length.
  const int number = static_cast<int>(names_.size());
  // A symbol added earlier and dropped from the list when the window was shown again still
  // has its cells in the table: the new entry takes them over, as it takes its number.
  if (table_.has(number)) {
    table_.symbol(number).name = name;
  } else {
    Symbol symbol;
    symbol.name = name;
    table_.append(std::move(symbol));
  }
  cellEditing_ = false;
  pickMode_ = PickMode::None;
  return std::nullopt;
}

std::string SymbolEditorModel::libraryBytes() {
  SymbolTable written;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    Symbol symbol;
    if (table_.has(number)) {
      // The blank rectangles go into the shared table, not only into the written copy, so the
      // drawing tools stamp them as well. A list entry with no symbol in the table is written as
      // an empty symbol without a record.
      if (namesEraser("<" + names_[i] + ">")) resetEraserBlocks(table_.symbol(number));
      symbol = table_.symbol(number);
    }
    symbol.name = names_[i];
    written.append(std::move(symbol));
  }
  return formatLibrary(written);
}

LibrarySave SymbolEditorModel::save(const std::filesystem::path& folder, int languageNumber) {
  const std::filesystem::path file =
      folder / ("component" + std::to_string(languageNumber) + ".ini");
  // writeFileAtomically yields an error text on failure; the path is reported only when the write
  // succeeds.
  if (auto error = writeFileAtomically(file, libraryBytes())) {
    return {false, bilingual("Symboldatei konnte nicht gespeichert werden: " + *error,
                             "Could not save the symbol file: " + *error)};
  }
  return {true, pathText(file) + " saved..."};
}

}  // namespace ombrex
