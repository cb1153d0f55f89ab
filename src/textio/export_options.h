#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/canvas.h"
#include "base/cell_look.h"
#include "base/grid.h"

namespace ombrex {

// How an export is shaped for the place it is pasted into. The defaults give exactly the bytes
// of "ASCII speichern unter...".
enum class LineEnd { CrLf, Lf };
enum class TextEncoding { Windows1252, Utf8 };
// ActiveArea: every row of the active area, from column 0. Drawing: only the rows and columns
// between the first and the last character, so a small drawing is not followed by blank lines.
enum class ExportCrop { ActiveArea, Drawing };
enum class ExportWrap { None, Markdown, CommentPrefix, CComment };
enum class ExportFormat { Text, Svg, Png };
enum class ExportBackground { White, Transparent };
// Ascii: the cells as they are. UnicodeLines: wires and frames in box-drawing characters, as the
// look the caller hands over shows them; the text is UTF-8 then.
enum class CharacterSet { Ascii, UnicodeLines };

struct ExportOptions {
  ExportFormat format = ExportFormat::Text;
  LineEnd lineEnd = LineEnd::CrLf;
  TextEncoding encoding = TextEncoding::Windows1252;
  bool trailer = true;
  ExportCrop crop = ExportCrop::ActiveArea;
  ExportWrap wrap = ExportWrap::None;
  // Put before every line by ExportWrap::CommentPrefix; Windows-1252 bytes like the cells.
  std::string commentPrefix = "// ";
  CharacterSet charset = CharacterSet::Ascii;
  // Unicode lines only: a dot where wires join.
  bool junctionDots = true;
  // Images only.
  bool gridLines = false;
  int zoomPercent = 100;
  ExportBackground background = ExportBackground::White;

  friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

inline constexpr int kMinZoomPercent = 25;
inline constexpr int kMaxZoomPercent = 800;

// The comment prefixes offered by name; any other text may be typed.
inline constexpr std::string_view kCommentPrefixes[] = {"// ", "# ", "-- ", "; "};

// The cells an export covers: a rectangle of the active area, empty (no rows) for a cropped
// drawing that holds no character.
struct CellArea {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
};
CellArea exportArea(const Grid& grid, ExportCrop crop);

// The rows of the area as text, blank cells read as spaces, trailing spaces dropped.
std::vector<std::string> exportRows(const Grid& grid, ExportCrop crop);

// The whole text export: rows, trailer, wrap, line ends and encoding as the options say. With
// the Unicode lines character set the cells show as `look` says, and the text is UTF-8.
std::string exportText(const Grid& grid, const ExportOptions& options, const CellLook& look = {});
// Row `row` of an export as UTF-8, its text starting at column `left`, each cell as `look`
// shows it.
std::string lookRow(std::string_view rowBytes, int left, int row, const CellLook& look);

// A warning (German, then English) when the export would not hold together where it is pasted:
// a "*/" inside a C block comment ends the comment early. Nothing when all is well.
std::optional<std::string> exportWarning(const Grid& grid, const ExportOptions& options);

// Windows-1252 bytes in the chosen encoding.
std::string encodeText(std::string_view bytes, TextEncoding encoding);

}  // namespace ombrex
