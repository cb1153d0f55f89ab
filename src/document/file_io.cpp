/*
 * Reads and writes whole files and converts between text and lines. readFile seeks to learn the
 * size and reads in one go, falling back to stream reading when the size is not positive.
 * writeFileAtomically writes a hidden temporary file beside the target, syncs it and renames it
 * into place, unlinking the temporary on each failure after it was created. splitLines and
 * joinLinesCrLf build on forEachLine and CR LF endings.
 */
#include "document/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrex {

std::string pathText(const std::filesystem::path& path) { return path.string(); }

FileRead readFile(const std::filesystem::path& path) {
  FileRead result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = pathText(path) + ": " + std::strerror(errno);
    return result;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(result.bytes.data(), size);
  } else {
    // Not seekable (a pipe or a special file): read it as a stream.
    result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) {
    result.error = pathText(path) + ": read error";
    result.bytes.clear();
    return result;
  }
  result.ok = true;
  return result;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  // The temporary lies in the target's own directory, so the rename stays on one file system;
  // mkstemp replaces the six X with a unique suffix.
  std::string pattern = pathText(dir / ("." + path.filename().string() + ".XXXXXX"));
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return pathText(path) + ": " + std::strerror(errno);
  auto fail = [&](int err) -> std::optional<std::string> {
    ::close(fd);
    ::unlink(pattern.c_str());
    return pathText(path) + ": " + std::strerror(err);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A write cut short by a signal is retried; a short count only advances `done`, and the loop
      // writes the rest.
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  // mkstemp creates the file for the owner only; give it the usual permissions of a new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return pathText(path) + ": " + std::strerror(err);
  }
  if (std::rename(pattern.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(pattern.c_str());
    return pathText(path) + ": " + std::strerror(err);
  }
  return std::nullopt;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  // Guesses one line per 16 bytes to cut regrowth; the vector still grows past that when needed.
  lines.reserve(text.size() / 16 + 1);
  forEachLine(text, [&](std::size_t start, std::size_t length) {
    lines.emplace_back(text.substr(start, length));
  });
  return lines;
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // Two bytes per line for the CR LF, so the output is allocated once.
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
