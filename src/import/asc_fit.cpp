#include "import/asc_fit.h"

#include <algorithm>
#include <system_error>

#include "base/file_io.h"
#include "base/windows1252.h"
#include "import/asc_axis.h"
#include "import/asc_emitter.h"
#include "import/asc_layout.h"
#include "import/asc_part_lookup.h"
#include "import/asc_schematic.h"

namespace ombrex {

using namespace ascfit;

namespace {

// The scales, LTspice units per column and per row: a cell is about twice as tall as wide, so
// a row takes twice the units of a column. At the readable scale a grid step is two columns
// and one row, which gives a resistor's pins the rows of its drawn symbol. Finer scales spread
// a small schematic over its size; coarser ones squeeze a large one into 200 x 70, the last
// being the coarsest that still reads.
constexpr std::pair<int, int> kReadableScale = {8, 16};
constexpr std::pair<int, int> kFinerScales[] = {{4, 8}, {6, 12}};
constexpr std::pair<int, int> kCoarserScales[] = {{12, 24}, {16, 32}};

bool fits(const Layout& layout, int columns, int rows) {
  if (layout.empty) return true;
  return layout.high.x - layout.low.x < columns && layout.high.y - layout.low.y < rows;
}

// The span of the schematic's wire ends in LTspice units.
struct Span {
  long long lowX = 0, highX = 0, lowY = 0, highY = 0;
  bool any = false;
  void take(Point p) {
    if (!any) {
      lowX = highX = p.x;
      lowY = highY = p.y;
      any = true;
    }
    lowX = std::min(lowX, p.x);
    highX = std::max(highX, p.x);
    lowY = std::min(lowY, p.y);
    highY = std::max(highY, p.y);
  }
};

// False when a layout at this scale cannot fit: every wire is drawn and stretching only adds
// cells, so the wire ends' span at the plain scale is the least a layout takes. Saves building
// layouts that are sure to be thrown away.
bool mayFit(const Span& span, std::pair<int, int> scale, int columns, int rows) {
  if (!span.any) return true;
  return scaled(span.highX, scale.first) - scaled(span.lowX, scale.first) < columns &&
         scaled(span.highY, scale.second) - scaled(span.lowY, scale.second) < rows;
}

}  // namespace

AscFitted importAscFitted(std::string_view bytes, const SymbolTable& symbols,
                          const AscFitData& data, std::optional<std::pair<int, int>> size) {
  AscFitted out;
  const Schematic schematic = readSchematic(bytes);
  for (const std::string& line : schematic.badLines) {
    out.messages.push_back(
        {AscMessageKind::BadLine, windows1252ToUtf8(line) +
                                      " ist kein gültiges *.asc Kommando... / is not a valid "
                                      "*.asc line"});
  }
  std::vector<Resolved> resolved;
  std::vector<std::string> unknownNames;
  for (const AscSymbol& symbol : schematic.symbols) {
    resolved.push_back(resolve(symbol, symbols, data));
    if (resolved.back().number < 0) {
      const std::string name = symbolNameComponent(symbol.name);
      if (std::find(unknownNames.begin(), unknownNames.end(), name) == unknownNames.end()) {
        unknownNames.push_back(name);
      }
    }
  }
  const std::size_t unknown = static_cast<std::size_t>(std::count_if(
      resolved.begin(), resolved.end(), [](const Resolved& r) { return r.number < 0; }));

  Span span;
  for (const AscWire& w : schematic.wires) {
    span.take(w.a);
    span.take(w.b);
  }
  auto layoutAt = [&](std::pair<int, int> scale) {
    return buildLayout(schematic, symbols, data, resolved, scale.first, scale.second);
  };
  // The size: the one given, else the smallest that holds the drawing at the readable scale.
  // The scale: the finest that fits that size; for a schematic too large for 200 x 70 at the
  // readable scale, the first coarser one that fits, else the coarsest.
  ActiveSize chosenSize = size ? ActiveSize{size->first, size->second} : kActiveSizes.back();
  out.sizeNumber = size ? 0 : 4;
  std::pair<int, int> scale = kReadableScale;
  Layout layout = layoutAt(kReadableScale);
  bool fitted = false;
  if (size) {
    fitted = fits(layout, size->first, size->second);
  } else {
    for (std::size_t i = 0; i < kActiveSizes.size() && !fitted; ++i) {
      if (fits(layout, kActiveSizes[i].columns, kActiveSizes[i].rows)) {
        chosenSize = kActiveSizes[i];
        out.sizeNumber = static_cast<int>(i) + 1;
        fitted = true;
      }
    }
  }
  if (fitted) {
    for (const auto& finer : kFinerScales) {
      if (!mayFit(span, finer, chosenSize.columns, chosenSize.rows)) continue;
      Layout trial = layoutAt(finer);
      if (fits(trial, chosenSize.columns, chosenSize.rows)) {
        scale = finer;
        layout = std::move(trial);
        break;
      }
    }
  } else {
    for (const auto& coarser : kCoarserScales) {
      const bool last = &coarser == &std::end(kCoarserScales)[-1];
      if (!last && !mayFit(span, coarser, chosenSize.columns, chosenSize.rows)) continue;
      scale = coarser;
      layout = layoutAt(coarser);
      if (fits(layout, chosenSize.columns, chosenSize.rows)) break;
    }
  }
  out.columns = chosenSize.columns;
  out.rows = chosenSize.rows;
  out.unitsPerColumn = scale.first;
  out.unitsPerRow = scale.second;
  // One free column and row around the drawing where there is room for them.
  Point shift{0, 0};
  if (!layout.empty) {
    const long long width = layout.high.x - layout.low.x + 1;
    const long long height = layout.high.y - layout.low.y + 1;
    shift = {-layout.low.x + (width + 2 <= chosenSize.columns ? 1 : 0),
             -layout.low.y + (height + 2 <= chosenSize.rows ? 1 : 0)};
  }
  emitLayout(out, layout, shift, unknown, unknownNames);
  // A list longer than a replay reads would draw nothing at all.
  if (out.commands.size() > kMaxReplayLines) {
    const std::size_t dropped = out.commands.size() - kMaxReplayLines;
    while (out.commands.size() > kMaxReplayLines) out.commands.pop_back();
    out.messages.push_back(droppedCommandsNotice(dropped));
  }
  return out;
}

AscFittedFileImport importAscFittedFile(Document& document, const std::filesystem::path& file,
                                        const AscFitData& data) {
  AscFittedFileImport result;
  const std::optional<std::string> bytes = readAscToImport(file, result.messages);
  if (!bytes) return result;
  result.imported = true;
  for (const std::string& message : data.messages) {
    result.messages.push_back({AscMessageKind::BadLine, message});
  }
  AscFitted fitted = importAscFitted(*bytes, document.symbols(), data);
  document.setActiveSize(fitted.columns, fitted.rows);
  result.replay = document.replace(std::move(fitted.commands));
  result.sizeNumber = fitted.sizeNumber;
  result.messages.insert(result.messages.end(), fitted.messages.begin(), fitted.messages.end());
  return result;
}

}  // namespace ombrex
