#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/data_folders.h"
#include "lines/magline_table.h"
#include "startup/language_file.h"
#include "symbols/library_file.h"

namespace ombrex {

// The data files both programs read when they start, the window and the headless commands
// alike: the MagLine table, the language file and the symbol library. Each loader finds the
// same file and says the same things in both; what a program does without the file is its own.

// "menu.ini": the first copy the data folders hold.
struct LanguageLoad {
  std::optional<LanguageFile> file;  // nothing when no data folder holds a readable copy
  std::string missingMessage;        // set when there is no file: names the folders searched
  // The language the file names; German without a file.
  int languageNumber() const { return file ? file->language.number : 1; }
};
LanguageLoad loadLanguageFile(const DataFolders& folders);

// The MagLine table: the file named on the command line, or else the first "autoline.ini" the
// data folders hold.
AutolineLoad loadMagLineTable(const DataFolders& folders,
                              const std::optional<std::filesystem::path>& named = std::nullopt);

// The symbol library: the file named on the command line, or else the library of the language
// from the data folders, with the German fallback.
LibraryLoad loadSymbolLibrary(const DataFolders& folders, int languageNumber,
                              const std::optional<std::filesystem::path>& named = std::nullopt);

}  // namespace ombrex
