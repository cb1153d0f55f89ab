/*
 * Reads a circuit out of a drawing: the replay of traceWriters tells which command wrote each
 * cell, and from that the Reader sorts cells into wires, texts, boxes, leads and part bodies,
 * finds the parts that still show, joins wire cells into nodes of a union-find, attaches labels,
 * numbers the nets and lists findings. read runs these stages in a fixed order, each stage reading
 * the per-cell arrays the earlier ones filled. Nodes are laid out as two per cell (the second used
 * only where a wire crosses), then one per pin, then ground, then one per label name.
 */
#include "circuit/circuit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <numeric>
#include <optional>

#include "base/messages.h"
#include "base/windows1252.h"
#include "circuit/cell_writers.h"
#include "circuit/text_item.h"
#include "circuit/union_find.h"
#include "circuit/wire_table.h"
#include "symbols/current_symbol.h"

namespace ombrex {

namespace {

using namespace circuit_cells;

// Cells are numbered k = row * kGridColumns + column throughout.
constexpr int kCells = kGridColumns * kGridRows;

using Sort = CellSort;

// A Reader is used once: read moves its results out.
class Reader {
 public:
  // With a grid given, its characters replace the replayed ones while owners and stamps stay from
  // the replay; cells past its size keep the replayed characters.
  Reader(const Document& document, const PinTable& pins, const Grid* cells)
      : document_(document), pins_(pins), writers_(traceWriters(document)) {
    if (!cells) return;
    for (int row = 0; row < cells->rows(); ++row) {
      for (int column = 0; column < cells->columns(); ++column) {
        writers_.grid.set(column, row, cells->at(column, row));
      }
    }
  }

  Circuit read() {
    sortCells();
    findTextBoxes();
    findParts();
    connectWires();
    readLabels();
    makeNets();
    findFaults();
    // Findings come out ordered by row, then column, then kind, whatever stage produced them.
    std::sort(circuit_.findings.begin(), circuit_.findings.end(),
              [](const Finding& a, const Finding& b) {
                return std::tie(a.cell.row, a.cell.column, a.kind) <
                       std::tie(b.cell.row, b.cell.column, b.kind);
              });
    circuit_.grid = writers_.grid;
    circuit_.complete = writers_.complete;
    circuit_.cellSorts = std::move(sort_);
    circuit_.cellParts = std::move(partOfCell_);
    return std::move(circuit_);
  }

 private:
  // k is split back into column (k % kGridColumns) and row.
  std::uint8_t charAt(int k) const { return writers_.grid.at(k % kGridColumns, k / kGridColumns); }
  static bool blank(std::uint8_t ch) { return ch == 0 || ch == ' '; }
  // The cell beside k on `side`, or -1 beyond the storage.
  static int beside(int k, int side) {
    const int c = k % kGridColumns + kDx[side];
    const int r = k / kGridColumns + kDy[side];
    return Grid::inStorage(c, r) ? r * kGridColumns + c : -1;
  }
  // Expects a cell with an owner: owner 0 would index kinds at -1.
  CommandKind ownerKind(int k) const { return writers_.kinds[writers_.owner[k] - 1]; }
  static Cell cellOf(int k) { return {k % kGridColumns, k / kGridColumns}; }

  // --- Which cells are wires, texts, boxes.
  void sortCells() {
    // Each non-blank cell is sorted by the kind of the command that wrote it last; a cell with a
    // character but no owner is Other.
    sort_.assign(kCells, Sort::Empty);
    fromText_.assign(kCells, false);
    for (int row = 0; row < kGridRows; ++row) {
      int k = row * kGridColumns;
      for (int column = 0; column < kGridColumns; ++column, ++k) {
        if (blank(charAt(k))) continue;
        if (writers_.owner[k] == 0) {
          sort_[k] = Sort::Other;
          continue;
        }
        switch (ownerKind(k)) {
          case CommandKind::Text: {
            // A run: the cells of this text up to a blank or another command's cell.
            TextRun run{writers_.owner[k], row, column, column, {}};
            while (column < kGridColumns && writers_.owner[k] == run.owner && !blank(charAt(k))) {
              run.text += static_cast<char>(charAt(k));
              ++column;
              ++k;
            }
            // The scan stopped one cell past the run; stepping back lets the loop's increment land
            // on that cell. "R1" at column 10 stops at 12, so right is 11 and the next look is at
            // 12.
            --column;
            --k;
            run.right = column;
            // A text made only of wire characters, such as "---", is a wire and not a label;
            // fromText_ remembers where it came from.
            const bool wire = std::all_of(run.text.begin(), run.text.end(), [](char c) {
              return isWireChar(static_cast<std::uint8_t>(c));
            });
            for (int c = run.left; c <= run.right; ++c) {
              const int at = row * kGridColumns + c;
              sort_[at] = wire ? Sort::Wire : Sort::Text;
              fromText_[at] = wire;
            }
            if (!wire) runs_.push_back(std::move(run));
            break;
          }
          case CommandKind::Char:
            // A single character counts as a wire when either wire test knows it.
            sort_[k] = isWireChar(charAt(k)) || wireChar(charAt(k)) ? Sort::Wire : Sort::Other;
            break;
          case CommandKind::Line:
          case CommandKind::MagLine:
          case CommandKind::DirLine:
            sort_[k] = Sort::Wire;
            break;
          case CommandKind::Rect:
            sort_[k] = Sort::Box;
            break;
          default:
            // Comp cells wait as Other until findParts decides whether their block still stands.
            sort_[k] = Sort::Other;  // a symbol's cell until its part is found
            break;
        }
      }
    }
  }

  // True only for wire cells that came from a text and hold one of the given characters.
  bool textWireIs(int column, int row, std::string_view chars) const {
    if (!Grid::inStorage(column, row)) return false;
    const int k = row * kGridColumns + column;
    return fromText_[k] && sort_[k] == Sort::Wire &&
           chars.find(static_cast<char>(charAt(k))) != std::string_view::npos;
  }

  // Frames drawn with text (".---." over "|   |" over "'---'", or with "+" corners) are boxes.
  void findTextBoxes() {
    // From a top-left corner the top edge is followed over '-' and the left side over '|'; the
    // first other cells are taken as the right and bottom corners, then the right side and bottom
    // edge must close. ".--." over "|  |" over "'--'" at column 0, row 0 gives right 3, bottom 2.
    for (int row = 0; row < kGridRows; ++row) {
      for (int left = 0; left < kGridColumns; ++left) {
        if (!textWireIs(left, row, ".+") || !textWireIs(left + 1, row, "-") ||
            !textWireIs(left, row + 1, "|")) {
          continue;
        }
        int right = left + 1;
        while (textWireIs(right, row, "-")) ++right;
        int bottom = row + 1;
        while (textWireIs(left, bottom, "|")) ++bottom;
        if (!textWireIs(right, row, ".+") || !textWireIs(left, bottom, "'+") ||
            !textWireIs(right, bottom, "'+")) {
          continue;
        }
        bool closed = true;
        for (int r = row + 1; r < bottom && closed; ++r) closed = textWireIs(right, r, "|");
        for (int c = left + 1; c < right && closed; ++c) closed = textWireIs(c, bottom, "-");
        if (!closed) continue;
        // The frame becomes Box, so its characters are neither wires nor wire ends.
        for (int c = left; c <= right; ++c) {
          sort_[row * kGridColumns + c] = Sort::Box;
          sort_[bottom * kGridColumns + c] = Sort::Box;
        }
        for (int r = row; r <= bottom; ++r) {
          sort_[r * kGridColumns + left] = Sort::Box;
          sort_[r * kGridColumns + right] = Sort::Box;
        }
      }
    }
  }

  // --- Parts: every stamped block of which at least half of its drawn cells still show.
  struct PartCells {
    std::array<int, kBlockColumns * kBlockRows> at;  // cell of each block cell, -1 when gone
    std::vector<std::vector<int>> pinCells;          // per pin: its cell, then its leads inward
  };

  void findParts() {
    const auto& stamps = writers_.stamps;
    // Maps a command line to its stamp, -1 for lines that stamped nothing.
    std::vector<int> stampOfLine(writers_.kinds.size(), -1);
    for (std::size_t s = 0; s < stamps.size(); ++s)
      stampOfLine[stamps[s].line] = static_cast<int>(s);
    std::vector<int> shown(stamps.size(), 0);
    // A cell shows for its stamp only while the comp is still its last writer and it was not taken
    // as a wire, text or box.
    for (int k = 0; k < kCells; ++k) {
      if (writers_.owner[k] == 0 || sort_[k] != Sort::Other || charAt(k) == ' ') continue;
      if (ownerKind(k) != CommandKind::Comp) continue;
      const int s = stampOfLine[writers_.owner[k] - 1];
      if (s >= 0) ++shown[s];
    }
    std::vector<int> partOfStamp(stamps.size(), -1);
    for (std::size_t s = 0; s < stamps.size(); ++s) {
      const auto& stamp = stamps[s];
      // At least half the drawn cells must show: with 7 drawn, 4 showing (8 >= 7) keeps the part
      // and 3 (6 < 7) drops it; blank blocks and the eraser make no part.
      if (stamp.drawn == 0 || 2 * shown[s] < stamp.drawn) continue;
      if (stamp.symbol == document_.symbols().eraserNumber()) continue;
      partOfStamp[s] = static_cast<int>(circuit_.parts.size());
      CircuitPart& part = circuit_.parts.emplace_back();
      part.line = stamp.line;
      part.symbol = stamp.symbol;
      part.symbolName = document_.symbols().name(stamp.symbol);
      PartCells& cells = partCells_.emplace_back();
      cells.at.fill(-1);
    }
    // The stamp arrays survive later wires over a cell, so a block cell is found where a wire now
    // covers it; a deleted one stays -1.
    for (int k = 0; k < kCells; ++k) {
      if (writers_.stamp[k] == 0) continue;
      const int s = stampOfLine[writers_.stamp[k] - 1];
      if (s < 0 || partOfStamp[s] < 0) continue;
      partCells_[partOfStamp[s]].at[writers_.stampCell[k]] = k;
    }

    partOfCell_.assign(kCells, -1);
    pinOfCell_.assign(kCells, -1);
    for (std::size_t s = 0; s < stamps.size(); ++s) {
      if (partOfStamp[s] >= 0) placePart(stamps[s], partOfStamp[s]);
    }
  }

  void placePart(const CellWriters::Stamped& stamp, int p) {
    CircuitPart& part = circuit_.parts[p];
    PartCells& cells = partCells_[p];
    const SymbolBlock& table = document_.symbols().block(stamp.symbol, stamp.orientation);
    // A mirrored block is read from the right and each character flipped by mirrorChar.
    const auto blockChar = [&](int column, int row) {
      return stamp.isMirrored ? mirrorChar(table.at(kBlockColumns - 1 - column, row))
                              : table.at(column, row);
    };
    std::vector<BlockPin> generic;
    const SymbolPins* entry = pins_.find(part.symbolName);
    // A symbol in the pin table gives its role, its need of a value and its pins for this
    // orientation and mirroring.
    if (entry) {
      part.role = entry->role;
      part.needsValue = entry->needsValue;
    } else {
      // A symbol of the user's own: a pin at every lead on the block's edge.
      for (int c = 0; c < kBlockColumns; ++c) {
        // Generic pins are taken top edge, bottom edge, left side, right side, and named "1", "2"
        // and so on in that order.
        if (blockChar(c, 0) == '|') generic.push_back({"", c, 0});
      }
      for (int c = 0; c < kBlockColumns; ++c) {
        if (blockChar(c, kBlockRows - 1) == '|') generic.push_back({"", c, kBlockRows - 1});
      }
      for (int r = 0; r < kBlockRows; ++r) {
        if (blockChar(0, r) == '-') generic.push_back({"", 0, r});
      }
      for (int r = 0; r < kBlockRows; ++r) {
        if (blockChar(kBlockColumns - 1, r) == '-') generic.push_back({"", kBlockColumns - 1, r});
      }
      for (std::size_t i = 0; i < generic.size(); ++i) generic[i].name = std::to_string(i + 1);
    }
    // Pushed before the pins so that part p's pins hold the ids firstPins_[p] onward, one after
    // another.
    firstPins_.push_back(static_cast<int>(pinParts_.size()));
    const std::vector<BlockPin>& blockPins =
        entry ? entry->inBlock(stamp.orientation, stamp.isMirrored) : generic;

    // The block's 9 x 6 cells where its drawn cells now stand (taller when a row was inserted
    // through it).
    for (int t = 0; t < kBlockColumns * kBlockRows; ++t) {
      if (cells.at[t] < 0) continue;
      const int left = cells.at[t] % kGridColumns - t % kBlockColumns;
      const int top = cells.at[t] / kGridColumns - t / kBlockColumns;
      part.box.unite({left, top, left + kBlockColumns - 1, top + kBlockRows - 1});
    }
    // A cell this comp both wrote and stamped last, so no wire or other block covers it.
    const auto owned = [&](int k) {
      return k >= 0 && writers_.owner[k] == stamp.line + 1 && writers_.stamp[k] == stamp.line + 1;
    };
    for (const BlockPin& pin : blockPins) {
      const int k = cells.at[pin.row * kBlockColumns + pin.column];
      if (k < 0) continue;  // its cell was deleted or stamped over
      const int id = static_cast<int>(pinParts_.size());
      pinParts_.push_back(p);
      pinIndex_.push_back(static_cast<int>(part.pins.size()));
      part.pins.push_back({pin.name, cellOf(k)});
      std::vector<int>& leads = cells.pinCells.emplace_back();
      leads.push_back(k);
      // The lead runs inward from the edge as long as the pin's character repeats.
      const std::uint8_t ch = blockChar(pin.column, pin.row);
      int dc = 0, dr = 0;
      // The step points inward from the edge; a '-' pin steps only sideways and a '|' pin only up
      // or down.
      if (pin.row == 0) dr = 1;
      if (pin.row == kBlockRows - 1) dr = -1;
      if (pin.column == 0) dc = 1;
      if (pin.column == kBlockColumns - 1) dc = -1;
      if (ch == '-') dr = 0;
      if (ch == '|') dc = 0;
      // The lead ends at the first different character or at the block's edge; deleted cells along
      // it are skipped and the walk goes on.
      for (int c = pin.column + dc, r = pin.row + dr;
           (dc || dr) && c >= 0 && c < kBlockColumns && r >= 0 && r < kBlockRows &&
           blockChar(c, r) == ch;
           c += dc, r += dr) {
        if (cells.at[r * kBlockColumns + c] >= 0) leads.push_back(cells.at[r * kBlockColumns + c]);
      }
      // Uncovered leads become Lead cells of the pin; a pin cell covered by a wire joins that wire
      // later, along the axis of the edge it sits on.
      for (const int lead : leads) {
        if (owned(lead)) {
          sort_[lead] = Sort::Lead;
          pinOfCell_[lead] = id;
          partOfCell_[lead] = p;
        } else if (lead == k && sort_[lead] == Sort::Wire) {
          pinsOnWires_.push_back({id, lead, pin.row == 0 || pin.row == kBlockRows - 1});
        }
      }
    }
    // The rest of the block's own cells belong to the part; spaces keep their sort and only
    // characters become Body.
    for (int t = 0; t < kBlockColumns * kBlockRows; ++t) {
      const int k = cells.at[t];
      if (!owned(k) || sort_[k] == Sort::Lead) continue;
      if (charAt(k) != ' ') sort_[k] = Sort::Body;
      partOfCell_[k] = p;
    }
  }

  // --- Wires: which sides of each cell join the cell beside it.
  bool reaches(int k, int side) const {
    // A lead reaches every neighbour that is not of its own part.
    if (sort_[k] == Sort::Lead) {
      const int j = beside(k, side);
      return j >= 0 && partOfCell_[j] != partOfCell_[k];
    }
    if (sort_[k] != Sort::Wire) return false;
    const WireChar* row = wireChar(charAt(k));
    // A wire character with no table row reaches all four sides.
    return row ? (row->reaches & bit(side)) != 0 : true;
  }
  bool takes(int k, int side) const {
    if (sort_[k] != Sort::Wire) return false;
    const WireChar* row = wireChar(charAt(k));
    return row && (row->takes & bit(side)) != 0;
  }
  // One side must reach and the other reach or take; two cells that only take never join. The test
  // gives the same answer seen from either cell.
  bool joins(int k, int side) const {
    const int j = beside(k, side);
    if (j < 0) return false;
    const int back = opposite(side);
    return (reaches(k, side) && (reaches(j, back) || takes(j, back))) ||
           (takes(k, side) && reaches(j, back));
  }

  // The node of cell k that a wire arriving on `side` meets.
  int nodeOf(int k, int side) const {
    // A lead meets its pin's node from any side.
    if (sort_[k] == Sort::Lead) return pinNode(pinOfCell_[k]);
    // A split cell has two nodes: the sides across its stroke (up and down for '-', left and right
    // for '|', up and down for any other character) meet 2k + 1, the rest meet 2k.
    const unsigned across = charAt(k) == '-' ? kVertical : charAt(k) == '|' ? kHorizontal : 0;
    const bool split =
        split_[k] && ((across & bit(side)) != 0 || (across == 0 && (kVertical & bit(side)) != 0));
    return 2 * k + (split ? 1 : 0);
  }
  // Pin nodes follow the 2 * kCells cell nodes; ground follows the pins and names follow ground.
  int pinNode(int pin) const { return 2 * kCells + pin; }
  int nameNode(const std::string& name) {
    // Any ground name goes to the one ground node.
    if (namesGround(name)) return groundNode();
    // A repeated name finds its earlier entry and so the same node.
    const auto [it, added] = names_.emplace(name, static_cast<int>(names_.size()));
    return nameBase() + it->second;
  }
  int groundNode() const { return 2 * kCells + static_cast<int>(pinParts_.size()); }
  int nameBase() const { return groundNode() + 1; }

  void connectWires() {
    sides_.assign(kCells, 0);
    split_.assign(kCells, false);
    links_.assign(kCells, 0);
    for (int k = 0; k < kCells; ++k) {
      if (sort_[k] != Sort::Wire && sort_[k] != Sort::Lead) continue;
      for (int side = 0; side < 4; ++side) {
        if (joins(k, side)) sides_[k] |= bit(side);
      }
      if (sort_[k] != Sort::Wire) continue;
      const WireChar* row = wireChar(charAt(k));
      // A straight wire with wires on all four sides crosses; a hop always does.
      split_[k] = row && (row->splitsAxes || (row->takes != 0 && sides_[k] == kAllSides));
    }
    // Room for a few hundred label names; the union grows when more come.
    uf_ = UnionFind(static_cast<std::size_t>(nameBase()) + 256);
    for (int k = 0; k < kCells; ++k) {
      // Joins are the same from both cells, so looking right and down pairs every join exactly
      // once.
      for (const int side : {Right, Down}) {
        if ((sides_[k] & bit(side)) == 0) continue;
        const int j = beside(k, side);
        uf_.unite(nodeOf(k, side), nodeOf(j, opposite(side)));
      }
    }
    // The cells of a direction line join along the line, whatever their characters.
    for (const CellWriters::DirectionLine& line : writers_.directionLines) {
      const auto owner = static_cast<std::uint32_t>(line.line + 1);
      for (std::size_t i = 1; i < line.cells.size(); ++i) {
        const int a = static_cast<int>(cellIndex(line.cells[i - 1].column, line.cells[i - 1].row));
        const int b = static_cast<int>(cellIndex(line.cells[i].column, line.cells[i].row));
        // A step joins only cells the line still owns that are still wires; a repeated cell is
        // skipped.
        if (a == b || writers_.owner[a] != owner || writers_.owner[b] != owner) continue;
        if (sort_[a] != Sort::Wire || sort_[b] != Sort::Wire) continue;
        uf_.unite(2 * a, 2 * b);
        // Each step is counted on both its cells, which findWireEnds adds to their joined sides.
        circuit_.lineSteps.push_back({cellOf(a), cellOf(b), line.line});
        ++links_[a];
        ++links_[b];
      }
    }
    for (const PinOnWire& on : pinsOnWires_) {
      // A pin on the top or bottom edge meets the covering wire's up-side node, others its
      // left-side node, so a split wire cell gives the pin the branch along its lead.
      uf_.unite(pinNode(on.pin), nodeOf(on.cell, on.vertical ? Up : Left));
      ++links_[on.cell];
    }
    // A pin's cell and its leads are one node.
    for (int k = 0; k < kCells; ++k) {
      if (sort_[k] == Sort::Lead) uf_.unite(2 * k, pinNode(pinOfCell_[k]));
    }
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      const CircuitPart& part = circuit_.parts[p];
      const int first = firstPin(static_cast<int>(p));
      const int count = static_cast<int>(part.pins.size());
      // Joints join all their pins, crossings pair pins 1 with 2 and 3 with 4, and ground pins
      // join the ground node.
      switch (part.role) {
        case SymbolRole::Joint:
          for (int i = 1; i < count; ++i) uf_.unite(pinNode(first), pinNode(first + i));
          break;
        case SymbolRole::Crossing:
          if (count >= 2) uf_.unite(pinNode(first), pinNode(first + 1));
          if (count >= 4) uf_.unite(pinNode(first + 2), pinNode(first + 3));
          break;
        case SymbolRole::Ground:
          for (int i = 0; i < count; ++i) uf_.unite(pinNode(first + i), groundNode());
          break;
        default:
          break;
      }
    }
  }

  int firstPin(int part) const { return firstPins_[part]; }

  // --- Labels.
  bool wireOrLead(int column, int row) const {
    if (!Grid::inStorage(column, row)) return false;
    const Sort sort = sort_[row * kGridColumns + column];
    return sort == Sort::Wire || sort == Sort::Lead;
  }
  // A wire directly left or right of one of its runs, where a net label would take it; a text
  // above or below a wire does not touch it.
  bool touchesWire(const TextItem& item) const {
    for (const TextRun& run : item.runs) {
      if (wireOrLead(run.left - 1, run.row) || wireOrLead(run.right + 1, run.row)) return true;
    }
    return false;
  }

  // The part of `role` nearest to the text, within two cells of its block.
  int nearestPart(const TextItem& item, SymbolRole role) const {
    // The key starts at gap 3, so only parts within two cells are taken; among them the smallest
    // gap wins, then the smallest centre distance, and on a tie the earlier part.
    int best = -1;
    std::pair<int, int> bestKey{3, 0};
    for (const int p : partsNearRow_[item.row()]) {
      const CircuitPart& part = circuit_.parts[p];
      if (part.role != role) continue;
      // centre counts the column distance of the doubled centres plus twice the row distance of
      // the box's middle row.
      const int gap = gapTo(part.box, item.row(), item.left(), item.right());
      const int centre = std::abs((part.box.left + part.box.right) - (item.left() + item.right())) +
                         2 * std::abs((part.box.top + part.box.bottom) / 2 - item.row());
      if (std::pair{gap, centre} < bestKey) {
        bestKey = {gap, centre};
        best = p;
      }
    }
    return best;
  }

  // labelNodes_ runs beside labels; -1 until a net name gives it a node.
  void addLabel(LabelKind kind, const std::string& text, const TextRun& run, int part = -1) {
    labelNodes_.push_back(-1);
    circuit_.labels.push_back({kind, text, {run.left, run.row}, part, -1});
  }

  // A horizontal wire's end at `column` whose side toward the text is open.
  bool wireEndAt(int column, int row, int sideTowardText) const {
    if (!Grid::inStorage(column, row)) return false;
    const int k = row * kGridColumns + column;
    // The wire must be open toward the text and joined on the far side, so it ends there.
    return sort_[k] == Sort::Wire && (sides_[k] & bit(sideTowardText)) == 0 &&
           (sides_[k] & bit(opposite(sideTowardText))) != 0;
  }

  // The wire cell a run names: directly beside its first or last character, or a horizontal
  // wire's end across one blank.
  int namedWire(const TextRun& run) const {
    // A wire right beside the run wins, left first; otherwise a wire end one blank away. In "----
    // VIN" with the text at column 5, cell 4 is blank and cell 3 ends the wire, so 3 is named.
    if (wireOrLead(run.left - 1, run.row)) return run.row * kGridColumns + run.left - 1;
    if (wireOrLead(run.right + 1, run.row)) return run.row * kGridColumns + run.right + 1;
    const auto empty = [this](int column, int row) {
      return Grid::inStorage(column, row) && sort_[row * kGridColumns + column] == Sort::Empty;
    };
    if (empty(run.left - 1, run.row) && wireEndAt(run.left - 2, run.row, Right)) {
      return run.row * kGridColumns + run.left - 2;
    }
    if (empty(run.right + 1, run.row) && wireEndAt(run.right + 2, run.row, Left)) {
      return run.row * kGridColumns + run.right + 2;
    }
    return -1;
  }

  void readLabels() {
    // The texts, each the runs of one command on one row, in reading order.
    std::vector<TextItem> items;
    std::vector<std::vector<int>> itemsOfRow(kGridRows);
    // runs_ is in reading order, so runs of one command on one row come one after another and form
    // one item, as "R1 10k" forms one item of two runs.
    for (TextRun& run : runs_) {
      if (!items.empty() && items.back().runs.back().owner == run.owner &&
          items.back().row() == run.row) {
        items.back().runs.push_back(std::move(run));
      } else {
        itemsOfRow[run.row].push_back(static_cast<int>(items.size()));
        items.push_back({{std::move(run)}});
      }
    }
    partsNearRow_.assign(kGridRows, {});
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      const CellRect& box = circuit_.parts[p].box;
      // Each part is listed on every row from two above its box to two below, clamped to the
      // storage.
      for (int r = std::max(0, box.top - 2); r <= std::min(kGridRows - 1, box.bottom + 2); ++r) {
        partsNearRow_[r].push_back(static_cast<int>(p));
      }
    }
    // The order decides who claims a text: part labels first, then supply names, then net names,
    // comments and directives from the rest.
    readPartLabels(items, itemsOfRow);
    readSupplyLabels(items);
    readNetLabels(items);
  }

  // A text starting with '.' is a directive.
  static bool isDirective(const TextItem& item) { return item.runs[0].text[0] == '.'; }

  // Part labels: a reference beside a part, its value after it or on the next row.
  void readPartLabels(std::vector<TextItem>& items,
                      const std::vector<std::vector<int>>& itemsOfRow) {
    for (TextItem& item : items) {
      // A reference needs a Part-role part near it that has none yet; the first reference in
      // reading order takes the part.
      if (isDirective(item) || !readsAsReference(item.runs[0].text) || touchesWire(item)) continue;
      const int p = nearestPart(item, SymbolRole::Part);
      if (p < 0 || !circuit_.parts[p].reference.empty()) continue;
      CircuitPart& part = circuit_.parts[p];
      item.used = true;
      part.reference = item.runs[0].text;
      part.labelCell = {item.left(), item.row()};
      addLabel(LabelKind::Reference, part.reference, item.runs[0], p);
      part.value = item.rest();
      // Text after the reference on the same row is its value; without it the value is looked for
      // on the next row.
      if (!part.value.empty()) {
        addLabel(LabelKind::Value, part.value, item.runs[1], p);
        continue;
      }
      if (item.row() + 1 >= kGridRows) continue;
      // The first unused item below that overlaps the reference's columns and is plain text
      // becomes the value.
      for (const int n : itemsOfRow[item.row() + 1]) {
        TextItem& below = items[n];
        if (below.used || below.left() > item.right() || below.right() < item.left() ||
            isDirective(below) || readsAsReference(below.runs[0].text) || touchesWire(below)) {
          continue;
        }
        below.used = true;
        part.value = below.whole();
        addLabel(LabelKind::Value, part.value, below.runs[0], p);
        break;
      }
    }
  }

  // A supply rail's net is named by the text beside it, else "VCC".
  void readSupplyLabels(std::vector<TextItem>& items) {
    std::vector<int> supplyNamed(circuit_.parts.size(), 0);
    for (TextItem& item : items) {
      if (item.used || isDirective(item) || readsAsReference(item.runs[0].text)) continue;
      // Each supply takes at most one name, from the first unused text near it, and all its pins
      // join that name's node.
      const int p = nearestPart(item, SymbolRole::Supply);
      if (p < 0 || supplyNamed[p]) continue;
      supplyNamed[p] = 1;
      item.used = true;
      const int node = nameNode(item.runs[0].text);
      // The name just added may lie past the union's end, so the union grows before it is used.
      growUnion();
      for (int i = 0; i < static_cast<int>(circuit_.parts[p].pins.size()); ++i) {
        uf_.unite(pinNode(firstPin(p) + i), node);
      }
      addLabel(LabelKind::NetName, item.runs[0].text, item.runs[0]);
      labelNodes_.back() = node;
    }
    // Every unnamed supply joins the one "VCC" node.
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      if (circuit_.parts[p].role != SymbolRole::Supply || supplyNamed[p]) continue;
      const int node = nameNode("VCC");
      growUnion();
      for (int i = 0; i < static_cast<int>(circuit_.parts[p].pins.size()); ++i) {
        uf_.unite(pinNode(firstPin(static_cast<int>(p)) + i), node);
      }
    }
  }

  // Net labels, and what is left: directives and comments.
  void readNetLabels(std::vector<TextItem>& items) {
    labelled_.assign(kCells, false);
    for (TextItem& item : items) {
      if (item.used) continue;
      if (isDirective(item)) {
        addLabel(LabelKind::Directive, item.whole(), item.runs[0]);
        continue;
      }
      bool named = false;
      for (const TextRun& run : item.runs) {
        // A run that reads as a value or reference names no net, unless it names ground.
        if (!namesGround(run.text) && (readsAsValue(run.text) || readsAsReference(run.text))) {
          continue;
        }
        const int wire = namedWire(run);
        if (wire < 0) continue;
        const int node = nameNode(run.text);
        growUnion();
        // A wire left of the run meets the name on its right side, one to the right on its left
        // side, which picks the horizontal node of a split cell.
        const int side = wire % kGridColumns < run.left ? Right : Left;
        uf_.unite(node, sort_[wire] == Sort::Lead ? pinNode(pinOfCell_[wire]) : nodeOf(wire, side));
        labelled_[wire] = true;
        addLabel(LabelKind::NetName, run.text, run);
        labelNodes_.back() = node;
        circuit_.labels.back().wire = cellOf(wire);
        named = true;
      }
      // A text that named no wire is kept as a comment.
      if (!named) addLabel(LabelKind::Comment, item.whole(), item.runs[0]);
    }
  }

  void growUnion() {
    // Room up to the newest name's node; the union doubles that and each new entry starts as its
    // own parent.
    const std::size_t want = static_cast<std::size_t>(nameBase()) + names_.size() + 1;
    const std::size_t had = uf_.parent.size();
    if (want <= had) return;
    uf_.parent.resize(want * 2);
    std::iota(uf_.parent.begin() + static_cast<std::ptrdiff_t>(had), uf_.parent.end(),
              static_cast<int>(had));
  }

  // --- Nets: the groups that hold a wire or a pin.
  void makeNets() {
    // Nets are numbered as first reached: wire and lead cells row by row, then pins.
    std::vector<int> netOfRoot(uf_.parent.size(), -1);
    const auto netOf = [&](int node) {
      const int root = uf_.find(node);
      if (netOfRoot[root] < 0) {
        netOfRoot[root] = static_cast<int>(circuit_.nets.size());
        circuit_.nets.emplace_back();
      }
      return netOfRoot[root];
    };
    circuit_.cellNets.assign(kCells, -1);
    for (int k = 0; k < kCells; ++k) {
      // A wire cell's net is the one met from its left; a split cell's other net is recorded as a
      // crossing below.
      if (sort_[k] == Sort::Wire) circuit_.cellNets[k] = netOf(nodeOf(k, Left));
      if (sort_[k] == Sort::Lead) circuit_.cellNets[k] = netOf(pinNode(pinOfCell_[k]));
    }
    for (std::size_t id = 0; id < pinParts_.size(); ++id) {
      circuit_.parts[pinParts_[id]].pins[pinIndex_[id]].net = netOf(pinNode(static_cast<int>(id)));
    }
    // Names are visited in alphabetical order and the first claims a net; a name whose node
    // reached no wire or pin makes no net.
    for (const auto& [name, index] : names_) {
      const int root = uf_.find(nameBase() + index);
      if (netOfRoot[root] >= 0 && circuit_.nets[netOfRoot[root]].name.empty()) {
        circuit_.nets[netOfRoot[root]].name = name;
      }
    }
    const int ground = uf_.find(groundNode());
    // The ground net is called "0", over any label name it carries.
    if (netOfRoot[ground] >= 0) circuit_.nets[netOfRoot[ground]].name = "0";
    // Only nets found above: a hop with nothing across it makes no net of its own.
    for (int k = 0; k < kCells; ++k) {
      // Only split cells joined up or down can carry a second net.
      if (sort_[k] != Sort::Wire || !split_[k] || (sides_[k] & kVertical) == 0) continue;
      const int net = netOfRoot[uf_.find(nodeOf(k, Up))];
      if (net >= 0 && net != circuit_.cellNets[k]) circuit_.crossings.push_back({cellOf(k), net});
    }
    for (std::size_t i = 0; i < circuit_.labels.size(); ++i) {
      if (labelNodes_[i] >= 0) circuit_.labels[i].net = netOfRoot[uf_.find(labelNodes_[i])];
    }
    circuit_.cellJoins.assign(kCells, 0);
    for (int k = 0; k < kCells; ++k) {
      // The joined sides, with kSplitAxes added for a split cell.
      circuit_.cellJoins[k] =
          static_cast<std::uint8_t>(sides_[k] | (split_[k] ? Circuit::kSplitAxes : 0));
    }
  }

  // --- Findings.
  void add(FindingKind kind, Cell cell, std::string subject = {}) {
    circuit_.findings.push_back({kind, cell, std::move(subject)});
  }
  std::string partName(const CircuitPart& part) const {
    return windows1252ToUtf8(part.reference.empty() ? part.symbolName : part.reference);
  }

  void findFaults() {
    // With no parts, a joined wire made of text gives one DrawingWithoutParts finding in place of
    // the wire-end findings.
    bool anyParts = !circuit_.parts.empty();
    int pastedWire = -1;
    for (int k = 0; k < kCells && !anyParts; ++k) {
      if (sort_[k] == Sort::Wire && fromText_[k] && sides_[k] != 0) {
        pastedWire = k;
        break;
      }
    }
    if (pastedWire >= 0) {
      add(FindingKind::DrawingWithoutParts, cellOf(pastedWire));
    } else {
      findWireEnds();
    }
    findPinFaults();
    findLabelFaults();
    findUngrounded();
  }

  void findWireEnds() {
    for (int k = 0; k < kCells; ++k) {
      if (sort_[k] != Sort::Wire) continue;
      // A wire cell joined on at most one side, counting direction-line steps, is an end, unless a
      // label names it or it is an 'o'.
      const int joined = std::popcount(sides_[k]) + links_[k];
      if (joined > 1 || labelled_[k] || charAt(k) == 'o') continue;
      if (joined == 0 && fromText_[k]) continue;  // a lone mark in a text, not a wire
      const WireChar* row = wireChar(charAt(k));
      const unsigned reach = row ? row->reaches : kAllSides;
      FindingKind kind = FindingKind::LooseWireEnd;
      std::string subject;
      // The open sides the character reaches say what the end meets: a part body outranks a box,
      // and nothing at all leaves a loose end.
      for (int side = 0; side < 4; ++side) {
        const int j = beside(k, side);
        if ((reach & bit(side)) == 0 || (sides_[k] & bit(side)) != 0 || j < 0) continue;
        if (sort_[j] == Sort::Body) {
          kind = FindingKind::WireIntoBody;
          subject = partName(circuit_.parts[partOfCell_[j]]);
        } else if (sort_[j] == Sort::Box && kind == FindingKind::LooseWireEnd) {
          kind = FindingKind::WireAtBox;
        }
      }
      add(kind, cellOf(k), subject);
    }
  }

  void findPinFaults() {
    std::vector<bool> wired(pinParts_.size(), false);
    for (int k = 0; k < kCells; ++k) {
      if (sort_[k] == Sort::Lead && sides_[k] != 0) wired[pinOfCell_[k]] = true;
    }
    for (const PinOnWire& on : pinsOnWires_) wired[on.pin] = true;
    for (std::size_t p = 0; p < circuit_.parts.size(); ++p) {
      const CircuitPart& part = circuit_.parts[p];
      const int first = firstPin(static_cast<int>(p));
      const bool oneIsEnough = part.role == SymbolRole::Ground || part.role == SymbolRole::Supply;
      bool any = false;
      for (std::size_t i = 0; i < part.pins.size(); ++i) any = any || wired[first + i];
      for (std::size_t i = 0; i < part.pins.size(); ++i) {
        // Ground and supply parts need one wired pin: with none, only their first pin is reported,
        // without a pin name.
        if (wired[first + i] || (oneIsEnough && (any || i > 0))) continue;
        add(FindingKind::PinWithoutWire, part.pins[i].cell,
            partName(part) + (oneIsEnough ? "" : ":" + part.pins[i].name));
      }
    }
  }

  void findLabelFaults() {
    std::map<std::string, int> seen;
    for (const CircuitPart& part : circuit_.parts) {
      if (part.role != SymbolRole::Part) continue;
      if (part.reference.empty()) {
        add(FindingKind::NoReference, {part.box.left, part.box.top}, partName(part));
        continue;
      }
      if (part.needsValue && part.value.empty()) {
        add(FindingKind::NoValue, part.labelCell, partName(part));
      }
      // The count before the increment is 1 only at the second part with a reference, so each
      // repeated reference is reported once, there.
      if (seen[part.reference]++ == 1) {
        add(FindingKind::DuplicateReference, part.labelCell, partName(part));
      }
    }
  }

  // Each group of parts joined by nets needs a ground.
  void findUngrounded() {
    // Nets joined through any part's pins form groups; a group holding the "0" net is grounded.
    UnionFind groups(circuit_.nets.size());
    std::vector<bool> grounded(circuit_.nets.size(), false);
    for (std::size_t n = 0; n < circuit_.nets.size(); ++n)
      grounded[n] = circuit_.nets[n].name == "0";
    for (const CircuitPart& part : circuit_.parts) {
      for (std::size_t i = 1; i < part.pins.size(); ++i) {
        if (part.pins[0].net >= 0 && part.pins[i].net >= 0) {
          groups.unite(part.pins[0].net, part.pins[i].net);
        }
      }
    }
    std::vector<bool> groundedGroup(circuit_.nets.size(), false);
    for (std::size_t n = 0; n < circuit_.nets.size(); ++n) {
      if (grounded[n]) groundedGroup[groups.find(static_cast<int>(n))] = true;
    }
    std::vector<bool> told(circuit_.nets.size(), false);
    // One NoGround per ungrounded group, at the first Part-role part in it.
    for (const CircuitPart& part : circuit_.parts) {
      if (part.role != SymbolRole::Part || part.pins.empty() || part.pins[0].net < 0) continue;
      const int group = groups.find(part.pins[0].net);
      if (groundedGroup[group] || told[group]) continue;
      told[group] = true;
      add(FindingKind::NoGround, {part.box.left, part.box.top}, partName(part));
    }
  }

  struct PinOnWire {
    int pin;
    int cell;
    bool vertical;
  };

  const Document& document_;
  const PinTable& pins_;
  CellWriters writers_;
  Circuit circuit_;
  std::vector<Sort> sort_;
  // True for wire cells that came from a text command.
  std::vector<bool> fromText_;
  std::vector<TextRun> runs_;
  std::vector<PartCells> partCells_;
  std::vector<int> partOfCell_;
  std::vector<int> pinOfCell_;
  std::vector<int> pinParts_;   // per pin id: its part
  std::vector<int> pinIndex_;   // per pin id: its place among the part's pins
  std::vector<int> firstPins_;  // per part: the id of its first pin
  std::vector<PinOnWire> pinsOnWires_;
  // A bit per side that joins the neighbouring cell.
  std::vector<unsigned> sides_;
  std::vector<bool> split_;
  // The direction-line steps and pins on wires each cell takes part in.
  std::vector<int> links_;
  std::vector<bool> labelled_;
  std::vector<std::vector<int>> partsNearRow_;
  std::map<std::string, int> names_;
  std::vector<int> labelNodes_;
  // A placeholder; connectWires makes the real union once the pin count is known.
  UnionFind uf_{0};
};

}  // namespace

Circuit readCircuit(const Document& document, const PinTable& pins) {
  return Reader(document, pins, nullptr).read();
}

// The given grid supplies the characters; the document still supplies who wrote each cell.
Circuit readCircuit(const Document& document, const PinTable& pins, const Grid& cells) {
  return Reader(document, pins, &cells).read();
}

}  // namespace ombrex
