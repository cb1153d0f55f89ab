#include "base/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrex {

std::string pathText(const std::filesystem::path& path) {
  return path.string();
}

namespace {

std::string megabytes(std::uintmax_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

std::string errorText(const std::filesystem::path& path, int err) {
  return pathText(path) + ": " + std::strerror(err);
}

}  // namespace

InputFile::InputFile(const std::filesystem::path& path, Pipes pipes) : path_(path) {
  // Not blocking at open: a pipe without a writer would otherwise wait for one forever.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    struct stat st {};
    if (err == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      error_ = pathText(path) + ": is a socket, not a file";
    } else if (err == ELOOP) {
      error_ = pathText(path) + ": is a symbolic link that leads back to itself";
    } else {
      error_ = errorText(path, err);
    }
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    error_ = errorText(path, errno);
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    error_ = pathText(path) + ": is a folder, not a file";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    error_ = pathText(path) + ": is a device, not a file";
  } else if (S_ISFIFO(st.st_mode) && pipes == Pipes::Refuse) {
    error_ = pathText(path) + ": is a pipe, not a file; only a file can be opened here";
  } else if (S_ISFIFO(st.st_mode)) {
    pipe_ = true;
    // From now on a read waits for the writer's data; with no writer it sees the end.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  } else if (S_ISREG(st.st_mode)) {
    size_ = static_cast<std::uintmax_t>(st.st_size);
  } else {
    error_ = pathText(path) + ": is not a file";
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::ptrdiff_t InputFile::read(char* to, std::size_t room) {
  if (!ok()) return -1;
  for (;;) {
    const ssize_t n = ::read(fd_, to, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = errorText(path_, errno);
      return -1;
    }
    if (n == 0 && pipe_ && !anyRead_) {
      error_ = pathText(path_) + ": is a pipe with nothing to read (no program writes to it)";
      return -1;
    }
    // A file that ends before the size it had when opened was cut short while it was read (by
    // another program saving it): what came is not the whole file.
    if (n == 0 && size_ && done_ < *size_) {
      error_ = pathText(path_) + ": became shorter while it was read; nothing was read";
      return -1;
    }
    anyRead_ = anyRead_ || n > 0;
    done_ += static_cast<std::uintmax_t>(n);
    return n;
  }
}

void InputFile::setTooLarge(std::size_t limit) {
  error_ = pathText(path_) + ": is larger than " + megabytes(limit) +
           "; no file the program reads is that large";
}

FileRead readFile(const std::filesystem::path& path, std::size_t limit, Pipes pipes) {
  FileRead result;
  InputFile in(path, pipes);
  if (in.ok() && in.size() && *in.size() > limit) in.setTooLarge(limit);
  if (!in.ok()) {
    result.error = in.error();
    return result;
  }
  std::string& bytes = result.bytes;
  // A regular file gets its buffer once, at its size; a pipe's grows as it delivers.
  if (in.size()) bytes.reserve(static_cast<std::size_t>(*in.size()));
  for (;;) {
    char chunk[1 << 16];
    const std::size_t want = std::min<std::size_t>(sizeof chunk, limit + 1 - bytes.size());
    const std::ptrdiff_t n = in.read(chunk, want);
    if (n < 0) return {false, {}, in.error()};
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > limit) {
      in.setTooLarge(limit);
      return {false, {}, in.error()};
    }
  }
  result.ok = true;
  return result;
}

std::optional<std::string> fileProblem(const std::filesystem::path& path, std::size_t limit) {
  InputFile in(path);
  if (in.ok() && in.size() && *in.size() > limit) in.setTooLarge(limit);
  if (in.ok()) return std::nullopt;
  return in.error();
}

namespace {

// Every file a save makes beside its target is named after the target, hidden, with one of
// these marks and (but for the marker, whose name must be found again) 16 random hex digits, a
// name no user gives a file. Only temporary files are ever removed by a later save.
constexpr std::string_view kTemporaryMark = ".ombrex-tmp-";
constexpr std::string_view kBackupMark = ".ombrex-backup-";
constexpr std::string_view kMarkerMark = ".ombrex-saving";
constexpr std::size_t kRandomDigits = 16;
constexpr std::string_view kMarkerHeader = "ombrex in-place save\n";

std::optional<std::uintmax_t> saveWriteBudget;

std::string hiddenName(const std::filesystem::path& target, std::string_view mark) {
  return "." + target.filename().string() + std::string(mark);
}

std::string randomDigits() {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  std::random_device seed;
  std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
  std::uint64_t value = random();
  std::string digits;
  for (std::size_t i = 0; i < kRandomDigits; ++i, value >>= 4) digits += kDigits[value & 15];
  return digits;
}

bool isRandomDigits(std::string_view text) {
  return text.size() == kRandomDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes temporary files that a killed save of the same file left behind: only a regular file
// of ours with the exact temporary name, and only when no save holds its lock, so neither a
// user's file nor another save's file in flight is touched.
void removeLeftovers(const std::filesystem::path& target) {
  const std::string prefix = hiddenName(target, kTemporaryMark);
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        !isRandomDigits(std::string_view(name).substr(prefix.size()))) {
      continue;
    }
    const int fd =
        ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(it->path().c_str(), &named) == 0 &&
        sameFile(held, named)) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t want = bytes.size() - done;
    if (saveWriteBudget) {
      if (*saveWriteBudget == 0) {
        errno = ENOSPC;
        return false;
      }
      want = static_cast<std::size_t>(std::min<std::uintmax_t>(want, *saveWriteBudget));
    }
    const ssize_t n = ::write(fd, bytes.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (saveWriteBudget) *saveWriteBudget -= static_cast<std::uintmax_t>(n);
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates a new file `prefix` + random digits, never through a link and never one that exists,
// and holds an exclusive lock on it while it is ours, which tells a leftover from a live save.
// It is created with `mode`, which the file creation mask limits as for any new file, so nobody
// else can read it before its permissions are set.
int createOwnFile(std::string& path, const std::string& prefix, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = prefix + randomDigits();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fd;
    }
    ::flock(fd, LOCK_EX);
    // A clean-up that took the file between its creation and the lock has removed it.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named))
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Whether the open file already has the permission bits `mode`.
bool hasMode(int fd, mode_t mode) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode;
}

void syncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path markerPath(const std::filesystem::path& target) {
  return target.parent_path() / hiddenName(target, kMarkerMark);
}

// What a marker left beside a file says: the backup it names, or nothing when there is no
// marker; `foreign` when a file of that name is there that no save of ours wrote.
struct Marker {
  bool present = false;
  bool foreign = false;
  std::filesystem::path backup;
};

Marker readMarker(const std::filesystem::path& target) {
  Marker marker;
  const std::filesystem::path path = markerPath(target);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return marker;
  marker.present = true;
  marker.foreign = true;
  if (!S_ISREG(st.st_mode) || st.st_size > 4096) return marker;
  const FileRead read = readFile(path, 4096);
  if (!read.ok || read.bytes.rfind(kMarkerHeader, 0) != 0) return marker;
  std::string name = read.bytes.substr(kMarkerHeader.size());
  if (!name.empty() && name.back() == '\n') name.pop_back();
  if (name.empty() || name.find('\n') != std::string::npos) return marker;
  marker.foreign = false;
  marker.backup = name;
  return marker;
}

bool regularFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes the old bytes to a new backup file beside the target or, where the folder takes no
// new file, in the temporary folder. Returns the error text on failure.
std::optional<std::string> makeBackup(const std::filesystem::path& target, std::string_view old,
                                      std::filesystem::path& backup) {
  std::string path;
  int fd =
      createOwnFile(path, pathText(target.parent_path() / hiddenName(target, kBackupMark)), 0600);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    fd = createOwnFile(
        path, pathText(std::filesystem::temp_directory_path() / hiddenName(target, kBackupMark)),
        0600);
  }
  if (fd < 0) return errorText(path, errno);
  backup = path;
  if (!writeAll(fd, old) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return errorText(backup, err);
  }
  ::close(fd);
  return std::nullopt;
}

// Leaves the marker naming the backup beside the target. A folder that takes no new file gets
// none (`made` stays false); the save goes on without it.
std::optional<std::string> makeMarker(const std::filesystem::path& target,
                                      const std::filesystem::path& backup, bool& made) {
  made = false;
  const std::filesystem::path path = markerPath(target);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) return std::nullopt;
    return errorText(path, errno);
  }
  const std::string text = std::string(kMarkerHeader) + pathText(backup) + "\n";
  if (!writeAll(fd, text) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return errorText(path, err);
  }
  ::close(fd);
  syncFolder(target.parent_path());
  made = true;
  return std::nullopt;
}

// Writes `bytes` over the open file from its start and cuts it there, then syncs.
bool overwrite(int fd, std::string_view bytes) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Rewrites the file itself: for hard-linked files, whose twins must see the change, and in
// folders where no temporary file can be made. The old bytes go to a new backup first, and a
// marker naming it stays beside the file while the file is not whole, so an interrupted save
// is found at the next open and its retry starts from the backup instead of replacing it.
std::optional<std::string> writeInPlace(const std::filesystem::path& target,
                                        std::string_view bytes) {
  const std::filesystem::path marker = markerPath(target);
  const Marker earlier = readMarker(target);
  if (earlier.present && earlier.foreign) {
    return pathText(target) + ": " + pathText(marker) +
           " is in the way of the save and was not written by this program; nothing was "
           "written";
  }
  std::filesystem::path backup;
  std::string old;
  bool marked = false;
  if (earlier.present && regularFile(earlier.backup)) {
    // The file may be cut short since that save: the backup is the only whole copy, so it is
    // kept as it is and is what a failure restores.
    FileRead read = readFile(earlier.backup, std::numeric_limits<std::size_t>::max() / 2);
    if (!read.ok) return read.error;
    old = std::move(read.bytes);
    backup = earlier.backup;
    marked = true;
  } else {
    // A marker whose backup is gone was dealt with by the user; the file is taken as it is.
    if (earlier.present) ::unlink(marker.c_str());
    FileRead read = readFile(target, std::numeric_limits<std::size_t>::max() / 2);
    if (!read.ok) return read.error;
    old = std::move(read.bytes);
    if (auto error = makeBackup(target, old, backup)) return error;
    if (auto error = makeMarker(target, backup, marked)) {
      ::unlink(backup.c_str());
      return error;
    }
  }
  auto finish = [&] {
    if (marked) ::unlink(marker.c_str());
    ::unlink(backup.c_str());
    syncFolder(target.parent_path());
  };
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (!earlier.present) finish();
    return errorText(target, err);
  }
  if (overwrite(fd, bytes) && ::close(fd) == 0) {
    finish();
    return std::nullopt;
  }
  const int err = errno;
  // The old bytes are put back where they fit (a full disk still takes what the file held).
  const bool restored = overwrite(fd, old);
  ::close(fd);
  if (restored) {
    finish();
    return errorText(target, err) + "; the file is as it was";
  }
  return errorText(target, err) + "; the file is not whole, its old content is kept in " +
         pathText(backup);
}

}  // namespace

bool isStream(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::optional<std::string> writeStream(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errorText(path, errno);
  if (!writeAll(fd, bytes)) {
    const int err = errno;
    ::close(fd);
    return errorText(path, err);
  }
  if (::close(fd) != 0) return errorText(path, errno);
  return std::nullopt;
}

void failSaveWritesAfterForTesting(std::optional<std::uintmax_t> bytes) {
  saveWriteBudget = bytes;
}

std::optional<std::string> interruptedSave(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path target = std::filesystem::canonical(file, ec);
  if (ec) return std::nullopt;
  const Marker marker = readMarker(target);
  if (!marker.present || marker.foreign) return std::nullopt;
  if (!regularFile(marker.backup)) return std::nullopt;
  return pathText(file) + ": the last save of this file was interrupted and the file may be " +
         "incomplete; its old content is kept in " + pathText(marker.backup);
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes) {
  // A link is followed to the file it names, so the link stays and its target changes.
  std::filesystem::path target = path;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec)) break;
    if (hops == 40) return errorText(path, ELOOP);
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) return pathText(path) + ": " + ec.message();
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  if (!target.has_parent_path()) target = std::filesystem::path(".") / target;
  const std::filesystem::path dir = target.parent_path();

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) return pathText(path) + ": is a folder, not a file";
    if (!S_ISREG(old.st_mode)) return pathText(path) + ": is not a plain file; nothing was written";
    // Without any write bit the file was made read-only on purpose, even for the superuser.
    if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      return pathText(path) + ": the file is read-only; nothing was written";
    }
  }

  removeLeftovers(target);
  // A file an interrupted in-place save left is finished in place, from its backup.
  if (exists) {
    const Marker marker = readMarker(target);
    if (old.st_nlink > 1 || (marker.present && !marker.foreign)) return writeInPlace(target, bytes);
  }

  // A new file gets the usual permissions (0666 less the file creation mask); a replaced one
  // starts as private to its owner and is given the old file's mode once its owner is set.
  std::string pattern;
  const int fd = createOwnFile(pattern, pathText(dir / hiddenName(target, kTemporaryMark)),
                               exists ? 0600 : 0666);
  if (fd < 0) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM || err == EROFS))
      return writeInPlace(target, bytes);
    return errorText(path, err);
  }
  // The file is removed before it is closed: while it is open its lock keeps clean-ups away.
  auto fail = [&](int err) -> std::optional<std::string> {
    ::unlink(pattern.c_str());
    ::close(fd);
    return errorText(path, err);
  };
  if (!writeAll(fd, bytes)) return fail(errno);
  if (exists) {
    // The saved file keeps who may read it; the owner only where the user may give it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither owner nor group could be given: the file is the saver's, as a new one would be.
    }
    // After the owner, which clears the set-user and set-group bits. A file system without
    // modes refuses the change but gives every file the same mode, which is then kept anyway.
    const mode_t mode = old.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) {
      const int err = errno;
      if (!hasMode(fd, mode)) return fail(err);
    }
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (std::rename(pattern.c_str(), target.c_str()) != 0) return fail(errno);
  ::close(fd);
  syncFolder(dir);
  return std::nullopt;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  lines.reserve(text.size() / 16 + 1);
  forEachLine(text, [&](std::size_t start, std::size_t length) {
    lines.emplace_back(text.substr(start, length));
  });
  return lines;
}

}  // namespace ombrex
