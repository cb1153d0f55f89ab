#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex {

inline constexpr int kMaxSymbols = 60;
inline constexpr int kBlockColumns = 9;
inline constexpr int kBlockRows = 6;

// One orientation of a symbol: 9 x 6 cells, 0 = empty (transparent when stamped).
struct SymbolBlock {
  std::array<std::uint8_t, kBlockColumns * kBlockRows> cells{};

  std::uint8_t at(int column, int row) const { return cells[row * kBlockColumns + column]; }
  void set(int column, int row, std::uint8_t ch) { cells[row * kBlockColumns + column] = ch; }
  friend bool operator==(const SymbolBlock&, const SymbolBlock&) = default;
};

// Pick point of one orientation, in cells: (x, y) unmirrored, (mx, my) mirrored.
struct PickPoint {
  std::int8_t x = 0;
  std::int8_t y = 0;
  std::int8_t mx = 0;
  std::int8_t my = 0;
  friend bool operator==(const PickPoint&, const PickPoint&) = default;
};

struct Symbol {
  std::string name;
  std::array<SymbolBlock, 4> blocks{};    // orientation n is blocks[n - 1]
  std::array<PickPoint, 4> pickPoints{};  // zeros when the header carries none
  bool hasPickPoints = false;             // the header carried a pick-point suffix
  // Every loaded symbol has a pick-point record (zeros when its header carried no suffix); a
  // symbol added in the symbol editor has none until the library is saved and reloaded. Only
  // symbols with a record are written with pick-point suffixes.
  bool hasPickPointRecord = false;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};

// The loaded library: symbols numbered from 1 in file order, and the eraser symbol.
class SymbolTable {
 public:
  int count() const { return static_cast<int>(symbols_.size()); }
  bool has(int number) const { return number >= 1 && number <= count(); }
  // Symbol `number` (1-based); only valid when has(number).
  const Symbol& symbol(int number) const { return symbols_[number - 1]; }
  Symbol& symbol(int number) { return symbols_[number - 1]; }
  // The block of (number, orientation); an all-empty block for a number without a symbol or an
  // orientation outside 1..4, so stamping it draws nothing.
  const SymbolBlock& block(int number, int orientation) const;
  std::string name(int number) const { return has(number) ? symbol(number).name : std::string(); }

  // 0 while the library has no symbol whose header names an eraser.
  int eraserNumber() const { return eraser_; }
  void setEraserNumber(int number) { eraser_ = number; }

  // Returns false when the table is full (60 symbols).
  bool append(Symbol symbol);
  void clear() {
    symbols_.clear();
    eraser_ = 0;
  }
  const std::vector<Symbol>& symbols() const { return symbols_; }
  friend bool operator==(const SymbolTable&, const SymbolTable&) = default;

 private:
  std::vector<Symbol> symbols_;
  int eraser_ = 0;
};

}  // namespace ombrex
