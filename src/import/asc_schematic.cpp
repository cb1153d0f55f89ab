#include "import/asc_schematic.h"

#include "base/fields.h"
#include "import/asc_reader.h"

namespace ombrex::ascfit {
namespace {

// An attribute's value as a label: without the blanks around it; nothing for an empty one.
std::optional<std::string> labelOf(std::string_view value) {
  value = trim(value);
  if (value.empty() || value == "\"\"") return std::nullopt;
  return std::string(value);
}

}  // namespace

Schematic readSchematic(std::string_view bytes) {
  Schematic s;
  std::string decoded;
  // The symbol the attribute lines that follow belong to: none after a symbol line that cannot
  // be read, so its attributes do not label the symbol before it.
  AscSymbol* symbol = nullptr;
  forEachAscLine(
      ascText(bytes, decoded), AscNumbers::Decimals, std::string_view::npos,
      [&](const AscLine& line) {
        if (line.kind == AscLineKind::Symbol) symbol = nullptr;
        if (line.bad) {
          s.badLines.push_back(std::string(line.text.substr(0, 120)));
          return;
        }
        const Point at{line.x1, line.y1};
        switch (line.kind) {
          case AscLineKind::Other:
            break;
          case AscLineKind::Wire:
            s.wires.push_back({at, {line.x2, line.y2}});
            break;
          case AscLineKind::Flag:
            // A flag without a name shows nothing.
            if (const std::string_view name = trim(line.name); !name.empty()) {
              s.flags.push_back({at, std::string(name)});
            }
            break;
          case AscLineKind::Symbol:
            s.symbols.push_back({std::string(line.name), at, line.orientation, {}, {}});
            symbol = &s.symbols.back();
            break;
          case AscLineKind::InstName:
            if (const auto label = labelOf(line.name); label && symbol) {
              symbol->instName = *label;
              symbol->labels.insert(symbol->labels.begin(), *label);
            }
            break;
          case AscLineKind::Value:
            if (const auto label = labelOf(line.name); label && symbol)
              symbol->labels.push_back(*label);
            break;
          case AscLineKind::Text:
            s.texts.push_back({at, std::string(line.justification), std::string(line.name)});
            break;
        }
      });
  return s;
}

// LTspice's orientation applied to an offset: turned clockwise on screen, then mirrored.
Point orient(Point p, AscOrientation o) {
  for (int k = 1; k < o.number; ++k) p = {-p.y, p.x};
  if (o.isMirrored) p.x = -p.x;
  return p;
}

}  // namespace ombrex::ascfit
