// The drawing floor: the least work that turns a circuit file into the cells its replay makes.
// Written apart from the program and never calling it, so the yardstick stays put while the
// program's replay changes: each line is parsed with std::from_chars into a plain struct, each
// command writes the cells it covers with ranges clipped once per command, a MagLine reads the
// 3 x 3 neighbourhood of each end once and compares it with the table's entries as masks, and
// symbols are stamped from blocks mirrored in advance. No messages, no status texts, no checks
// of lines the benchmark list does not hold.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drawfloor {

inline constexpr int kColumns = 200;
inline constexpr int kRows = 70;
inline constexpr int kSymbols = 60;
inline constexpr int kBlockColumns = 9;
inline constexpr int kBlockRows = 6;
inline constexpr int kMagLineEntries = 20;

// The cells column by column, as the program stores them, and the active size.
struct Drawing {
  std::array<std::uint8_t, kColumns * kRows> cells{};
  int columns = kColumns;
  int rows = kRows;
};

// One MagLine table entry as masks: the neighbourhood (row-major, an empty cell read as a space)
// matches when it equals `pattern` wherever `mask` has 0xff.
struct MagLineMasks {
  std::uint64_t pattern = 0, mask = 0;         // cells 0..7
  std::uint8_t lastPattern = 0, lastMask = 0;  // cell 8
  int direction = 0;
  std::uint8_t ch = 0;
};

// A direction line's cells relative to its first point, with their bounds.
struct DirectionPattern {
  struct Cell {
    std::int16_t column, row;
    std::uint8_t ch;
  };
  std::vector<Cell> cells;
  int left = 0, right = 0, top = 0, bottom = 0;
};

class Tables {
 public:
  Tables();
  // Orientation 1..4, 54 cells row by row; the mirrored block is made here.
  void setSymbolBlock(int symbol, int orientation, const std::uint8_t* cells);
  // A 3 x 3 matrix row by row ('x' any, ' ' empty), the start direction and the character.
  void addMagLineEntry(const std::uint8_t* matrix, int direction, std::uint8_t ch);
  void setCellSize(int width, int height);

  const std::uint8_t* block(int symbol, int orientation, bool mirrored) const {
    return blocks_[static_cast<std::size_t>(((symbol - 1) * 4 + orientation - 1) * 2 + mirrored)]
        .data();
  }
  const MagLineMasks* entries() const { return entries_.data(); }
  int entryCount() const { return entryCount_; }
  // Kept per (dx, dy, parity of the first row), made the first time it is asked for.
  const DirectionPattern& direction(int dx, int dy, int y1) const;

 private:
  std::vector<std::array<std::uint8_t, kBlockColumns * kBlockRows>> blocks_;
  std::array<MagLineMasks, kMagLineEntries> entries_{};
  int entryCount_ = 0;
  int cellWidth_ = 7, cellHeight_ = 13;
  mutable std::unique_ptr<std::uint32_t[], void (*)(void*)> patternIndex_;
  mutable std::vector<DirectionPattern> patterns_;
};

enum class Kind : std::uint8_t {
  Comp,
  Text,
  Char,
  InsertRow,
  DeleteRow,
  InsertColumn,
  DeleteColumn,
  Rect,
  Line,
  MagLine,
  FixedMagLine,
  DirLine,
};

// One parsed line: comp S, O, X, Y and its flag; text X, Y and its place in the file; char K, X,
// Y; a shift its number; the two-point kinds K, X1, Y1, X2, Y2.
struct Item {
  Kind kind;
  std::array<std::uint8_t, 5> n;
  std::uint8_t flag;
  std::uint8_t textLength;
  std::uint32_t textStart;
};

// The whole file, or an empty text when it cannot be read.
std::string readWhole(const char* path);
// The commands of a file's bytes; lines without a keyword are left out.
std::vector<Item> parse(std::string_view file);
// Draws the items onto an emptied drawing; `file` holds the texts.
void draw(const std::vector<Item>& items, std::string_view file, const Tables& tables,
          Drawing& drawing);

}  // namespace drawfloor
