/*
 * Writes a laid-out schematic into the fitted result as drawing commands, shifted into place and
 * clipped to the drawing's columns and rows. Emitter::emit goes through the wires with their
 * glyphs, then boxes, blocks, text rows and parts, counting in left_ each item it drops or cuts.
 * finish must come after emit, because it turns that count, the missing library parts and the
 * layout's crowded count into bilingual notices. emitLayout runs the two in that order.
 */
#include "import/asc_emitter.h"

#include <algorithm>

#include "base/messages.h"
#include "base/windows1252.h"
#include "document/command.h"
#include "import/asc_glyphs.h"

namespace ombrex::ascfit {
namespace {

class Emitter {
 public:
  Emitter(AscFitted& out, int columns, int rows) : out_(out), columns_(columns), rows_(rows) {}

  void emit(const Layout& layout, Point shift) {
    auto at = [&](Point p) { return Point{p.x + shift.x, p.y + shift.y}; };
    for (const Segment& s : layout.wires) wire(at(s.a), at(s.b));
    // Glyphs outside the drawing are dropped without adding to left_.
    for (const Glyph& g : wireGlyphs(layout.wires)) {
      const Point p = at(g.at);
      if (inside(p)) out_.commands.push_back(formatChar(g.ch, int(p.x), int(p.y)));
    }
    for (const auto& [a, b] : layout.boxes) {
      const Point p = at(a), q = at(b);
      // A box is drawn only when both corners are inside; otherwise it is left out and counted.
      if (!inside(p) || !inside(q)) {
        ++left_;
        continue;
      }
      out_.commands.push_back(
          formatTwoPoint(CommandKind::Rect, 0, int(p.x), int(p.y), int(q.x), int(q.y)));
    }
    for (const PlacedBlock& b : layout.blocks) {
      const Point p = at(b.corner);
      // A block is kept or dropped by its corner cell alone.
      if (!inside(p)) {
        ++left_;
        continue;
      }
      out_.commands.push_back(formatComp(b.number, b.orientation.number, int(p.x), int(p.y),
                                         b.orientation.isMirrored, b.name));
    }
    for (const Row& r : layout.rows) {
      text(r.text, at(r.at));
      // A label is recorded at its shifted place with its full length, whether or not text() cut
      // it or left it out.
      if (r.isLabel) {
        const Point p = at(r.at);
        out_.labels.push_back({p.x, p.y, static_cast<long long>(r.text.size())});
      }
    }
    // Parts are recorded in shifted cells even when they lie outside, with their pins in order.
    for (const PlacedPart& part : layout.parts) {
      AscFittedPart placed;
      placed.twoTerminal = part.twoTerminal;
      placed.box = part.box;
      const Point corner = at(part.corner);
      placed.corner = {corner.x, corner.y};
      for (const Point& pin : part.pins) {
        const Point p = at(pin);
        placed.pins.push_back({p.x, p.y});
      }
      out_.parts.push_back(std::move(placed));
    }
  }

  void finish(std::size_t unknown, const std::vector<std::string>& unknownNames, int crowded) {
    if (unknown > 0) {
      std::string names;
      for (const std::string& name : unknownNames) {
        // The length is checked before each name is added, so the list can pass 160 bytes by one
        // name before ", ..." ends it.
        if (names.size() > 160) {
          names += ", ...";
          break;
        }
        names += (names.empty() ? "" : ", ") + name;
      }
      const std::string n = std::to_string(unknown);
      const std::string shown = windows1252ToUtf8(names);
      // one picks the singular wording in both languages.
      const bool one = unknown == 1;
      out_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(n +
                         (one ? " Bauteil fehlt in der Symbolbibliothek und ist als beschrifteter "
                                "Kasten gezeichnet: "
                              : " Bauteile fehlen in der Symbolbibliothek und sind als "
                                "beschriftete Kästen gezeichnet: ") +
                         shown,
                     n +
                         (one ? " part is not in the symbol library and is drawn as a labelled "
                                "box: "
                              : " parts are not in the symbol library and are drawn as labelled "
                                "boxes: ") +
                         shown)});
    }
    if (crowded > 0) {
      const std::string n = std::to_string(crowded);
      const bool one = crowded == 1;
      out_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(n + (one ? " Beschriftung oder Masse fand keinen freien Platz und liegt über "
                                "der Zeichnung."
                              : " Beschriftungen oder Massen fanden keinen freien Platz und liegen "
                                "über der Zeichnung."),
                     n + (one ? " label or ground found no free cells and covers the drawing."
                              : " labels or grounds found no free cells and cover the drawing."))});
    }
    if (left_ > 0) {
      const std::string n = std::to_string(left_);
      const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
      const bool one = left_ == 1;
      out_.messages.push_back(
          {AscMessageKind::Notice,
           bilingual(n + (one ? " Element passt nicht in " : " Elemente passen nicht in ") + size +
                         (one ? " und wurde weggelassen oder gekürzt."
                              : " und wurden weggelassen oder gekürzt."),
                     n + (one ? " item does not fit into " : " items do not fit into ") + size +
                         (one ? " and was left out or cut." : " and were left out or cut."))});
    }
  }

 private:
  bool inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < columns_ && p.y < rows_; }

  void wire(Point a, Point b) {
    if (a == b) return;
    const bool straight = a.x == b.x || a.y == b.y;
    if (!inside(a) || !inside(b)) {
      if (!straight) {
        ++left_;
        return;
      }
      // A straight wire keeps the part inside the drawing.
      const Point lo{std::min(a.x, b.x), std::min(a.y, b.y)};
      const Point hi{std::max(a.x, b.x), std::max(a.y, b.y)};
      ++left_;
      // A straight wire with an end outside is counted once, dropped when it misses the drawing
      // entirely, and otherwise clamped with its ends in low-to-high order. With 200 columns,
      // (-5,3) to (10,3) becomes (0,3) to (10,3).
      if (hi.x < 0 || hi.y < 0 || lo.x >= columns_ || lo.y >= rows_) return;
      a = {std::clamp<long long>(lo.x, 0, columns_ - 1), std::clamp<long long>(lo.y, 0, rows_ - 1)};
      b = {std::clamp<long long>(hi.x, 0, columns_ - 1), std::clamp<long long>(hi.y, 0, rows_ - 1)};
    }
    // Straight wires become Line commands, and slanted ones DirLine.
    out_.commands.push_back(formatTwoPoint(straight ? CommandKind::Line : CommandKind::DirLine, 0,
                                           int(a.x), int(a.y), int(b.x), int(b.y)));
  }

  void text(std::string_view text, Point p) {
    if (text.empty()) return;
    if (p.y < 0 || p.y >= rows_ || p.x >= columns_ ||
        p.x + static_cast<long long>(text.size()) <= 0) {
      ++left_;
      return;
    }
    bool cut = false;
    if (p.x < 0) {
      // Text that starts left of the drawing loses the columns before 0: "R12 1k" at x -3 becomes
      // " 1k" at 0.
      text.remove_prefix(static_cast<std::size_t>(-p.x));
      p.x = 0;
      cut = true;
    }
    if (p.x + static_cast<long long>(text.size()) > columns_) {
      text = text.substr(0, static_cast<std::size_t>(columns_ - p.x));
      cut = true;
    }
    // The replay reads at most 21 commas of a text line, two of them before X and Y.
    int commas = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The text ends just before the first comma past kMaxTextCommas - 2, so X, Y and the kept
      // commas stay within what the replay reads.
      if (text[i] == ',' && ++commas > kMaxTextCommas - 2) {
        text = text.substr(0, i);
        cut = true;
        break;
      }
    }
    // A text counts once however it was cut, and one cut to nothing is not written.
    left_ += cut;
    if (!text.empty()) out_.commands.push_back(formatText(text, int(p.x), int(p.y)));
  }

  AscFitted& out_;
  int columns_, rows_;
  int left_ = 0;
};

}  // namespace

void emitLayout(AscFitted& out, const Layout& layout, Point shift, std::size_t unknown,
                const std::vector<std::string>& unknownNames) {
  Emitter emitter(out, out.columns, out.rows);
  emitter.emit(layout, shift);
  emitter.finish(unknown, unknownNames, layout.crowded);
}

}  // namespace ombrex::ascfit
