#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

struct FileRead {
  bool ok = false;
  std::string bytes;
  std::string error;  // set when !ok
};

// Reads a whole file as bytes.
FileRead readFile(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside `path`, flushes it and renames it over `path`,
// so a failed save leaves the old file intact. Returns the error text, or nothing on success.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes);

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

// The lines as a file: every line, the last included, ends with CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// A path as text for messages (UTF-8 as the file system gives it).
std::string pathText(const std::filesystem::path& path);

}  // namespace ombrex
