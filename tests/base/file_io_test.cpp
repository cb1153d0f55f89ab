// Readers and the saver against what a file system can hand them: folders, pipes, devices,
// huge or binary files, links, modes and folders that take no new file.
#include "base/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../support/temp_folder.h"
#include "document/circuit_file.h"
#include "lines/magline_table.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

class FileIo : public testing::Test {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    EXPECT_EQ(writeFileAtomically(path, bytes), std::nullopt);
    return path;
  }
  static mode_t modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  testing_support::TempFolder folder_{"ombrex-file-io-"};
  const fs::path& dir_ = folder_.path();
};

TEST_F(FileIo, EveryReaderRefusesWhatIsNoFileWithAMessage) {
  fs::create_directories(dir_ / "folder.obx");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.obx").c_str(), 0600), 0);  // no program writes to it
  // A sparse file: huge to the reader, nothing on the disk.
  { std::ofstream(dir_ / "huge.obx"); }
  fs::resize_file(dir_ / "huge.obx", std::uintmax_t{100} << 20);
  const struct {
    fs::path path;
    std::string says;
  } cases[] = {
      {dir_ / "folder.obx", "is a folder"},
      {dir_ / "pipe.obx", "is a pipe with nothing to read"},
      {"/dev/zero", "is a device"},
      {"/dev/null", "is a device"},
      {dir_ / "huge.obx", "is larger than 32 MB"},
      {dir_ / "missing.obx", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const FileRead whole = readFile(c.path);
    EXPECT_FALSE(whole.ok);
    EXPECT_NE(whole.error.find(c.says), std::string::npos) << whole.error;
    EXPECT_EQ(whole.error.rfind(c.path.string(), 0), 0u) << "names the file given";
    const CircuitRead circuit = readCircuitFile(c.path);
    EXPECT_FALSE(circuit.ok);
    // The sparse file reads as NUL bytes, which a circuit reader refuses before its size.
    EXPECT_EQ(circuit.error.rfind(c.path.string(), 0), 0u) << circuit.error;
    EXPECT_FALSE(loadLibraryFile(c.path).messages.empty());
    EXPECT_FALSE(loadAutolineFile(c.path).loaded);
  }
}

TEST_F(FileIo, ACircuitFileStopsAtTheLineLimitAndBinaryTextIsNoCircuit) {
  // Far more lines than a replay takes: reading stops one line past the limit.
  std::string many;
  for (int i = 0; i < 70000; ++i) many += "char:43,1,1\n";
  const CircuitRead read = readCircuitFile(write("many.obx", many));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.commands.size(), kMaxReplayLines + 1);

  // Lines split across the reader's pieces keep their CR LF as one line end.
  std::string split(65535, 'x');
  split += "\r\nchar:43,1,1\r\n";
  const CircuitRead pieces = readCircuitFile(write("split.obx", split));
  ASSERT_TRUE(pieces.ok);
  EXPECT_EQ(pieces.commands, (CommandList{std::string(65535, 'x'), "char:43,1,1"}));

  for (const std::string& bytes : {std::string("c\0h\0a\0r\0", 8), std::string("\xff\xfe"
                                                                               "c\0",
                                                                               4)}) {
    const CircuitRead binary = readCircuitFile(write("binary.obx", bytes));
    EXPECT_FALSE(binary.ok);
    EXPECT_NE(binary.error.find("is not a circuit file"), std::string::npos) << binary.error;
  }
}

TEST_F(FileIo, ASaveKeepsLinksModesAndTwinsAndRefusesReadOnlyFiles) {
  const fs::path file = write("c.obx", "old\r\n");
  struct Case {
    std::string name;
    std::function<fs::path()> prepare;  // returns the path the save is given
    std::function<void(const std::optional<std::string>&)> check;
  };
  const Case cases[] = {
      {"symbolic link",
       [&] {
         fs::create_symlink("c.obx", dir_ / "link.obx");
         return dir_ / "link.obx";
       },
       [&](const auto& error) {
         EXPECT_EQ(error, std::nullopt);
         EXPECT_TRUE(fs::is_symlink(dir_ / "link.obx"));
         EXPECT_EQ(readFile(file).bytes, "new\r\n");
       }},
      {"private file",
       [&] {
         fs::permissions(file, fs::perms(0600));
         return file;
       },
       [&](const auto& error) {
         EXPECT_EQ(error, std::nullopt);
         EXPECT_EQ(modeOf(file), 0600u);
         EXPECT_EQ(readFile(file).bytes, "new\r\n");
       }},
      {"executable file",
       [&] {
         fs::permissions(file, fs::perms(0755));
         return file;
       },
       [&](const auto&) { EXPECT_EQ(modeOf(file), 0755u); }},
      {"read-only file",
       [&] {
         fs::permissions(file, fs::perms(0444));
         return file;
       },
       [&](const auto& error) {
         ASSERT_TRUE(error.has_value());
         EXPECT_NE(error->find("read-only"), std::string::npos) << *error;
         EXPECT_EQ(readFile(file).bytes, "old\r\n");
         EXPECT_EQ(modeOf(file), 0444u);
       }},
      {"hard link",
       [&] {
         fs::create_hard_link(file, dir_ / "twin.obx");
         return file;
       },
       [&](const auto& error) {
         EXPECT_EQ(error, std::nullopt);
         EXPECT_EQ(readFile(dir_ / "twin.obx").bytes, "new\r\n");
         EXPECT_EQ(fs::hard_link_count(file), 2u);
         EXPECT_FALSE(fs::exists(dir_ / "c.obx~")) << "the backup goes once the save is done";
       }},
      {"leftover of a killed save",
       [&] {
         std::ofstream(dir_ / ".c.obx.ombrex-Ab12Cd") << "half";
         return file;
       },
       [&](const auto&) { EXPECT_FALSE(fs::exists(dir_ / ".c.obx.ombrex-Ab12Cd")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write("c.obx", "old\r\n");
    const fs::path given = c.prepare();
    c.check(writeFileAtomically(given, "new\r\n"));
    // Nothing but the files themselves is left in the folder.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().find(".ombrex-"), std::string::npos);
    }
  }
}

TEST_F(FileIo, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  // The superuser may create files anywhere, so the save runs as a plain user in a child.
  const fs::path file = write("c.obx", "old\r\n");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  }
  fs::permissions(file, fs::perms(0644));
  fs::permissions(dir_, fs::perms(0555));
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const auto error = writeFileAtomically(file, "new\r\n");
    ::_exit(error ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(dir_, fs::perms(0755));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(file).bytes, "new\r\n");
  EXPECT_EQ(modeOf(file), 0644u);
}

TEST_F(FileIo, ANewFileGetsTheModeTheCreationMaskAllows) {
  // The mask is the process's; it is put back before anything can fail.
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    const mode_t before = ::umask(mask);
    const auto error = writeFileAtomically(dir_ / "new.obx", "x\r\n");
    ::umask(before);
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(modeOf(dir_ / "new.obx"), 0666u & ~mask);
    fs::remove(dir_ / "new.obx");
  }
}

TEST_F(FileIo, AFileCutShortWhileItIsReadIsNotTakenAsWhole) {
  // Another program truncates the file between the reader's open and its reads.
  const fs::path file = write("c.obx", std::string(1000, 'a'));
  InputFile in(file);
  ASSERT_TRUE(in.ok());
  fs::resize_file(file, 10);
  char buffer[2000];
  EXPECT_EQ(in.read(buffer, sizeof buffer), 10);
  EXPECT_EQ(in.read(buffer, sizeof buffer), -1);
  EXPECT_NE(in.error().find("became shorter while it was read"), std::string::npos) << in.error();
  EXPECT_EQ(in.error().rfind(file.string(), 0), 0u) << "names the file";
}

}  // namespace
}  // namespace ombrex
