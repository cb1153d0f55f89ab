#include "app/headless/language_file.h"

#include <system_error>

#include "document/messages.h"

namespace ombrex {

LanguageNumber readLanguageNumber(std::string_view firstLine) {
  // Index 9 is the tenth character, the one right after "language=": "language=2" gives 2. Only
  // one digit is read.
  if (firstLine.size() >= 10 && firstLine[9] >= '0' && firstLine[9] <= '9') {
    return {firstLine[9] - '0', {}};
  }
  return {1,
          "menu.ini: Zeile 1 nennt keine Sprachnummer (\"language=\" und eine Ziffer); "
          "Deutsch wird verwendet.\r"
          "menu.ini: line 1 names no language number (\"language=\" and a digit); "
          "German is used."};
}

std::string folderText(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string missingLanguageFileMessage(const std::filesystem::path& folder) {
  std::string text(messages::kMissingFilePrefix);
  text += folderText(folder);
  text += "\rMen\xfc" "datei menu.ini nicht gefunden...\rFile menu.ini not found...\r";
  text += messages::kProgramTerminates;
  return text;
}

std::filesystem::path programFolder() {
  std::error_code ec;
  // On Linux this link names the executable; when it cannot be read, the working directory is used
  // instead.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

}  // namespace ombrex
