// Readers and the saver against what a file system can hand them: folders, pipes, devices,
// huge or binary files, links, modes and folders that take no new file.
#include "base/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
  fs::resize_file(dir_ / "huge.obx", std::uintmax_t{1} << 30);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A socket's path is short; the test's folder names it through a link.
  const std::string socketPath = "/tmp/ombrex-" + std::to_string(::getpid()) + ".sock";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ::unlink(socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(socketPath, (dir_ / "socket.obx"));
  fs::create_symlink("loop.obx", dir_ / "loop.obx");
  const struct {
    fs::path path;
    std::string says;
  } cases[] = {
      {dir_ / "folder.obx", "is a folder"},
      {dir_ / "pipe.obx", "is a pipe, not a file"},
      {dir_ / "socket.obx", "is a socket, not a file"},
      {dir_ / "loop.obx", "is a symbolic link that leads back to itself"},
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
    EXPECT_EQ(fileProblem(c.path), whole.error) << "the window's first look says the same";
    // The same message whatever the reader: the sparse file's NUL bytes are never reached.
    const CircuitRead circuit = readCircuitFile(c.path);
    EXPECT_FALSE(circuit.ok);
    EXPECT_EQ(circuit.error, whole.error);
    EXPECT_FALSE(loadLibraryFile(c.path).messages.empty());
    const MagLineTableLoad table = loadMagLineTableFile(c.path);
    EXPECT_FALSE(table.loaded);
    if (c.path.filename() == "loop.obx") {
      EXPECT_EQ(table.messages, std::vector{whole.error});
    }
  }
  ::close(listening);
  ::unlink(socketPath.c_str());

  // The command line reads a pipe as `cat` does; one nobody writes to is not waited for.
  const FileRead unwritten = readFile(dir_ / "pipe.obx", kMaxFileBytes, Pipes::Read);
  EXPECT_NE(unwritten.error.find("is a pipe with nothing to read"), std::string::npos);
  const pid_t writer = ::fork();
  if (writer == 0) {
    std::ofstream(dir_ / "pipe.obx") << "char:43,1,1\r\n";
    ::_exit(0);
  }
  // The writer may not have opened its end yet; a reader that came too early is refused.
  CircuitRead piped = readCircuitFile(dir_ / "pipe.obx", Pipes::Read);
  for (int tries = 0; !piped.ok && tries < 200; ++tries) {
    ::usleep(20000);
    piped = readCircuitFile(dir_ / "pipe.obx", Pipes::Read);
  }
  ::waitpid(writer, nullptr, 0);
  EXPECT_TRUE(piped.ok) << piped.error;
  EXPECT_EQ(piped.commands, CommandList{"char:43,1,1"});
}

TEST_F(FileIo, ACircuitFileOverTheLineLimitIsRefusedAndBinaryTextIsNoCircuit) {
  // A file of more lines than a replay takes is refused whole (a drawing of its first lines
  // would be saved over it), and the message counts its lines as the reader splits them.
  const auto repeat = [](const std::string& line, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += line;
    return bytes;
  };
  const struct {
    std::string bytes;
    std::string says;  // empty: read
  } lengths[] = {
      {repeat("char:43,1,1\n", 65536), ""},
      {repeat("char:43,1,1\r\n", 65536) + "\r\n", "has 65537 lines"},
      {repeat("char:43,1,1\r\n", 65536) + "char:43,1,1", "has 65537 lines"},
      {repeat("char:43,1,1\r", 69999) + "\n\n", "has 70000 lines"},
  };
  for (const auto& c : lengths) {
    SCOPED_TRACE(c.says);
    const CircuitRead read = readCircuitFile(write("many.obx", c.bytes));
    EXPECT_EQ(read.ok, c.says.empty()) << read.error;
    if (c.says.empty()) {
      EXPECT_EQ(read.commands.size(), kMaxReplayLines);
    } else {
      EXPECT_TRUE(read.commands.empty());
      EXPECT_NE(read.error.find(c.says + "; a drawing holds at most 65536"), std::string::npos)
          << read.error;
    }
  }

  // Lines split across the reader's pieces keep their CR LF as one line end.
  std::string split(65535, 'x');
  split += "\r\nchar:43,1,1\r\n";
  const CircuitRead pieces = readCircuitFile(write("split.obx", split));
  ASSERT_TRUE(pieces.ok);
  EXPECT_EQ(pieces.commands, (CommandList{std::string(65535, 'x'), "char:43,1,1"}));

  // An earlier release let control bytes into a text command: the file is read, each of them
  // shown as a blank and saved as one. Outside a text a NUL still means a binary file.
  const CircuitRead old = readCircuitFile(
      write("old.obx", std::string("text:a\0b\tc,1,1\r\nchar:43,1,1\r\ntext:\x01,2,2", 39)));
  ASSERT_TRUE(old.ok) << old.error;
  EXPECT_EQ(old.commands, (CommandList{"text:a b c,1,1", "char:43,1,1", "text: ,2,2"}));
  ASSERT_EQ(writeCircuitFile(dir_ / "old.obx", old.commands), std::nullopt);
  EXPECT_EQ(readFile(dir_ / "old.obx").bytes, "text:a b c,1,1\r\nchar:43,1,1\r\ntext: ,2,2\r\n");

  for (const std::string& bytes : {std::string("c\0h\0a\0r\0", 8), std::string("char:43,1,1\0", 12),
                                   std::string("\xff\xfe"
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
         std::ofstream(dir_ / ".c.obx.ombrex-tmp-0123456789abcdef") << "half";
         return file;
       },
       [&](const auto&) { EXPECT_FALSE(fs::exists(dir_ / ".c.obx.ombrex-tmp-0123456789abcdef")); }},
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

// Saves in a child whose files may grow to `limit` bytes, as on a disk that fills up.
bool saveWithFileSizeLimit(const fs::path& path, const std::string& bytes, rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(3);
    ::_exit(writeFileAtomically(path, bytes) ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileIo, ASaveOverAHardLinkedFileNeverLosesTheOldBytes) {
  const std::string old(1000, 'o');
  const std::string next(3000, 'n');
  // What a save attempt meets: a file size limit (in a child), a full disk after some bytes
  // (the old ones and the marker fit, not the new ones nor putting the old ones back), or
  // nothing.
  struct Attempt {
    enum { kSizeLimit, kFullDisk, kNoRoom, kFine } fault;
    bool saved;
  };
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::vector<Attempt> attempts;
    std::function<void()> check;
  };
  const fs::path file = dir_ / "c.obx";
  const Case cases[] = {
      {"a full disk, twice: the old bytes are put back each time",
       [] {},
       {{Attempt::kSizeLimit, false}, {Attempt::kSizeLimit, false}},
       [&] { EXPECT_EQ(readFile(file).bytes, old); }},
      {"no room to put them back: the backup is kept, named and not replaced by a retry",
       [] {},
       {{Attempt::kFullDisk, false}, {Attempt::kNoRoom, false}, {Attempt::kFine, true}},
       [&] { EXPECT_EQ(readFile(dir_ / "twin.obx").bytes, next); }},
      {"a user's own c.obx~ is left alone",
       [&] { std::ofstream(dir_ / "c.obx~") << "mine"; },
       {{Attempt::kFine, true}},
       [&] { EXPECT_EQ(readFile(dir_ / "c.obx~").bytes, "mine"); }},
      {"c.obx~ linked to another file is not written through",
       [&] {
         std::ofstream(dir_ / "other.txt") << "other";
         fs::create_symlink("other.txt", dir_ / "c.obx~");
       },
       {{Attempt::kFine, true}},
       [&] {
         EXPECT_EQ(readFile(dir_ / "other.txt").bytes, "other");
         EXPECT_TRUE(fs::is_symlink(dir_ / "c.obx~"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write("c.obx", old);
    fs::create_hard_link(file, dir_ / "twin.obx");
    c.prepare();
    std::optional<fs::path> backup;
    for (const Attempt& attempt : c.attempts) {
      bool saved = false;
      if (attempt.fault == Attempt::kSizeLimit) {
        saved = saveWithFileSizeLimit(file, next, 2000);
      } else {
        if (attempt.fault == Attempt::kFullDisk) failSaveWritesAfterForTesting(old.size() + 600);
        if (attempt.fault == Attempt::kNoRoom) failSaveWritesAfterForTesting(0);
        const auto error = writeFileAtomically(file, next);
        failSaveWritesAfterForTesting(std::nullopt);
        saved = !error;
        if (error && readFile(file).bytes != old) {
          EXPECT_NE(error->find("old content is kept in"), std::string::npos) << *error;
        }
      }
      EXPECT_EQ(saved, attempt.saved);
      if (saved) continue;
      // The old bytes are whole in the file or in the backup that opening the file names.
      if (readFile(file).bytes == old) {
        EXPECT_EQ(interruptedSave(file), std::nullopt);
        continue;
      }
      const auto told = interruptedSave(file);
      ASSERT_TRUE(told.has_value()) << "the file is cut short and nobody is told";
      EXPECT_NE(told->find("interrupted"), std::string::npos) << *told;
      const std::string named = told->substr(told->rfind(' ') + 1);
      if (backup) {
        EXPECT_EQ(named, backup->string()) << "a retry makes no second backup";
      }
      backup = named;
      EXPECT_EQ(readFile(*backup).bytes, old);
    }
    c.check();
    EXPECT_EQ(interruptedSave(file), std::nullopt);
    // Once a save has ended, nothing it made is left beside the file.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().find(".ombrex-"), std::string::npos)
          << entry.path();
    }
  }
}

TEST_F(FileIo, OnlyTheProgramsOwnLeftoversAreRemoved) {
  const fs::path file = write("c.obx", "old\r\n");
  // The user's files and folders with names close to the program's stay.
  const std::string mine[] = {".c.obx.ombrex-backup", ".c.obx.ombrex-notes1",
                              ".c.obx.ombrex-tmp-0123456789ABCDEF", ".c.obx.ombrex-Ab12Cd"};
  for (const std::string& name : mine) std::ofstream(dir_ / name) << "mine";
  fs::create_directory(dir_ / ".c.obx.ombrex-tmp-00000000000000ff");
  // A save of the same file in flight holds its temporary file locked.
  const fs::path live = dir_ / ".c.obx.ombrex-tmp-0123456789abcdef";
  const int fd = ::open(live.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const fs::path dead = dir_ / ".c.obx.ombrex-tmp-fedcba9876543210";
  std::ofstream(dead) << "half";

  EXPECT_EQ(writeFileAtomically(file, "new\r\n"), std::nullopt);
  ::close(fd);
  for (const std::string& name : mine) EXPECT_EQ(readFile(dir_ / name).bytes, "mine") << name;
  EXPECT_TRUE(fs::is_directory(dir_ / ".c.obx.ombrex-tmp-00000000000000ff"));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_FALSE(fs::exists(dead));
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
