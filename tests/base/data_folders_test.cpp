/*
 * Tests how the program picks and searches its data folders. The user's folder comes first, then
 * installed data, then the executable's own folder. A lookup returns the first copy found in that
 * order. Only the user's folder is ever written, and it is made only when a writable folder is
 * asked for.
 */
#include "base/data_folders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ombrex {
namespace {

namespace fs = std::filesystem;

// With home "/home/u", an executable in /usr/bin and no XDG data home gives
// /home/u/.local/share/ombrex, then /usr/share/ombrex (share beside bin's parent), then /usr/bin.
// Under ~/.local/bin, that share folder is the user's folder, so it appears only once.
TEST(DataFolders, UserFolderThenInstalledDataThenTheExecutablesFolder) {
  struct Case {
    const char* executableFolder;
    const char* xdgDataHome;
    std::vector<fs::path> searched;  // the first is the user's folder
  };
  const Case cases[] = {
      {"/usr/bin", "/home/u/data", {"/home/u/data/ombrex", "/usr/share/ombrex", "/usr/bin"}},
      // Unset, empty or relative: the default below the home folder.
      {"/usr/bin", nullptr, {"/home/u/.local/share/ombrex", "/usr/share/ombrex", "/usr/bin"}},
      {"/usr/bin", "", {"/home/u/.local/share/ombrex", "/usr/share/ombrex", "/usr/bin"}},
      {"/usr/bin", "data", {"/home/u/.local/share/ombrex", "/usr/share/ombrex", "/usr/bin"}},
      // Installed into ~/.local: the installed data is the user's folder, searched once.
      {"/home/u/.local/bin", nullptr, {"/home/u/.local/share/ombrex", "/home/u/.local/bin"}},
      // A build tree: nothing installed beside it, so its own data is found last.
      {"/src/ombrex/build",
       nullptr,
       {"/home/u/.local/share/ombrex", "/src/ombrex/share/ombrex", "/src/ombrex/build"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executableFolder + std::string(" ") + (c.xdgDataHome ? c.xdgDataHome : "unset"));
    const DataFolders folders = dataFoldersFor(c.executableFolder, c.xdgDataHome, "/home/u");
    EXPECT_EQ(folders.searched(), c.searched);
    // In every case, including the one with a folder dropped as a duplicate, the user's folder is
    // the first folder searched.
    EXPECT_EQ(folders.userFolder(), c.searched.front());
  }
}

TEST(DataFolders, FindsTheFirstCopyAndWritesOnlyToTheUsersFolder) {
  const fs::path root = fs::temp_directory_path() / "ombrex-data-folders-test";
  // Clears any earlier run so the user's folder starts absent, which the check that looking never
  // creates it relies on.
  fs::remove_all(root);
  const fs::path user = root / "user" / "ombrex";
  const fs::path installed = root / "share";
  const fs::path build = root / "build";
  for (const fs::path& folder : {installed, build, build / "help"}) fs::create_directories(folder);
  for (const fs::path& file : {installed / "menu.ini", build / "menu.ini", build / "autoline.ini",
                               build / "help" / "index.html"}) {
    std::ofstream(file) << "x";
  }
  // The user's folder is listed first but not yet made, so a file written there later shadows the
  // installed and build copies.
  const DataFolders folders(user, {user, installed, build});

  // menu.ini is both installed and in the build folder; the earlier folder in search order wins.
  EXPECT_EQ(folders.find("menu.ini"), installed / "menu.ini");
  EXPECT_EQ(folders.find("autoline.ini"), build / "autoline.ini");
  EXPECT_EQ(folders.find("help/index.html"), build / "help" / "index.html");
  EXPECT_EQ(folders.find("component1.ini"), std::nullopt);
  // Each folder ends in a slash, and the folders are separated by a lone CR.
  EXPECT_EQ(folders.searchedText(),
            user.string() + "/\r" + installed.string() + "/\r" + build.string() + "/");

  EXPECT_FALSE(fs::exists(user));  // looking never creates it
  EXPECT_EQ(folders.writableFolder(), user);
  EXPECT_TRUE(fs::is_directory(user));
  std::ofstream(user / "menu.ini") << "mine";
  EXPECT_EQ(folders.find("menu.ini"), user / "menu.ini");
  fs::remove_all(root);
}

}  // namespace
}  // namespace ombrex
