#include "circuit/unicode_lines.h"

#include <bit>
#include <optional>

#include "base/box_drawing.h"
#include "circuit/wire_table.h"

namespace ombrex {
namespace {

using namespace circuit_cells;

static_assert(bit(Up) == box_drawing::kUp && bit(Right) == box_drawing::kRight &&
              bit(Down) == box_drawing::kDown && bit(Left) == box_drawing::kLeft);

constexpr int kCells = kGridColumns * kGridRows;
constexpr char32_t kHorizontalLine = U'\u2500';  // ─
constexpr char32_t kVerticalLine = U'\u2502';    // │
constexpr char32_t kCrossing = U'\u253C';        // ┼

class Converter {
 public:
  Converter(const Circuit& circuit, const Grid& shown, bool junctionDots)
      : circuit_(circuit), shown_(shown), dots_(junctionDots) {}

  CellLook run() {
    look_.characters.assign(kCells, 0);
    look_.arms.assign(kCells, 0);
    for (int row = 0; row < shown_.rows(); ++row) {
      for (int column = 0; column < shown_.columns(); ++column) {
        const int k = row * kGridColumns + column;
        const std::uint8_t ch = circuit_.grid.at(column, row);
        if (shown_.at(column, row) != ch || !convertible(sort(k))) continue;
        const unsigned sides = sidesOf(k);
        look_.characters[k] = glyph(k, ch, sides);
        look_.arms[k] = static_cast<std::uint8_t>(armsOf(look_.characters[k], sides));
      }
    }
    keepWhatReadsBackAlike();
    return std::move(look_);
  }

 private:
  static bool convertible(CellSort sort) {
    return sort == CellSort::Wire || sort == CellSort::Lead || sort == CellSort::Body ||
           sort == CellSort::Box;
  }
  CellSort sort(int k) const { return circuit_.cellSorts[k]; }
  unsigned joinedSides(int k) const { return circuit_.cellJoins[k] & kAllSides; }
  std::uint8_t charAt(int k) const { return circuit_.grid.at(k % kGridColumns, k / kGridColumns); }
  static int beside(int k, int side) {
    const int c = k % kGridColumns + kDx[side];
    const int r = k / kGridColumns + kDy[side];
    return Grid::inStorage(c, r) ? r * kGridColumns + c : -1;
  }

  static bool reachesBy(std::uint8_t ch, int side) {
    const WireChar* row = wireChar(ch);
    return row && (row->reaches & bit(side));
  }
  static bool takesBy(std::uint8_t ch, int side) {
    const WireChar* row = wireChar(ch);
    return row && (row->takes & bit(side));
  }
  bool sameGroup(int k, int j) const {
    if (j < 0) return false;
    if (sort(k) == CellSort::Box) return sort(j) == CellSort::Box;
    return (sort(j) == CellSort::Body || sort(j) == CellSort::Lead) &&
           circuit_.cellParts[j] == circuit_.cellParts[k];
  }
  // Two cells of a group whose characters both reach toward each other.
  bool meet(int k, int side) const {
    const int j = beside(k, side);
    return sameGroup(k, j) && reachesBy(charAt(k), side) && reachesBy(charAt(j), opposite(side));
  }
  // A cell that reaches into the side of a straight line (the stem of a T) joins it when it is a
  // pin's lead or a line itself, going on beyond; a sign beside a line (an op-amp's "+" and "-"
  // by its edge, a supply's "+" over its bar) stays apart.
  bool stemAt(int stem, int side) const {
    return sort(stem) == CellSort::Lead || meet(stem, opposite(side));
  }
  // Whether a cell of a block or a box joins the one on `side`, by the wire table.
  bool groupJoins(int k, int side) const {
    const int j = beside(k, side);
    if (!sameGroup(k, j)) return false;
    const std::uint8_t a = charAt(k), b = charAt(j);
    const int back = opposite(side);
    if (reachesBy(a, side) && reachesBy(b, back)) return true;
    if (reachesBy(a, side) && takesBy(b, back)) return stemAt(k, side);
    if (takesBy(a, side) && reachesBy(b, back)) return stemAt(j, back);
    return false;
  }

  // A block's cell joins the cells of its own part, a box's cell those of boxes; a wire or a pin
  // joins as the circuit found it.
  unsigned sidesOf(int k) const {
    unsigned sides = sort(k) == CellSort::Wire || sort(k) == CellSort::Lead ? joinedSides(k) : 0u;
    if (sort(k) == CellSort::Wire) return sides;
    for (int side = 0; side < 4; ++side) {
      if (groupJoins(k, side)) sides |= bit(side);
    }
    return sides;
  }

  // The character a line cell shows for the sides it joins; 0 keeps its own.
  char32_t glyph(int k, std::uint8_t ch, unsigned sides) const {
    const int count = std::popcount(sides);
    // Dots mark where wires meet; inside a part's block a T is the block's own shape.
    const bool dot = dots_ && sort(k) == CellSort::Wire;
    const bool straight = sides == kHorizontal || sides == kVertical;
    switch (ch) {
      case '-':
      case '|':
        if (sides == 0) return 0;  // a lone mark, as in a text
        if (count == 4) return kCrossing;
        if (count == 3) return dot ? box_drawing::kJunctionDot : box_drawing::lightLine(sides);
        if (count == 2 && !straight) return box_drawing::lightLine(sides);
        return ch == '-' ? kHorizontalLine : kVerticalLine;
      case '+':
        if (count == 4) return dot ? box_drawing::kJunctionDot : box_drawing::kHeavyCross;
        if (count == 3) return dot ? box_drawing::kJunctionDot : box_drawing::lightLine(sides);
        if (count == 2 && !straight) return box_drawing::lightLine(sides);
        return 0;
      case '.':
      case '\'': {
        const unsigned open = ch == '.' ? bit(Down) : bit(Up);
        if (count == 2 && (sides & open)) return box_drawing::roundedCorner(sides);
        if (sides == (kHorizontal | open)) {
          return dot ? box_drawing::kJunctionDot : box_drawing::lightLine(sides);
        }
        return 0;
      }
      default:
        return 0;
    }
  }

  static unsigned armsOf(char32_t shown, unsigned sides) {
    if (shown == 0) return 0;
    if (shown == kHorizontalLine) return kHorizontal;
    if (shown == kVerticalLine) return kVertical;
    if (shown == kCrossing || shown == box_drawing::kHeavyCross) return kAllSides;
    return sides;
  }

  // --- What comes back when the look is read as text must read as the same circuit.
  std::uint8_t readBack(int k) const {
    const char32_t shown = look_.characters[k];
    if (shown == 0) return charAt(k);
    return box_drawing::cellForCharacter(shown).value_or('?');
  }
  // A wire's character reaches out as the wire table says (any other character to every side);
  // a pin reaches out of its part.
  bool reaches(int k, int side, int toward) const {
    if (sort(k) == CellSort::Lead) return circuit_.cellParts[toward] != circuit_.cellParts[k];
    if (sort(k) != CellSort::Wire) return false;
    const WireChar* row = wireChar(readBack(k));
    return row ? (row->reaches & bit(side)) != 0 : true;
  }
  bool takes(int k, int side) const {
    if (sort(k) != CellSort::Wire) return false;
    const WireChar* row = wireChar(readBack(k));
    return row && (row->takes & bit(side)) != 0;
  }
  bool joinsAfterReading(int k, int side) const {
    const int j = beside(k, side);
    if (j < 0) return false;
    const int back = opposite(side);
    return (reaches(k, side, j) && (reaches(j, back, k) || takes(j, back))) ||
           (takes(k, side) && reaches(j, back, k));
  }
  static bool crosses(std::uint8_t ch, unsigned sides) {
    const WireChar* row = wireChar(ch);
    return row && (row->splitsAxes || (row->takes != 0 && sides == kAllSides));
  }
  // A wire cell whose character comes back changed must join the same sides and cross as
  // before; a box's cells must come back as they are (a frame is found by its characters).
  bool readsAlike(int k) const {
    const std::uint8_t was = charAt(k);
    const std::uint8_t back = readBack(k);
    if (back == was) return true;
    if (sort(k) == CellSort::Box) return false;
    if (sort(k) != CellSort::Wire) return true;
    unsigned sides = 0;
    for (int side = 0; side < 4; ++side) {
      if (joinsAfterReading(k, side)) sides |= bit(side);
    }
    return sides == joinedSides(k) && crosses(back, sides) == crosses(was, sides);
  }
  // Cells that would read back otherwise show their own character's plain form, until every
  // cell reads alike; each round only takes changes back, so it ends.
  void keepWhatReadsBackAlike() {
    bool changed = true;
    while (changed) {
      changed = false;
      for (int k = 0; k < kCells; ++k) {
        if (look_.characters[k] == 0 || readsAlike(k)) continue;
        const std::uint8_t ch = charAt(k);
        look_.characters[k] = ch == '-' ? kHorizontalLine : ch == '|' ? kVerticalLine : 0;
        look_.arms[k] = static_cast<std::uint8_t>(armsOf(look_.characters[k], 0));
        changed = true;
      }
    }
  }

  const Circuit& circuit_;
  const Grid& shown_;
  bool dots_;
  CellLook look_;
};

}  // namespace

CellLook unicodeLook(const Circuit& circuit, const Grid& shown, bool junctionDots) {
  return Converter(circuit, shown, junctionDots).run();
}

}  // namespace ombrex
