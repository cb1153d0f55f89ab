#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// The most a reader holds of one file. No circuit, library, schematic or text file the
// program makes comes near it; anything larger is refused rather than filling the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

// Whether a reader takes a pipe. The command line reads one as `cat` would (`render <(cmd)`):
// until its writer closes it, however long that takes. The window refuses it, since a writer
// that never writes would stop the window with no way out.
enum class Pipes : std::uint8_t { Refuse, Read };

// A file opened for reading: a regular file or, where asked for, a pipe. Folders, devices
// (/dev/zero, a terminal), sockets and link loops are refused when opening, each with its own
// message, and a pipe that no program has opened for writing is not waited for.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path, Pipes pipes = Pipes::Refuse);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return fd_ >= 0 && error_.empty(); }
  // "FILE: what went wrong", once something did.
  const std::string& error() const { return error_; }
  // The size of a regular file; nothing for a pipe.
  std::optional<std::uintmax_t> size() const { return size_; }
  // Reads up to `room` bytes into `to`: the count, 0 at the end, or -1 with error() set.
  std::ptrdiff_t read(char* to, std::size_t room);
  // Sets the error for a file that holds more than the reader takes.
  void setTooLarge(std::size_t limit);

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool pipe_ = false;
  bool anyRead_ = false;
  std::uintmax_t done_ = 0;
  std::optional<std::uintmax_t> size_;
  std::string error_;
};

struct FileRead {
  bool ok = false;
  std::string bytes;
  std::string error;  // set when !ok
};

// Reads a whole file as bytes; a file of more than `limit` bytes is refused.
FileRead readFile(const std::filesystem::path& path, std::size_t limit = kMaxFileBytes,
                  Pipes pipes = Pipes::Refuse);

// What keeps a file from being read, found by opening it and without reading it (its kind, its
// size); nothing when it can be read.
std::optional<std::string> fileProblem(const std::filesystem::path& path,
                                       std::size_t limit = kMaxFileBytes);

// Writes the bytes to something that is not a plain file, such as /dev/stdout or a pipe, as a
// stream: in order and once, since it cannot be replaced. Returns the error text, or nothing.
std::optional<std::string> writeStream(const std::filesystem::path& path, std::string_view bytes);

// Whether the path names something that exists and is neither a plain file nor a folder.
bool isStream(const std::filesystem::path& path);

// Saves the bytes so that a failed save leaves the old file intact and a finished one keeps
// what the file was: a symbolic link is followed and its target written; the target keeps its
// mode and, where permitted, its owner and group; a file without write permission is refused.
// Normally the bytes go to a temporary file beside the target that is synced and renamed over
// it, and the folder is synced after. A file with several hard links, or in a folder that
// takes no new file, is written in place instead, so its twins see the change: its old bytes
// go to a new backup file first (beside it, or in the temporary folder), and a marker beside it
// names the backup until the file is whole again. A failed write puts the old bytes back; where
// even that fails, the marker and backup stay, and the next save starts from that backup.
// Temporary files a killed save left are removed. Returns the error text, or nothing.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes);

// The message for a file whose last in-place save was interrupted (its marker is still
// beside it): that the file may be incomplete and which file holds its old content.
std::optional<std::string> interruptedSave(const std::filesystem::path& file);

// For tests: the saves of this process write `bytes` more bytes, then every write fails as on
// a full disk; nothing means no limit.
void failSaveWritesAfterForTesting(std::optional<std::uintmax_t> bytes);

// Calls line(start, length) for every line of the text, split at CR LF, lone CR and lone LF.
// A line end after the last line does not make an extra empty line.
template <class Line>
void forEachLine(std::string_view text, Line&& line) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // The next CR and the next LF, each found with one vectorised search and looked for again
  // only once the scan has passed it.
  auto find = [end](const char* from, char c) {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  const char* start = begin;
  const char* cr = find(start, '\r');
  const char* lf = find(start, '\n');
  while (start < end) {
    if (cr < start) cr = find(start, '\r');
    if (lf < start) lf = find(start, '\n');
    const char* stop = std::min(cr, lf);
    line(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(stop - start));
    if (stop == end) break;
    start = stop + (stop == cr && stop + 1 == lf ? 2 : 1);
  }
}

// Splits text into lines (see forEachLine).
std::vector<std::string> splitLines(std::string_view text);

// The lines as a file: every line, the last included, ends with CR LF. Any range of lines will
// do (a vector of strings, the command list).
template <typename Lines>
std::string joinLinesCrLf(const Lines& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += std::string_view(line).size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& line : lines) {
    out += std::string_view(line);
    out += "\r\n";
  }
  return out;
}

// A path as text for messages (UTF-8 as the file system gives it).
std::string pathText(const std::filesystem::path& path);

}  // namespace ombrex
