/*
 * Keeps the editing state of the MagLine dialog over the live table. An index picks one of the
 * entries in use, a 3 x 3 cursor says where a typed byte lands, and a typing flag decides whether
 * keys go to the matrix at all. pressMatrix sets the cursor and the flag, and keyPress then writes
 * through selected() and shows the entry again. The start-char and direction handlers clear the
 * flag and write straight into the entry, and createEntry appends and selects one. showEntry
 * stores what it returns in shown_, so the next call can see a change.
 */
#include "lines/magline_editor_model.h"

#include <algorithm>

#include "base/messages.h"

namespace ombrex {
namespace {

constexpr int kMatrixSide = 3;
constexpr std::uint8_t kAtSign = '@';
constexpr std::uint8_t kBackspace = 8;

// A count outside 0..20 is taken as the nearest bound, so every index check below stays inside the
// entries array.
int entriesInUse(const MagLineTable& table) {
  return std::clamp(table.count, 0, kMaxMagLineEntries);
}

}  // namespace

int MagLineEditorModel::maximum() const {
  return entriesInUse(table_) - 1;
}

void MagLineEditorModel::setIndex(int index) {
  // The max with 0 keeps the range from being empty when maximum() is -1: the index becomes 0, and
  // entry() then returns nullptr.
  index_ = std::clamp(index, 0, std::max(0, maximum()));
}

const MagLineEntry* MagLineEditorModel::entry() const {
  if (index_ < 0 || index_ > maximum()) return nullptr;
  return &table_.entries[static_cast<std::size_t>(index_)];
}

MagLineEntry* MagLineEditorModel::selected() {
  if (index_ < 0 || index_ > maximum()) return nullptr;
  return &table_.entries[static_cast<std::size_t>(index_)];
}

MagLineEntryView MagLineEditorModel::showEntry() {
  MagLineEntryView view;
  if (const MagLineEntry* e = entry()) {
    view.matrix = e->matrix;
    if (e->startChar != 0) view.startCharText = std::string(1, static_cast<char>(e->startChar));
    if (e->startDirection >= 0 && e->startDirection <= 2) view.directionItem = e->startDirection;
  }
  if (view.startCharText != shown_.startCharText || view.directionItem != shown_.directionItem) {
    typing_ = false;
  }
  shown_ = view;
  return view;
}

bool MagLineEditorModel::pressMatrix(int x, int y, CellMetrics metrics) {
  if (x < 0 || y < 0 || metrics.width <= 0 || metrics.height <= 0) return false;
  const auto [column, row] = metrics.cellAt(x, y);
  if (column >= kMatrixSide || row >= kMatrixSide) return false;
  typing_ = true;
  column_ = column;
  row_ = row;
  return true;
}

bool MagLineEditorModel::keyPress(std::uint8_t ch) {
  if (!typing_ || !entry()) return false;
  // From column 0 the cursor goes to the last column of the row above, and from the first cell it
  // wraps to the ninth: row (0 + 3 - 1) % 3 = 2, column 2.
  if (ch == kBackspace) {
    if (column_ > 0) {
      --column_;
    } else {
      column_ = kMatrixSide - 1;
      row_ = (row_ + kMatrixSide - 1) % kMatrixSide;
    }
    return true;
  }
  // A line break in the matrix would break the entry's line in "autoline.ini".
  if (ch < 32 || ch == 127) return false;
  // Cells are row-major: row 1, column 2 is cell 1 * 3 + 2 = 5.
  selected()->matrix[static_cast<std::size_t>(row_ * kMatrixSide + column_)] = ch;
  // This refreshes shown_ without changing the start char or direction, so the flag is set again
  // just below and the next key still goes into the matrix.
  showEntry();
  typing_ = true;
  if (column_ == kMatrixSide - 1) {
    column_ = 0;
    row_ = (row_ + 1) % kMatrixSide;
  } else {
    ++column_;
  }
  return true;
}

void MagLineEditorModel::startCharEdited(std::string_view text) {
  typing_ = false;
  shown_.startCharText = std::string(text.substr(0, 1));
  if (text.empty()) return;
  if (MagLineEntry* e = selected()) e->startChar = static_cast<std::uint8_t>(text[0]);
}

void MagLineEditorModel::directionChosen(int item) {
  typing_ = false;
  if (item < 0 || item > 2) return;
  shown_.directionItem = item;
  if (MagLineEntry* e = selected()) e->startDirection = static_cast<std::int8_t>(item);
}

bool MagLineEditorModel::createEntry() {
  // Because the count is clamped, a count of 20 or more counts as full and nothing is added.
  const bool added = entriesInUse(table_) < kMaxMagLineEntries;
  if (added) {
    // The new count is built from the clamped one, so a negative count becomes 1 and the new entry
    // lands at index 0.
    table_.count = entriesInUse(table_) + 1;
    index_ = table_.count - 1;
    MagLineEntry& e = table_.entries[static_cast<std::size_t>(index_)];
    e.matrix.fill(kAtSign);
    e.startDirection = 0;
    e.startChar = kAtSign;
  }
  typing_ = true;
  showEntry();
  return added;
}

std::optional<std::string> MagLineEditorModel::save(const std::filesystem::path& folder) const {
  if (auto error = SaveAutoline(folder, table_)) {
    return bilingual("autoline.ini konnte nicht gespeichert werden: " + *error,
                     "Could not save autoline.ini: " + *error);
  }
  return std::nullopt;
}

}  // namespace ombrex
