/*
 * Loads the language file, the MagLine table and the symbol library. Where a path is named, that
 * file is loaded; otherwise the file is searched for in the data folders.
 */
#include "startup/data_files.h"

#include "base/file_io.h"

namespace ombrex {

LanguageLoad loadLanguageFile(const DataFolders& folders) {
  LanguageLoad load;
  const std::optional<std::filesystem::path> found = folders.find("menu.ini");
  const FileRead read = found ? readFile(*found) : FileRead{};
  // A copy that was found but could not be read also gives the missing-file message, which names
  // the folders searched.
  if (read.ok) {
    load.file = parseLanguageFile(read.bytes);
  } else {
    load.missingMessage = missingLanguageFileMessage(folders);
  }
  return load;
}

AutolineLoad loadMagLineTable(const DataFolders& folders,
                              const std::optional<std::filesystem::path>& named) {
  // A named file skips the folder search and its fallbacks entirely.
  return named ? loadAutolineFile(*named) : LoadAutoline(folders);
}

LibraryLoad loadSymbolLibrary(const DataFolders& folders, int languageNumber,
                              const std::optional<std::filesystem::path>& named) {
  return named ? loadLibraryFile(*named) : loadLibrary(folders, languageNumber);
}

}  // namespace ombrex
