#pragma once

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

// Splits text into lines at CR LF, lone CR and lone LF. A line end after the last line does
// not make an extra empty line.
std::vector<std::string> splitLines(std::string_view text);

// The lines as a file: every line, the last included, ends with CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// A path as text for messages (UTF-8 as the file system gives it).
std::string pathText(const std::filesystem::path& path);

}  // namespace ombrex
