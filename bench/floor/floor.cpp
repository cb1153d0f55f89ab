/*
 * Parses circuit-file lines into Items and draws them into a column-major grid of cells. parse
 * splits the bytes at LF, picks each command by its first four bytes and reads its comma-separated
 * numbers. draw then empties the Drawing and applies the items in file order, so later commands
 * overwrite earlier ones. Tables holds what drawing reads: symbol blocks with mirrored copies,
 * MagLine entries as byte masks, and direction-line patterns made lazily per slope and cached
 * until setCellSize. Text items keep only their place in the file, so draw must get the same bytes
 * parse read.
 */
#include "floor/floor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drawfloor {
namespace {

constexpr int kMaxCoordinate = 255;
// Key space for Tables::direction: with byte coordinates dx + 255 and dy + 255 are at most 510, so
// the largest key (510 << 10) | (510 << 1) | 1 = 523261 fits below 1 << 19 = 524288.
constexpr std::uint32_t kPatternKeys = 1u << 19;

// The character seen when a symbol block is flipped left to right; bytes without a partner stay as
// they are.
std::uint8_t mirrorByte(std::uint8_t ch) {
  switch (ch) {
    case '(':
      return ')';
    case ')':
      return '(';
    case '/':
      return '\\';
    case '\\':
      return '/';
    case '<':
      return '>';
    case '>':
      return '<';
    default:
      return ch;
  }
}

// Under the default rounding mode nearbyint rounds halves to even, e.g. 2.5 to 2 and 3.5 to 4.
int nearestEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// Picks one cell's character from the mean height of its pixels, in thirteenths of a cell from the
// top, and the angle in degrees; e.g. average 6 at 40 degrees gives '/', average 10 at 0 degrees
// gives '_'. Averages outside 1..14 give a space.
std::uint8_t slantChar(int average, int angle) {
  if (average >= 1 && average <= 4) {
    if (angle >= -64 && angle <= -21) return 96;
    if (angle >= 21 && angle <= 64) return 180;
    return '\'';
  }
  if (average >= 5 && average <= 8) {
    if (angle <= -70 || angle >= 70) return '|';
    if (angle <= -35) return '\\';
    return angle <= 34 ? '-' : '/';
  }
  if (average >= 9 && average <= 14) {
    if (angle >= -20 && angle <= 20) return '_';
    return angle >= 21 && angle <= 64 ? ',' : '.';
  }
  return ' ';
}

// The cells a slanted line from (x1, y1) to (x2, y2) crosses: its pixel columns walked from the
// left, the row of each rounded exactly (halves to even), each cell's character from the mean
// height of its pixels in thirteenths of a cell. The cell the walk ends in is left out; a steep
// line's cell (x2, y2) is drawn even when no pixel of it was walked.
DirectionPattern sweep(int x1, int y1, int x2, int y2, int w, int h) {
  DirectionPattern out;
  // Pixel centres of the two end cells; with the default 7 x 13 cells, cell (3, 1) has its centre
  // at (24, 19).
  const long long px1 = x1 * w + w / 2, px2 = x2 * w + w / 2;
  const long long py1 = y1 * h + h / 2, py2 = y2 * h + h / 2;
  // The slope in whole degrees, positive when the line rises to the right, since rows grow
  // downward.
  const int angle =
      nearestEven(std::atan(static_cast<double>(py1 - py2) / static_cast<double>(px2 - px1)) *
                  180.0 / std::numbers::pi);
  // Steep lines keep cells of any pixel count; flatter ones drop cells crossed by four pixels or
  // fewer (see finish).
  const bool steep = angle > 60 || angle < -60;
  // den is zero when both columns match, so callers must pass x1 != x2; directionLine sends such
  // lines to straightLine instead.
  const long long den = std::abs(px2 - px1);
  const long long sign = px2 > px1 ? 1 : -1;
  // Starting in (x2, y2) means a walk that begins in another cell first finishes an empty one,
  // which a steep line records with the middle height h / 2.
  int cellX = x2, cellY = y2, sum = 0, count = 0;
  // Offsets are stored relative to the first point, so one pattern serves every start with the
  // same slope.
  const auto finish = [&] {
    if (count <= 4 && !steep) return;
    const int average = count > 0 ? nearestEven(static_cast<double>(sum) / count) : h / 2;
    out.cells.push_back({static_cast<std::int16_t>(cellX - x1),
                         static_cast<std::int16_t>(cellY - y1), slantChar(average, angle)});
  };
  for (long long px = std::min(px1, px2); px <= std::max(px1, px2); ++px) {
    // The row at this pixel column is py1 - rise (px - px1) / den, rounded halves to even.
    const long long num = sign * (py1 * (px2 - px1) - (py1 - py2) * (px - px1));
    // num / den is the exact row. C++ division truncates toward zero, so a negative remainder is
    // raised by den to make q the floor, e.g. -7 / 2 gives q = -4, r = 1.
    long long q = num / den, r = num % den;
    if (r < 0) {
      r += den;
      --q;
    }
    // Rounds halves to even: q = -4, r = 1, den = 2 is an exact half with q even, so y stays -4; q
    // = 3 with the same half would give 4.
    const long long y = 2 * r > den || (2 * r == den && (q & 1) != 0) ? q + 1 : q;
    const int cx = static_cast<int>(px / w), cy = static_cast<int>(y / h);
    if (cx != cellX || cy != cellY) {
      finish();
      cellX = cx;
      cellY = cy;
      sum = count = 0;
    }
    // The height inside the cell is scaled to thirteenths, so slantChar sees one range whatever
    // the cell height; with h = 13 a pixel 6 rows down adds 6.
    sum += nearestEven(static_cast<double>(y % h) / h * 13.0);
    ++count;
  }
  // Bounds start at 0, so they always hold the first point even when no cell lies there.
  for (const auto& cell : out.cells) {
    out.left = std::min<int>(out.left, cell.column);
    out.right = std::max<int>(out.right, cell.column);
    out.top = std::min<int>(out.top, cell.row);
    out.bottom = std::max<int>(out.bottom, cell.row);
  }
  return out;
}

// Column-major view of a Drawing's storage: cell (c, r) is at c * kRows + r, so each column is
// contiguous. at does no checks; set and get check against the storage size, not the active size,
// and get reads outside cells as 0.
struct Cells {
  std::uint8_t* data;
  std::uint8_t& at(int c, int r) { return data[c * kRows + r]; }
  void set(int c, int r, std::uint8_t ch) {
    if (c >= 0 && c < kColumns && r >= 0 && r < kRows) at(c, r) = ch;
  }
  std::uint8_t get(int c, int r) const {
    return c >= 0 && c < kColumns && r >= 0 && r < kRows ? data[c * kRows + r] : 0;
  }
  // Runs given in any order of their ends, the ends excluded, cut at the storage.
  void across(int row, int from, int to, std::uint8_t ch) {
    if (row >= kRows) return;
    const int last = std::min(std::max(from, to) - 1, kColumns - 1);
    for (int c = std::min(from, to) + 1; c <= last; ++c) at(c, row) = ch;
  }
  void down(int column, int from, int to, std::uint8_t ch) {
    // A column is contiguous, so the run is one memset; equal or adjacent ends leave it empty.
    if (column >= kColumns) return;
    const int first = std::min(from, to) + 1, last = std::min(std::max(from, to) - 1, kRows - 1);
    if (last >= first)
      std::memset(&at(column, first), ch, static_cast<std::size_t>(last - first + 1));
  }
};

// The first entry that matches the neighbourhood of (x, y), or none; `direction` -1 for any.
const MagLineMasks* findEntry(const Cells& g, const Drawing& d, const Tables& t, int direction,
                              int x, int y) {
  // Cells on or beyond the active border have no full neighbourhood inside the drawing and never
  // match.
  if (x <= 0 || y <= 0 || x >= d.columns - 1 || y >= d.rows - 1) return nullptr;
  std::uint8_t n[9];
  // Gathers the 3 x 3 block row by row from the column-major grid, reading an empty cell as a
  // space so an entry's ' ' matches it.
  for (int r = 0; r < 3; ++r) {
    const std::uint8_t* column = g.data + (x - 1) * kRows + (y - 1 + r);
    for (int c = 0; c < 3; ++c) {
      const std::uint8_t ch = column[c * kRows];
      n[r * 3 + c] = ch == 0 ? ' ' : ch;
    }
  }
  std::uint64_t low;
  // Packs cells 0..7 into one word; on a little-endian host cell p lands in bits 8p, as
  // addMagLineEntry builds pattern and mask, so one masked compare tests eight cells.
  std::memcpy(&low, n, 8);
  // Entries are tried in table order and the first match wins.
  for (int i = 0; i < t.entryCount(); ++i) {
    const MagLineMasks& e = t.entries()[i];
    if (((low ^ e.pattern) & e.mask) == 0 && ((n[8] ^ e.lastPattern) & e.lastMask) == 0 &&
        (direction < 0 || e.direction == direction)) {
      return &e;
    }
  }
  return nullptr;
}

// Draws an L-shaped MagLine from the table: the start entry, of any direction, gives the start
// character and whether the line leaves vertically, and the end is matched only among entries for
// the direction it arrives in. The start character is written before the end is looked up, so an
// end next to the start sees it.
void tableMagLine(Cells& g, const Drawing& d, const Tables& t, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  int direction = 0;
  std::uint8_t startChar = 0;
  if (const MagLineMasks* start = findEntry(g, d, t, -1, x1, y1)) {
    startChar = start->ch;
    g.at(x1, y1) = startChar;
    direction = start->direction;
  }
  // Direction 2 lets the longer leg choose, so dx = 5, dy = 2 goes across; any value but 1 then
  // means horizontal.
  if (direction == 2) direction = std::abs(dy) > std::abs(dx) ? 1 : 0;
  const bool vertical = direction == 1;
  if (!vertical) direction = 0;
  // A vertical line goes down column x1 then across row y2, so it arrives horizontally unless dx
  // is 0; a horizontal one goes across row y1 then down column x2.
  const int arrival = vertical ? (dx != 0 ? 0 : 1) : (dy != 0 ? 1 : 0);
  if (const MagLineMasks* end = findEntry(g, d, t, arrival, x2, y2)) g.at(x2, y2) = end->ch;
  const int row = vertical ? y2 : y1, column = vertical ? x1 : x2;
  // Runs leave out their ends and the corner; crossing a stroke already there leaves ')'.
  if (row < kRows) {
    const int last = std::min(std::max(x1, x2) - 1, kColumns - 1);
    for (int c = std::min(x1, x2) + 1; c <= last; ++c) {
      std::uint8_t& cell = g.at(c, row);
      cell = cell == '|' ? ')' : '-';
    }
  }
  if (column < kColumns) {
    const int last = std::min(std::max(y1, y2) - 1, kRows - 1);
    for (int r = std::min(y1, y2) + 1; r <= last; ++r) {
      std::uint8_t& cell = g.at(column, r);
      cell = cell == '-' ? ')' : '|';
    }
  }
  // The corner gets '\'' when it is the bottom of the vertical leg and '.' when it is the top;
  // e.g. across then down (dy > 0) puts '.' at (x2, y1). A straight line has no corner.
  if (vertical ? dx != 0 : dy != 0) {
    g.set(vertical ? x1 : x2, vertical ? y2 : y1, vertical == (dy >= 0) ? '\'' : '.');
  }
}

// The four direct neighbours of a cell, 0 when empty or outside storage.
struct Around {
  std::uint8_t left, right, above, below;
  bool free() const { return left == 0 && right == 0 && above == 0 && below == 0; }
  bool sidesFree() const { return left == 0 && right == 0; }
};

// Draws an L-shaped MagLine without a table: the neighbours of each end choose the leg order and
// the end characters. Runs and the corner are drawn first and the ends last, so when a leg is
// empty and the corner falls on an end, the end's character wins.
void fixedMagLine(Cells& g, int x1, int y1, int x2, int y2) {
  const auto around = [&g](int x, int y) {
    return Around{g.get(x - 1, y), g.get(x + 1, y), g.get(x, y - 1), g.get(x, y + 1)};
  };
  const Around s = around(x1, y1), e = around(x2, y2);
  const int adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
  bool vertical = true;
  std::uint8_t first = 0, last = 0;
  // Every start rule that holds runs, in this order.
  if (s.free()) {
    // An end with no neighbours takes the longer leg first, ties going vertical: adx = 5, ady = 2
    // starts across with '-'.
    vertical = adx <= ady;
    first = vertical ? '|' : '-';
  }
  if ((s.above == '|' || s.below == '|') && s.sidesFree()) {
    vertical = ady > 0;
    if (vertical) first = '|';
    if (!vertical && s.above == '|') first = '\'';
    if (!vertical && s.below == '|') first = '.';
  }
  if (s.above == '.' && s.sidesFree()) {
    vertical = ady > 0;
    first = vertical ? '|' : '\'';
  }
  if (s.below == '\'' && s.sidesFree()) {
    vertical = ady > 0;
    first = vertical ? '|' : '.';
  }
  if ((s.above == '-' && s.below == 0 && s.sidesFree()) ||
      (s.below == '-' && s.above == 0 && s.sidesFree())) {
    vertical = ady > 0;
    first = vertical ? '|' : '-';
  }
  if ((s.left == '-' || s.right == '-') && s.above == 0 && s.below == 0) {
    vertical = adx == 0;
    if (!vertical) first = '-';
    if (vertical && y2 > y1) first = '.';
    if (vertical && y2 < y1) first = '\'';
  }
  // With '-' on both sides the rule above may already have run; this one overrides it with 'o' and
  // a vertical start.
  if (s.left == '-' && s.right == '-') {
    vertical = true;
    first = 'o';
  }
  if (s.above == '|' && s.below == '|') {
    vertical = false;
    first = 'o';
  }
  if (s.left == 'o' || s.right == 'o') {
    vertical = false;
    first = '-';
  }
  if (s.above == 'o' || s.below == 'o') {
    vertical = true;
    first = '|';
  }
  // Only the second leg reaches the end: a vertical start arrives downward only when there is no
  // across leg, a horizontal one whenever there is a down leg. With adx = 5, ady = 2 going across
  // first, a free end gets '|'.
  const bool arrivesDown = vertical ? x1 == x2 : y1 != y2;
  if (e.free()) last = arrivesDown ? '|' : '-';
  if (e.above == '|' || e.below == '|') last = arrivesDown ? '|' : 'o';
  if ((e.left == '-' || e.right == '-') && e.above == 0 && e.below == 0) {
    if (!arrivesDown) {
      last = '-';
    } else if (y1 != y2) {
      last = y1 < y2 ? '\'' : '.';
    }
  }
  if (e.left == '-' && e.right == '-' && arrivesDown) last = 'o';
  // Ends that no rule covered get the stroke of the leg they sit on.
  if (last == 0) last = arrivesDown ? '|' : '-';
  if (first == 0) first = vertical ? '|' : '-';
  if (vertical) {
    g.down(x1, y1, y2, '|');
    g.across(y2, x1, x2, '-');
    g.set(x1, y2, y2 > y1 ? '\'' : '.');
  } else {
    g.across(y1, x1, x2, '-');
    g.down(x2, y1, y2, '|');
    g.set(x2, y1, y2 < y1 ? '\'' : '.');
  }
  g.set(x1, y1, first);
  g.set(x2, y2, last);
}

// Draws one stroke along the longer axis from the first point, ties going vertical; the second
// point's other coordinate only moves its end mark. Points are clipped to the active size first,
// so the ends are written unchecked. Mark 0 puts the stroke on both ends; '\'' on a vertical line
// becomes '.' at the top and '\'' at the bottom, e.g. y1 = 2, y2 = 8; any other mark goes on both
// ends.
void straightLine(Cells& g, const Drawing& d, int x1, int y1, int x2, int y2, std::uint8_t mark) {
  x1 = std::min(x1, d.columns - 1);
  x2 = std::min(x2, d.columns - 1);
  y1 = std::min(y1, d.rows - 1);
  y2 = std::min(y2, d.rows - 1);
  const bool vertical = std::abs(y2 - y1) >= std::abs(x2 - x1);
  const std::uint8_t run = vertical ? '|' : '-';
  if (vertical) {
    g.down(x1, y1, y2, run);
  } else {
    g.across(y1, x1, x2, run);
  }
  std::uint8_t a = mark, b = mark;
  if (mark == 0) {
    a = b = run;
  } else if (mark == '\'' && vertical) {
    a = y2 > y1 ? '.' : '\'';
    b = y2 > y1 ? '\'' : '.';
  }
  g.at(x1, y1) = a;
  g.at(x2, y2) = b;
}

// Draws a box with '.' on its top corners and '\'' on its bottom ones. Only the far corner is
// clipped to the active size, ends in either order are swapped, and a box with no width or no
// height draws nothing; cells beyond storage are cut by the Cells helpers.
void rectangle(Cells& g, const Drawing& d, int x1, int y1, int x2, int y2) {
  x2 = std::min(x2, d.columns);
  y2 = std::min(y2, d.rows);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 <= x1 || y2 <= y1) return;
  g.across(y1, x1, x2, '-');
  g.across(y2, x1, x2, '-');
  g.down(x1, y1, y2, '|');
  g.down(x2, y1, y2, '|');
  g.set(x1, y1, '.');
  g.set(x1, y2, '\'');
  g.set(x2, y2, '\'');
  g.set(x2, y1, '.');
}

// Same-column lines go to straightLine, since sweep needs distinct columns. Otherwise the cached
// pattern for this slope is copied at the first point, unchecked when its bounds fit in storage
// and through set cell by cell when they do not.
void directionLine(Cells& g, const Drawing& d, const Tables& t, int x1, int y1, int x2, int y2) {
  if (x1 == x2) {
    straightLine(g, d, x1, y1, x2, y2, 0);
    return;
  }
  const DirectionPattern& p = t.direction(x2 - x1, y2 - y1, y1);
  if (x1 + p.left >= 0 && x1 + p.right < kColumns && y1 + p.top >= 0 && y1 + p.bottom < kRows) {
    for (const auto& cell : p.cells) g.at(x1 + cell.column, y1 + cell.row) = cell.ch;
  } else {
    for (const auto& cell : p.cells) g.set(x1 + cell.column, y1 + cell.row, cell.ch);
  }
}

// Copies a symbol's 9 x 6 block with its top-left cell at (X, Y): flag 's' takes the mirrored
// block, 'n' the plain one, and any other flag, a symbol outside 1..kSymbols or an orientation
// outside 1..4 draws nothing. Zero bytes are transparent and the block is cut at the active size.
void stamp(Cells& g, const Drawing& d, const Tables& t, const Item& item) {
  const int x = item.n[2], y = item.n[3];
  if (x >= d.columns || y >= d.rows || (item.flag != 's' && item.flag != 'n')) return;
  if (item.n[0] < 1 || item.n[0] > kSymbols || item.n[1] < 1 || item.n[1] > 4) return;
  const std::uint8_t* block = t.block(item.n[0], item.n[1], item.flag == 's');
  const int columns = std::min(kBlockColumns, d.columns - x);
  const int rows = std::min(kBlockRows, d.rows - y);
  for (int c = 0; c < columns; ++c) {
    std::uint8_t* column = &g.at(x + c, y);
    for (int r = 0; r < rows; ++r) {
      // The block is row-major and the grid column-major, so the inner loop walks down one grid
      // column.
      const std::uint8_t ch = block[r * kBlockColumns + c];
      if (ch != 0) column[r] = ch;
    }
  }
}

// Inserts or deletes one row or column at n within the active size; what moves past the last
// active one is lost and the freed one is cleared. Rows move by memmove inside each contiguous
// column: inserting at n = 10 with 70 rows moves 59 bytes, rows 10..68 to 11..69. Whole columns
// are copied right to left for an insert and left to right for a delete, so each source is read
// before it is overwritten.
void shift(Cells& g, const Drawing& d, Kind kind, int n) {
  const int columns = d.columns, rows = d.rows;
  switch (kind) {
    case Kind::InsertRow:
      if (n >= kRows) return;
      for (int c = 0; c < columns; ++c) {
        std::uint8_t* column = &g.at(c, 0);
        if (n < rows - 1)
          std::memmove(column + n + 1, column + n, static_cast<std::size_t>(rows - 1 - n));
        column[n] = 0;
      }
      return;
    case Kind::DeleteRow:
      if (n >= kRows) return;
      for (int c = 0; c < columns; ++c) {
        std::uint8_t* column = &g.at(c, 0);
        if (n < rows - 1)
          std::memmove(column + n, column + n + 1, static_cast<std::size_t>(rows - 1 - n));
        column[rows - 1] = 0;
      }
      return;
    case Kind::InsertColumn:
      if (n >= kColumns) return;
      for (int c = columns - 1; c > n; --c) std::memcpy(&g.at(c, 0), &g.at(c - 1, 0), rows);
      std::memset(&g.at(n, 0), 0, static_cast<std::size_t>(rows));
      return;
    case Kind::DeleteColumn:
      if (n >= kColumns) return;
      for (int c = n; c <= columns - 2; ++c) std::memcpy(&g.at(c, 0), &g.at(c + 1, 0), rows);
      std::memset(&g.at(columns - 1, 0), 0, static_cast<std::size_t>(rows));
      return;
    default:
      return;
  }
}

// Packs four bytes into one number, the first byte highest, so keywords can be switch labels; it
// reads four bytes, so callers must hold at least that many.
constexpr std::uint32_t code(const char* k) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(k[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[3]));
}

// Reads `count` numbers separated by commas from p on; returns where reading stopped.
const char* numbers(const char* p, const char* end, std::uint8_t* out, int count) {
  for (int k = 0; k < count; ++k) {
    unsigned value = 0;
    // A field not starting with a digit leaves value 0 and p unmoved, so a space before a number
    // reads as 0 for it and every later field; values above 255 keep their low byte, e.g. 300
    // becomes 44.
    p = std::from_chars(p, end, value).ptr;
    out[k] = static_cast<std::uint8_t>(value);
    // One comma is skipped after each number, the last one included.
    if (p < end && *p == ',') ++p;
  }
  return p;
}

}  // namespace

// One plain and one mirrored block per symbol and orientation, kSymbols * 4 * 2 = 480 zeroed
// blocks; the pattern index starts empty and is freed with std::free because it comes from calloc.
Tables::Tables() : blocks_(kSymbols * 4 * 2), patternIndex_(nullptr, std::free) {}

void Tables::setSymbolBlock(int symbol, int orientation, const std::uint8_t* cells) {
  // Plain blocks sit at even places with their mirror right after, as block() reads them: symbol
  // 2, orientation 3 is at 12 and its mirror at 13.
  const std::size_t at = static_cast<std::size_t>(((symbol - 1) * 4 + orientation - 1) * 2);
  std::copy_n(cells, kBlockColumns * kBlockRows, blocks_[at].begin());
  for (int r = 0; r < kBlockRows; ++r) {
    for (int c = 0; c < kBlockColumns; ++c) {
      // Column c of the mirror is column 8 - c of the block, each byte flipped by mirrorByte.
      blocks_[at + 1][r * kBlockColumns + c] =
          mirrorByte(cells[r * kBlockColumns + kBlockColumns - 1 - c]);
    }
  }
}

void Tables::addMagLineEntry(const std::uint8_t* matrix, int direction, std::uint8_t ch) {
  // Entries past kMagLineEntries are dropped without notice.
  if (entryCount_ == kMagLineEntries) return;
  MagLineMasks& e = entries_[static_cast<std::size_t>(entryCount_++)];
  for (int p = 0; p < 8; ++p) {
    // 'x' cells get mask 0 and match anything; every other byte, ' ' included, must equal the cell
    // read.
    const std::uint64_t any = matrix[p] == 'x' ? 0 : 0xff;
    e.pattern |= static_cast<std::uint64_t>(matrix[p]) << (8 * p);
    e.mask |= any << (8 * p);
  }
  e.lastPattern = matrix[8];
  e.lastMask = matrix[8] == 'x' ? 0 : 0xff;
  e.direction = direction;
  e.ch = ch;
}

void Tables::setCellSize(int width, int height) {
  cellWidth_ = width;
  cellHeight_ = height;
  // Patterns depend on the cell size, so the cache is dropped and the next direction() call
  // allocates a fresh index.
  patternIndex_.reset();
  patterns_.clear();
}

const DirectionPattern& Tables::direction(int dx, int dy, int y1) const {
  // With an odd cell height a centre's pixel row y * h + h / 2 changes parity with y, which can
  // change the halves-to-even rounding; even heights use parity 0.
  const int parity = cellHeight_ % 2 != 0 ? y1 % 2 : 0;
  const std::uint32_t key =
      static_cast<std::uint32_t>(((dx + 255) << 10) | ((dy + 255) << 1) | parity);
  if (!patternIndex_) {
    // Zeroed pages from the system: only the keys a drawing uses are ever touched.
    patternIndex_.reset(
        static_cast<std::uint32_t*>(std::calloc(kPatternKeys, sizeof(std::uint32_t))));
  }
  // 0 marks a slope not yet made; otherwise the entry is the pattern's position plus one.
  std::uint32_t& index = patternIndex_[key];
  if (index == 0) {
    // The sweep starts where every coordinate stays non-negative and the row has the asked parity,
    // e.g. dx = -3, dy = -2 at parity 1 sweeps from (3, 3) to (0, 1).
    const int x1 = dx < 0 ? -dx : 0;
    int y = dy < 0 ? -dy : 0;
    if (y % 2 != parity && cellHeight_ % 2 != 0) ++y;
    patterns_.push_back(sweep(x1, y, x1 + dx, y + dy, cellWidth_, cellHeight_));
    index = static_cast<std::uint32_t>(patterns_.size());
  }
  // The returned reference lasts only until a later call adds a pattern, since push_back may move
  // patterns_.
  return patterns_[index - 1];
}

// Reads as many bytes as fstat reports, looping over short reads and keeping what was read when
// end of file or an error comes first; a reported size of 0 gives an empty text.
std::string readWhole(const char* path) {
  std::string bytes;
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return bytes;
}

// Lines split at LF with a CR before it dropped are picked by their first four bytes; fields start
// at the sixth byte, so the byte after the keyword is never checked. Lines under five bytes and
// unknown keywords are skipped, and the reserve only guesses one item per 16 bytes.
std::vector<Item> parse(std::string_view file) {
  std::vector<Item> items;
  items.reserve(file.size() / 16);
  const char* p = file.data();
  const char* const fileEnd = p + file.size();
  while (p < fileEnd) {
    const char* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fileEnd - p)));
    if (!lineEnd) lineEnd = fileEnd;
    const char* end = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
    const char* line = p;
    p = lineEnd + 1;
    if (end - line < 5) continue;
    Item item{};
    const char* fields = line + 5;
    switch (code(line)) {
      case code("comp"): {
        item.kind = Kind::Comp;
        const char* at = numbers(fields, end, item.n.data(), 4);
        // numbers() has already skipped the comma after the fourth number, so "comp 2,1,10,5,s"
        // gives flag 's'; a missing or empty field gives 0, which stamp ignores.
        item.flag = at < end && *at != ',' ? static_cast<std::uint8_t>(*at) : 0;
        break;
      }
      case code("text"): {
        // The text runs to the second comma from the end.
        const char* last = end;
        while (last > fields && last[-1] != ',') --last;
        // X and Y are the last two fields and the text is everything before them, commas included:
        // in "text hello,3,4" the numbers read 3 and 4 and textLength is 5. A line whose X field
        // starts the fields, such as "text 3,4", is skipped.
        const char* before = last - 1;
        while (before > fields && before[-1] != ',') --before;
        if (before <= fields) continue;
        item.kind = Kind::Text;
        numbers(before, end, item.n.data(), 2);
        item.textStart = static_cast<std::uint32_t>(fields - file.data());
        item.textLength = static_cast<std::uint8_t>(before - 1 - fields);
        break;
      }
      case code("char"):
        item.kind = Kind::Char;
        numbers(fields, end, item.n.data(), 3);
        break;
      case code("IROW"):
      case code("DROW"):
      case code("ICOL"):
      case code("DCOL"): {
        // The keywords map to 0..3 and are added to InsertRow, so these four Kind values must stay
        // in this order.
        const char k = line[0] == 'I' ? (line[1] == 'R' ? 0 : 2) : (line[1] == 'R' ? 1 : 3);
        item.kind = static_cast<Kind>(static_cast<int>(Kind::InsertRow) + k);
        numbers(fields, end, item.n.data(), 1);
        break;
      }
      case code("rect"):
      case code("line"):
      case code("MagL"):
      case code("DirL"):
        numbers(fields, end, item.n.data(), 5);
        // MagL takes the table version when K is non-zero and the fixed one when K is 0.
        item.kind = line[0] == 'r'   ? Kind::Rect
                    : line[0] == 'l' ? Kind::Line
                    : line[0] == 'D' ? Kind::DirLine
                    : item.n[0] != 0 ? Kind::MagLine
                                     : Kind::FixedMagLine;
        break;
      default:
        continue;
    }
    items.push_back(item);
  }
  return items;
}

void draw(const std::vector<Item>& items, std::string_view file, const Tables& tables,
          Drawing& drawing) {
  // All storage is cleared, not only the active part, so every call draws from scratch.
  drawing.cells.fill(0);
  Cells g{drawing.cells.data()};
  const Drawing& d = drawing;
  for (const Item& item : items) {
    const auto& n = item.n;
    switch (item.kind) {
      case Kind::Comp:
        stamp(g, d, tables, item);
        break;
      case Kind::Text:
        if (n[1] < d.rows) {
          // The text starts at column X and is cut at the active width; its bytes are read from
          // file at textStart.
          const int end = std::min(n[0] + item.textLength, d.columns);
          for (int c = n[0]; c < end; ++c) {
            g.at(c, n[1]) = static_cast<std::uint8_t>(file[item.textStart + c - n[0]]);
          }
        }
        break;
      case Kind::Char:
        if (n[1] < d.columns && n[2] < d.rows) g.at(n[1], n[2]) = n[0];
        break;
      case Kind::InsertRow:
      case Kind::DeleteRow:
      case Kind::InsertColumn:
      case Kind::DeleteColumn:
        shift(g, d, item.kind, n[0]);
        break;
      case Kind::Rect:
        rectangle(g, d, n[1], n[2], n[3], n[4]);
        break;
      case Kind::Line:
        straightLine(g, d, n[1], n[2], n[3], n[4], n[0]);
        break;
      case Kind::MagLine:
        tableMagLine(g, d, tables, n[1], n[2], n[3], n[4]);
        break;
      case Kind::FixedMagLine:
        fixedMagLine(g, n[1], n[2], n[3], n[4]);
        break;
      case Kind::DirLine:
        directionLine(g, d, tables, n[1], n[2], n[3], n[4]);
        break;
    }
  }
}

}  // namespace drawfloor
