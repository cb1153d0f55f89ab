/*
 * Works out where data files are read from and where the program's own files are written.
 * dataFoldersFor puts the user's folder first, then the installed data beside the executable, then
 * the executable's folder, and drops repeats. programDataFolders fills it in from the environment,
 * and find returns the first match in that order.
 */
#include "base/data_folders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "base/file_io.h"

namespace ombrex {

namespace fs = std::filesystem;

DataFolders::DataFolders(fs::path folder) : user_(folder), searched_{std::move(folder)} {}

DataFolders::DataFolders(fs::path userFolder, std::vector<fs::path> searched)
    : user_(std::move(userFolder)), searched_(std::move(searched)) {}

std::optional<fs::path> DataFolders::find(std::string_view name) const {
  for (const fs::path& folder : searched_) {
    fs::path candidate = folder / fs::path(name);
    std::error_code ec;
    // An error from exists, such as a folder that cannot be entered, counts as not found, so the
    // search goes on to the next folder.
    if (fs::exists(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

const fs::path& DataFolders::writableFolder() const {
  std::error_code ec;
  fs::create_directories(user_, ec);
  return user_;
}

std::string DataFolders::searchedText() const {
  std::string text;
  for (const fs::path& folder : searched_) {
    if (!text.empty()) text += '\r';
    text += pathText(folder);
    // A path already ending in '/', such as "/", gets none added; an empty path becomes "/".
    if (text.empty() || text.back() != '/') text += '/';
  }
  return text;
}

fs::path programFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc/self/exe the current folder is used instead, and an empty path when
  // that fails too.
  if (ec) return fs::current_path(ec);
  return exe.parent_path();
}

DataFolders dataFoldersFor(const fs::path& executableFolder, const char* xdgDataHome,
                           const char* home) {
  fs::path base;
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
    base = xdgDataHome;
  } else {
    // With no HOME either, the base is the relative .local/share, so it depends on the current
    // folder.
    base = fs::path(home ? home : "") / ".local" / "share";
  }
  const fs::path user = (base / "ombrex").lexically_normal();
  std::vector<fs::path> searched;
  for (const fs::path& folder :
       {user, (executableFolder / OMBREX_DATA_FROM_BINARY).lexically_normal(),
        executableFolder.lexically_normal()}) {
    // Paths are compared after lexical normalisation only, so a/x/../b and a/b count once but two
    // links to one folder do not.
    if (std::find(searched.begin(), searched.end(), folder) == searched.end()) {
      searched.push_back(folder);
    }
  }
  return DataFolders(user, std::move(searched));
}

DataFolders programDataFolders() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // A service or a stripped environment: the password database still knows the home.
    const passwd* entry = ::getpwuid(::getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  return dataFoldersFor(programFolder(), std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace ombrex
