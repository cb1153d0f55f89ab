#pragma once

#include <array>
#include <cstdint>

namespace ombrex {

inline constexpr int kGridColumns = 200;
inline constexpr int kGridRows = 70;

// The part of the storage in use.
struct ActiveSize {
  int columns;
  int rows;
  friend bool operator==(const ActiveSize&, const ActiveSize&) = default;
};

// The four active sizes the size menu offers, smallest first; the first is the one a drawing
// starts with.
inline constexpr std::array<ActiveSize, 4> kActiveSizes{{{72, 36}, {72, 49}, {100, 49}, {200, 70}}};

// The drawing: 200 x 70 byte cells stored column by column, and the active size, the part of it
// in use. 0 is an empty cell; a space (32) is an opaque character like any other.
class Grid {
 public:
  static constexpr bool inStorage(int column, int row) {
    return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows;
  }

  // Cells outside the 200 x 70 storage read as empty and ignore writes, so no caller can
  // reach past the array whatever coordinates a command carries.
  std::uint8_t at(int column, int row) const {
    return inStorage(column, row) ? cells_[index(column, row)] : 0;
  }
  void set(int column, int row, std::uint8_t ch) {
    if (inStorage(column, row)) cells_[index(column, row)] = ch;
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Values are limited to 1..200 and 1..70; the cells are left as they are.
  void setActiveSize(int columns, int rows);
  bool inActiveArea(int column, int row) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
  }

  void clear() { cells_.fill(0); }

  // The four shifts work inside the active area only. A number at or beyond the active size but
  // inside the storage empties that row or column (insert) or the last active one (delete).
  // A number beyond the storage is not valid: the shift returns false and changes nothing.
  bool insertRow(int row);
  bool deleteRow(int row);
  bool insertColumn(int column);
  bool deleteColumn(int column);

  const std::array<std::uint8_t, kGridColumns * kGridRows>& cells() const { return cells_; }
  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static constexpr int index(int column, int row) { return column * kGridRows + row; }

  std::array<std::uint8_t, kGridColumns * kGridRows> cells_{};
  int columns_ = kActiveSizes[0].columns;
  int rows_ = kActiveSizes[0].rows;
};

}  // namespace ombrex
