#include "import/asc_schematic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "base/file_io.h"
#include "import/asc_encoding.h"
#include "import/fields.h"

namespace ombrex::ascfit {
namespace {

std::optional<long long> readNumber(std::string_view field) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 15) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || ptr != field.data() + field.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return std::llround(value);
}

}  // namespace

Schematic readSchematic(std::string_view bytes) {
  Schematic s;
  for (const std::string& full : splitLines(decodeAscText(bytes))) {
    const std::string_view line = trim(full);
    const auto w = words(line);
    if (w.empty()) continue;
    auto bad = [&] { s.badLines.push_back(std::string(line.substr(0, 120))); };
    if (w[0] == "WIRE") {
      if (w.size() < 5) {
        bad();
        continue;
      }
      const auto x1 = readNumber(w[1]), y1 = readNumber(w[2]), x2 = readNumber(w[3]),
                 y2 = readNumber(w[4]);
      if (!x1 || !y1 || !x2 || !y2) {
        bad();
        continue;
      }
      s.wires.push_back({{*x1, *y1}, {*x2, *y2}});
    } else if (w[0] == "FLAG") {
      const auto x = w.size() > 3 ? readNumber(w[1]) : std::nullopt;
      const auto y = w.size() > 3 ? readNumber(w[2]) : std::nullopt;
      if (!x || !y) {
        bad();
        continue;
      }
      s.flags.push_back({{*x, *y}, std::string(line.substr(w[3].data() - line.data()))});
    } else if (w[0] == "SYMBOL") {
      // Names may hold escaped spaces: x, y and the orientation are the last three fields.
      if (w.size() < 5) {
        bad();
        continue;
      }
      const auto x = readNumber(w[w.size() - 3]), y = readNumber(w[w.size() - 2]);
      const auto orientation = readOrientation(w.back());
      if (!x || !y || !orientation) {
        bad();
        continue;
      }
      const std::size_t nameStart = w[1].data() - line.data();
      const std::size_t nameEnd = w[w.size() - 3].data() - line.data();
      AscSymbol symbol;
      symbol.name = std::string(trim(line.substr(nameStart, nameEnd - nameStart)));
      symbol.at = {*x, *y};
      symbol.orientation = *orientation;
      s.symbols.push_back(std::move(symbol));
    } else if (w[0] == "SYMATTR" && w.size() >= 2 && !s.symbols.empty()) {
      const std::size_t valueStart = w[1].data() - line.data() + w[1].size();
      const std::string value(trim(line.substr(std::min(valueStart, line.size()))));
      if (value.empty() || value == "\"\"") continue;
      AscSymbol& symbol = s.symbols.back();
      if (w[1] == "InstName") {
        symbol.instName = value;
        symbol.labels.insert(symbol.labels.begin(), value);
      } else if (w[1] == "Value" || w[1] == "Value2") {
        symbol.labels.push_back(value);
      }
    } else if (w[0] == "TEXT" || w[0] == "text") {
      if (w.size() < 6) {
        bad();
        continue;
      }
      const auto x = readNumber(w[1]), y = readNumber(w[2]);
      if (!x || !y) {
        bad();
        continue;
      }
      const std::size_t textStart = w[5].data() - line.data();
      s.texts.push_back({{*x, *y}, std::string(w[3]), std::string(line.substr(textStart))});
    }
  }
  return s;
}

// LTspice's orientation applied to an offset: turned clockwise on screen, then mirrored.
Point orient(Point p, AscOrientation o) {
  for (int k = 1; k < o.number; ++k) p = {-p.y, p.x};
  if (o.isMirrored) p.x = -p.x;
  return p;
}

}  // namespace ombrex::ascfit
