#include "textio/svg_export.h"

#include "base/windows1252.h"

namespace ombrex {
namespace {

constexpr std::string_view kFontFamily =
    "'Courier New', Courier, 'Liberation Mono', 'DejaVu Sans Mono', monospace";
constexpr std::string_view kGridColour = "#c0c0c0";

// Control bytes draw nothing on the surface and are not allowed in XML: they are left blank.
bool shownBlank(std::uint8_t byte) {
  const char32_t cp = windows1252ToUnicode(byte);
  return byte == ' ' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// One cell as XML character data.
void appendCell(std::string& out, std::uint8_t byte, char32_t shown) {
  switch (shown) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    default:
      break;
  }
  if (shownBlank(byte)) {
    out += ' ';
    return;
  }
  appendUtf8(out, shown);
}

}  // namespace

std::string exportSvg(const Grid& grid, const ExportOptions& options, CellMetrics metrics,
                      const CellLook& look) {
  const CellArea area = exportArea(grid, options.crop);
  const int w = metrics.width, h = metrics.height;
  // Grid lines lie on the cell edges; the last one needs a pixel beyond the last cell.
  const int edge = options.gridLines ? 1 : 0;
  const int width = area.columns * w + edge, height = area.rows * h + edge;
  // The surface's font fills 11 of a 13-pixel cell, its baseline 10 pixels down.
  const int fontSize = std::max(1, (h * 11 + 6) / 13);
  const int baseline = (h * 10 + 6) / 13;

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\">\n";
  if (options.background == ExportBackground::White) {
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  }
  if (options.gridLines && area.rows > 0) {
    out += "<path fill=\"none\" stroke=\"";
    out += kGridColour;
    out += "\" stroke-width=\"1\" d=\"";
    for (int c = 0; c <= area.columns; ++c) {
      out += "M" + std::to_string(c * w) + ".5 0V" + std::to_string(area.rows * h + 1);
    }
    for (int r = 0; r <= area.rows; ++r) {
      out += "M0 " + std::to_string(r * h) + ".5H" + std::to_string(area.columns * w + 1);
    }
    out += "\"/>\n";
  }
  out += "<g font-family=\"";
  out += kFontFamily;
  out += "\" font-size=\"" + std::to_string(fontSize) +
         "\" fill=\"#000000\" xml:space=\"preserve\" style=\"white-space:pre\">\n";
  const std::vector<std::string> rows = exportRows(grid, options.crop);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& text = rows[r];
    auto shown = [&](std::size_t i) { return !shownBlank(static_cast<std::uint8_t>(text[i])); };
    std::size_t first = 0, last = text.size();
    while (first < last && !shown(first)) ++first;
    while (last > first && !shown(last - 1)) --last;
    if (first == last) continue;
    // Every character at its own cell: a font whose advance is not the cell width cannot make
    // the row drift.
    std::string xs, chars;
    for (std::size_t i = first; i < last; ++i) {
      if (!xs.empty()) xs += ' ';
      xs += std::to_string(static_cast<int>(i) * w);
      const auto byte = static_cast<std::uint8_t>(text[i]);
      const char32_t shown =
          options.charset == CharacterSet::UnicodeLines
              ? look.at(area.left + static_cast<int>(i), area.top + static_cast<int>(r), byte)
              : windows1252ToUnicode(byte);
      appendCell(chars, byte, shown);
    }
    out += "<text x=\"" + xs + "\" y=\"" + std::to_string(static_cast<int>(r) * h + baseline) +
           "\">" + chars + "</text>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace ombrex
