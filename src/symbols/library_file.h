#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// The outcome of loading a symbol library. Messages are shown in order, each in a plain
// message box. After an error the symbols read before it stay in the table.
struct LibraryLoad {
  SymbolTable table;
  std::vector<std::string> messages;
  // No library could be had where one is required: the German "component1.ini" is missing
  // too (the program must end), or the file named to loadLibraryFile cannot be read.
  bool fatal = false;
  // The language number to use from now on: 1 when the library of the requested language was
  // missing and the German one was loaded instead.
  int languageNumber = 1;
};

// True when the text holds one of the eraser names "Eraser", "Viskel\xe6der" or "Radierer"
// (case-sensitive, anywhere). The loader asks it of a whole header line, the writer of
// "<" + name + ">".
bool namesEraser(std::string_view text);

// Parses library file bytes (CR LF, CR or LF line ends; NUL bytes are ordinary block cells).
// A 61st symbol, a fifth orientation, a non-empty seventh block line or a pick-point number
// that is not a number stops the parse with a message; the symbols completed before it stay
// and the entry being read is dropped. Empty block lines past the sixth are ignored.
LibraryLoad parseLibrary(std::string_view bytes);

// Loads "component" + language number + ".ini", the first copy the data folders hold, with the
// German fallback and the missing-file messages.
LibraryLoad loadLibrary(const DataFolders& folders, int languageNumber);

// Loads a library from an explicit file, without fallback (for `ombrex render --library`).
// A file that cannot be read sets `fatal`.
LibraryLoad loadLibraryFile(const std::filesystem::path& file);

// The library as both programs load it at start: the file named on the command line, or else
// the library of the language from the data folders, with the German fallback.
LibraryLoad loadSymbolLibrary(const DataFolders& folders, int languageNumber,
                              const std::optional<std::filesystem::path>& named = std::nullopt);

// The library file text as the symbol editor writes it (six 9-character block lines per
// orientation, NUL bytes for empty cells, pick-point suffixes, CR LF). A space is written as a
// NUL byte except in a symbol whose name makes it an eraser. The table is written as it is: the
// symbol editor resets eraser blocks itself before it saves.
std::string formatLibrary(const SymbolTable& table);

}  // namespace ombrex
