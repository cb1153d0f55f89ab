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
        show(k, sidesOf(k));
      }
    }
    dropJoinsToPlainCells();
    keepWhatReadsBackAlike();
    return std::move(look_);
  }

 private:
  void show(int k, unsigned sides) {
    sides_[k] = static_cast<std::uint8_t>(sides);
    look_.characters[k] = glyph(k, charAt(k), sides);
    look_.arms[k] = static_cast<std::uint8_t>(armsOf(look_.characters[k], sides));
  }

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

  // A diagonal takes a line on through it, an arrowhead along its own axis: a plate crossed by
  // a variable part's arrow, a source's lead bending into a transistor's arrow.
  static bool carries(std::uint8_t ch, int side) {
    switch (ch) {
      case '/':
      case '\\':
        return true;
      case '<':
      case '>':
        return side == Left || side == Right;
      case '^':
      case 'v':
        return side == Up || side == Down;
      default:
        return false;
    }
  }
  // A cell joining nothing else takes a carrier's side only when the line goes on beyond it
  // ("---/-"); a minus sign beside an op-amp's slope or an arrow's shaft stays as it is.
  unsigned carriedSides(int k, unsigned own) const {
    unsigned sides = 0;
    for (int side = 0; side < 4; ++side) {
      const int j = beside(k, side);
      if (!sameGroup(k, j) || !reachesBy(charAt(k), side) || !carries(charAt(j), side)) continue;
      const int beyond = beside(j, side);
      if (own == 0 && !(sameGroup(k, beyond) && reachesBy(charAt(beyond), opposite(side)))) {
        continue;
      }
      sides |= bit(side);
    }
    return sides;
  }
  // A sign inside a part's outline: a "-" or "|" that joins only the outline's arcs, a "+" that
  // joins no straight line (a source's "+" under its round top).
  bool isSign(int k, unsigned sides) const {
    const std::uint8_t ch = charAt(k);
    if (ch != '-' && ch != '|' && ch != '+') return false;
    for (int side = 0; side < 4; ++side) {
      if (!(sides & bit(side))) continue;
      const int j = beside(k, side);
      const std::uint8_t other = charAt(j);
      if (ch == '+' ? other == '-' || other == '|' || sort(j) == CellSort::Lead
                    : other != '(' && other != ')') {
        return false;
      }
    }
    return sides != 0;
  }
  // Joining a carrier must not change what a cell is: a line stays straight or becomes a T (a
  // plate's end beside the arrow through it is no corner, a diode's bar end beside its triangle
  // does not bend up into it), a rounded corner stays a corner.
  static bool keepsShape(std::uint8_t ch, unsigned sides) {
    const bool corner = std::popcount(sides) == 2 && sides != kHorizontal && sides != kVertical;
    if (ch == '-' || ch == '|') return !corner;
    if (ch == '.' || ch == '\'') return corner;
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
    if (sort(k) == CellSort::Box) return sides;
    if (sort(k) == CellSort::Body && isSign(k, sides)) return 0;
    // All carriers, else the first one alone that keeps the shape (a corner under one diagonal
    // and beside another bends toward the one on its open side).
    const unsigned carried = carriedSides(k, sides) & ~sides;
    if (carried == 0 || keepsShape(charAt(k), sides | carried)) return sides | carried;
    for (int side = 0; side < 4; ++side) {
      if ((carried & bit(side)) && keepsShape(charAt(k), sides | bit(side)))
        return sides | bit(side);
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

  // A block's corner does not bend into a cell of its part that shows its own character (a
  // sign, a tick of an outline): it shows its own character too. A pin's joins to wires stay.
  void dropJoinsToPlainCells() {
    bool changed = true;
    while (changed) {
      changed = false;
      for (int k = 0; k < kCells; ++k) {
        const unsigned shown = sides_[k];
        const bool corner = std::popcount(shown) == 2 && shown != kHorizontal && shown != kVertical;
        if (look_.characters[k] == 0 || !corner || sort(k) == CellSort::Wire ||
            sort(k) == CellSort::Box) {
          continue;
        }
        unsigned sides = shown;
        for (int side = 0; side < 4; ++side) {
          const int j = beside(k, side);
          if (!(sides & bit(side)) || (joinedSides(k) & bit(side)) || !sameGroup(k, j)) continue;
          const std::uint8_t other = charAt(j);
          const bool line =
              other == '-' || other == '|' || other == '+' || other == '.' || other == '\'';
          if (line && look_.characters[j] == 0) sides &= ~bit(side);
        }
        if (sides == shown) continue;
        show(k, sides);
        changed = true;
      }
    }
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
  std::vector<std::uint8_t> sides_ = std::vector<std::uint8_t>(kCells, 0);
};

}  // namespace

CellLook unicodeLook(const Circuit& circuit, const Grid& shown, bool junctionDots) {
  return Converter(circuit, shown, junctionDots).run();
}

}  // namespace ombrex
