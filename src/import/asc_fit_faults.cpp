/*
 * Counts the faults of a fitted drawing by painting its commands into a map of inked cells, each
 * remembering the kind and the command that drew it last, then adds the circuit's findings by
 * kind. Commands are taken in list order, so whether a cell counts depends on what was drawn there
 * before; commands that do not parse are skipped.
 */
#include "import/asc_fit_faults.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "document/command.h"

namespace ombrex {
namespace {

// Who drew a cell: a wire, a symbol (by its command) or a text row.
struct Owner {
  // Label marks a text that starts exactly where a fitted label starts; any other text is Text.
  enum Kind : std::uint8_t { Wire, Symbol, Label, Text } kind = Wire;
  std::size_t command = 0;
};

// Keys stay distinct for x from 0 to 1023 in any row.
int key(int x, int y) {
  return y * 1024 + x;
}

}  // namespace

FitFaults countFitFaults(const CommandList& commands, const std::vector<FittedLabelCells>& labels,
                         const SymbolTable& symbols, const Circuit& circuit) {
  FitFaults faults;
  std::set<std::pair<long long, long long>> labelStarts;
  for (const FittedLabelCells& label : labels) labelStarts.insert({label.x, label.y});
  std::unordered_map<int, Owner> cells;
  // Symbols and texts are laid over the wires; a cell counts once, for what lands on it last.
  auto land = [&](int x, int y, Owner owner) {
    const auto [it, added] = cells.try_emplace(key(x, y), owner);
    if (added) return;
    const Owner under = it->second;
    // A text over a wire or a symbol counts as text over drawing. Any other non-wire over another
    // command's ink counts as glyph over glyph, but over a wire only a label counts; a symbol
    // landing on a wire counts nothing.
    if (owner.kind == Owner::Text && under.kind != Owner::Text) {
      ++faults.textsOverDrawing;
    } else if (owner.kind != Owner::Wire && under.command != owner.command &&
               (under.kind != Owner::Wire || owner.kind == Owner::Label)) {
      ++faults.glyphsOverGlyphs;
    }
    it->second = owner;
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    Command c;
    if (readCommand(commands[i], c) != ParseStatus::Ok) continue;
    const auto& n = c.numbers;
    switch (c.kind) {
      case CommandKind::Line:
      case CommandKind::Rect: {
        // A rectangle draws its edge only: a box's name inside it covers nothing.
        const int left = std::min(n[1], n[3]), right = std::max(n[1], n[3]);
        const int top = std::min(n[2], n[4]), bottom = std::max(n[2], n[4]);
        for (int x = left; x <= right; ++x) {
          for (int y = top; y <= bottom; ++y) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            if (edge || c.kind == CommandKind::Line)
              cells.try_emplace(key(x, y), Owner{Owner::Wire, i});
          }
        }
        break;
      }
      case CommandKind::Comp: {
        if (!symbols.has(n[0])) break;
        const SymbolBlock& block = symbols.block(n[0], n[1]);
        for (int r = 0; r < kBlockRows; ++r) {
          for (int col = 0; col < kBlockColumns; ++col) {
            // A mirrored part reads its block columns backwards; block cells holding 0 are blank
            // and claim nothing.
            const int from = c.flag == 's' ? kBlockColumns - 1 - col : col;
            if (block.at(from, r) == 0) continue;
            // A lead on its own wire is where the wire belongs.
            const auto under = cells.find(key(n[2] + col, n[3] + r));
            const bool edge = r == 0 || r == kBlockRows - 1 || col == 0 || col == kBlockColumns - 1;
            if (edge && under != cells.end() && under->second.kind == Owner::Wire) continue;
            land(n[2] + col, n[3] + r, Owner{Owner::Symbol, i});
          }
        }
        break;
      }
      case CommandKind::Text: {
        const bool label = labelStarts.contains({n[0], n[1]});
        // Spaces are not ink, so the gaps in a text cover nothing.
        for (std::size_t k = 0; k < c.text.size(); ++k) {
          if (c.text[k] == ' ') continue;
          land(n[0] + static_cast<int>(k), n[1], Owner{label ? Owner::Label : Owner::Text, i});
        }
        break;
      }
      default:
        break;
    }
  }
  // Each finding counts once, under the fault its kind stands for; other kinds are ignored.
  for (const Finding& finding : circuit.findings) {
    switch (finding.kind) {
      case FindingKind::WireIntoBody:
        ++faults.wiresThroughBodies;
        break;
      case FindingKind::NoReference:
        ++faults.labelsAstray;
        break;
      case FindingKind::PinWithoutWire:
      case FindingKind::LooseWireEnd:
        ++faults.pinsApart;
        break;
      default:
        break;
    }
  }
  return faults;
}

}  // namespace ombrex
