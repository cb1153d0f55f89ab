#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// Where the data files are looked up, in order: the user's own copies, the installed data, the
// folder of the executable (a build tree). Whatever the program writes goes to the user's
// folder, so an installed copy is never written and each user keeps their own language choice,
// libraries and MagLine table.
class DataFolders {
 public:
  // One folder, searched alone and written to (a test's folder, or a build tree as it was).
  DataFolders(std::filesystem::path folder);
  DataFolders(std::filesystem::path userFolder, std::vector<std::filesystem::path> searched);

  // The first copy of `name` (a file or a folder, may contain "/") in the searched folders.
  std::optional<std::filesystem::path> find(std::string_view name) const;

  const std::filesystem::path& userFolder() const { return user_; }
  const std::vector<std::filesystem::path>& searched() const { return searched_; }

  // The user's folder, created when missing, for a file about to be written. A folder that
  // cannot be created shows as the write's own error, which names the file.
  const std::filesystem::path& writableFolder() const;

  // The searched folders for a message, each with its trailing "/", separated by "\r".
  std::string searchedText() const;

 private:
  std::filesystem::path user_;
  std::vector<std::filesystem::path> searched_;
};

// The folder that holds the running executable.
std::filesystem::path programFolder();

// The search for an executable in `executableFolder` (P/bin finds its data in P/share/ombrex,
// or wherever the build's install directories put it):
// $XDG_DATA_HOME/ombrex (an unset, empty or relative value means HOME/.local/share), then
// P/share/ombrex, then the executable's folder. A folder named twice is searched once.
DataFolders dataFoldersFor(const std::filesystem::path& executableFolder, const char* xdgDataHome,
                           const char* home);

// The search of the running program, from its environment.
DataFolders programDataFolders();

}  // namespace ombrex
