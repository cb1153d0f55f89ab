#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/grid.h"
#include "document/document.h"

namespace ombrex {

// Text lines waiting to be dropped onto the drawing, one byte per cell. Spaces are transparent:
// the preview leaves them out and a drop does not write them.
using PasteBuffer = std::vector<std::string>;

// A file load keeps this many lines.
inline constexpr std::size_t kMaxFilePasteLines = 100;
// ... and this many bytes of each line, more than the widest drawing takes in any encoding.
inline constexpr std::size_t kMaxFilePasteLineBytes = 1024;

// Lines ready to drop, and what in them became "?": control bytes (a tab becomes blanks up to
// the next multiple of 8 columns; no control byte reaches a command) and characters without a
// cell.
struct PasteText {
  PasteBuffer lines;
  std::size_t replacedControlBytes = 0;
  std::size_t withoutCell = 0;
};

// Clipboard text (UTF-8) split at CR LF, CR and LF; every line is kept. Each character is one
// cell, as utf8ToCells reads it: line drawing and arrows from other editors become the lines and
// marks they stand for.
PasteText pasteBufferFromClipboard(std::string_view utf8);
// A text file's bytes split the same way; the first 100 lines are kept. Valid UTF-8 is read as
// the clipboard is; anything else is taken as Windows-1252.
PasteText pasteBufferFromFile(std::string_view bytes);

struct PasteFileRead {
  bool ok = false;
  PasteText text;
  std::string error;  // set when !ok
};
// Reads a text file as pasteBufferFromFile takes its bytes, holding only what it keeps: the
// rest of the file is read to tell its encoding, not held. A pipe is refused.
PasteFileRead readPasteFile(const std::filesystem::path& path);

// The status bar's note about the control bytes that became "?" (German / English).
std::string replacedControlBytesNote(std::size_t count);
// The one note about all that became "?" in a paste or a text file: characters without a cell
// and control bytes. Empty when nothing did.
std::string pasteNote(const PasteText& text);

// Columns left..right of rows top..bottom (inclusive), an empty cell read as a space, one line
// per row and no trimming.
PasteBuffer copyGridRectangle(const Grid& grid, int left, int top, int right, int bottom);

// The `text` commands of the block dropped with its first line at (x, y): one per run of
// non-space characters of line i, at its own column of row y + i, also outside the active area
// (up to row and column 255).
std::vector<std::string> pasteCommands(const PasteBuffer& buffer, int x, int y);
// Appends those commands as one action: the grid gets the non-space characters that fall inside
// the active area, and the spaces leave the cells beneath unchanged, on every replay too.
ReplayResult dropPasteBuffer(Document& document, const PasteBuffer& buffer, int x, int y,
                             Step step = Step::New);

}  // namespace ombrex
