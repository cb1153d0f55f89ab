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

InputFile::InputFile(const std::filesystem::path& path) : path_(path) {
  // Not blocking at open: a pipe without a writer would otherwise wait for one forever.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errorText(path, errno);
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

FileRead readFile(const std::filesystem::path& path, std::size_t limit) {
  FileRead result;
  InputFile in(path);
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

namespace {

constexpr std::string_view kTemporaryMark = ".ombrex-";

// The temporary name of a save of `name`: hidden, and recognisable for the clean-up.
std::string temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + std::string(kTemporaryMark);
}

// Removes temporary files that a killed save of the same file left behind.
void removeLeftovers(const std::filesystem::path& target) {
  const std::string prefix = temporaryPrefix(target);
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path();
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates the temporary file of a save: the prefix and six random letters or digits, as the
// clean-up of leftovers expects. It is created with `mode`, which the file creation mask limits
// as for any new file, so nobody else can read it before its permissions are set.
int openTemporary(std::string& path, const std::string& prefix, mode_t mode) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = prefix;
    for (int i = 0; i < 6; ++i) path += kLetters[pick(random)];
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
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

// Rewrites the file itself: for hard-linked files, whose twins must see the change, and in
// folders where no temporary file can be made. A copy of the old bytes is kept until the new
// ones are on the disk, beside the file or, where the folder takes no file, in the temporary
// folder.
std::optional<std::string> writeInPlace(const std::filesystem::path& target,
                                        std::string_view bytes) {
  FileRead old = readFile(target, std::numeric_limits<std::size_t>::max() / 2);
  if (!old.ok) return old.error;
  std::filesystem::path backup = target;
  backup += "~";
  int bfd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (bfd < 0) {
    backup = std::filesystem::temp_directory_path() / temporaryPrefix(target);
    backup += "XXXXXX";
    std::string pattern = pathText(backup);
    bfd = ::mkstemp(pattern.data());
    backup = pattern;
  }
  if (bfd < 0) return errorText(backup, errno);
  if (!writeAll(bfd, old.bytes) || ::fsync(bfd) != 0) {
    const int err = errno;
    ::close(bfd);
    ::unlink(backup.c_str());
    return errorText(backup, err);
  }
  ::close(bfd);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errorText(target, errno);
  if (!writeAll(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
      ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return errorText(target, err) + " (the old content is kept in " + pathText(backup) + ")";
  }
  if (::close(fd) != 0) {
    return errorText(target, errno) + " (the old content is kept in " + pathText(backup) + ")";
  }
  ::unlink(backup.c_str());
  return std::nullopt;
}

}  // namespace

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
  if (exists && old.st_nlink > 1) return writeInPlace(target, bytes);

  // A new file gets the usual permissions (0666 less the file creation mask); a replaced one
  // starts as private to its owner and is given the old file's mode once its owner is set.
  std::string pattern;
  const int fd =
      openTemporary(pattern, pathText(dir / temporaryPrefix(target)), exists ? 0600 : 0666);
  if (fd < 0) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM || err == EROFS))
      return writeInPlace(target, bytes);
    return errorText(path, err);
  }
  auto fail = [&](int err) -> std::optional<std::string> {
    ::close(fd);
    ::unlink(pattern.c_str());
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
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return errorText(path, err);
  }
  if (std::rename(pattern.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return errorText(path, err);
  }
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

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace ombrex
