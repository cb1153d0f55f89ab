#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"
#include "base/grid.h"

namespace ombrex {

inline constexpr int kMaxMagLineEntries = 20;

// One pattern of the MagLine table: a 3 x 3 decision matrix (row-major; 'x' matches anything,
// a space matches an empty cell or a space), the start direction (0 horizontal, 1 vertical,
// 2 longest leg first) and the character placed when the entry matches.
struct MagLineEntry {
  std::array<std::uint8_t, 9> matrix{};
  std::int8_t startDirection = 0;
  std::uint8_t startChar = 0;
  friend bool operator==(const MagLineEntry&, const MagLineEntry&) = default;
};

struct MagLineTable {
  std::array<MagLineEntry, kMaxMagLineEntries> entries{};
  int count = 0;
  friend bool operator==(const MagLineTable&, const MagLineTable&) = default;
};

struct MagLineTableLoad {
  MagLineTable table;
  std::vector<std::string> messages;  // each shown in a plain message box
  bool loaded = false;                // false: the file was missing or unreadable
};

// Parses "autoline.ini" bytes: every line of exactly 11 characters is an entry, at most 20; lines
// of any other length are ignored. An entry line whose tenth character is not a decimal digit
// stops the reading: the result is the empty table (count 0) with a message, and loaded stays
// true, so the caller takes the empty table.
// `fileName` is the name its messages give the file.
MagLineTableLoad parseMagLineTable(std::string_view bytes,
                                   std::string_view fileName = "autoline.ini");
// Reads the first "autoline.ini" the data folders hold. A missing file gives the missing-file
// message (naming the folders searched) and loaded == false (the caller keeps its table), and
// so does a file that cannot be read, with the error text.
MagLineTableLoad LoadAutoline(const DataFolders& folders);
// Reads an explicit file (for `ombrex render --autoline`); a missing one gives the missing-file
// message naming the file.
MagLineTableLoad loadMagLineTableFile(const std::filesystem::path& file);
// The table as both programs load it at start: the file named on the command line, or else the
// first "autoline.ini" the data folders hold.
MagLineTableLoad loadMagLineTable(const DataFolders& folders,
                                  const std::optional<std::filesystem::path>& named = std::nullopt);

// The entry lines as the program writes them, each ending with CR LF; nothing else. An empty
// table gives no bytes at all.
std::string formatMagLineTable(const MagLineTable& table);
// Writes "autoline.ini" in the folder atomically. Returns the error text on failure.
std::optional<std::string> SaveAutoline(const std::filesystem::path& folder,
                                        const MagLineTable& table);

struct MagLineMatch {
  std::int8_t startDirection = 0;
  std::uint8_t startChar = 0;
};

// Whether entry `index` (0..19) matches the neighbourhood of cell (x, y); direction -1 means any.
// A cell on the border of the active area never matches: its 3 x 3 neighbourhood must lie inside.
std::optional<MagLineMatch> MatchMagLineEntry(const Grid& grid, const MagLineTable& table,
                                              int direction, int x, int y, int index);

}  // namespace ombrex
