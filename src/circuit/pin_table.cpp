/*
 * Reads the pin table's text into one SymbolPins entry per good header line, and collects a
 * message for each line it cannot read instead of stopping. parsePinTable walks the lines in
 * order, holding a pointer to the entry opened by the last good header; orientation lines fill
 * that entry until "</>" or a bad header closes it. roleNamed and readPin check single words, and
 * PinTable::find looks entries up afterwards by any of their names.
 */
#include "circuit/pin_table.h"

#include <charconv>
#include <optional>

#include "base/fields.h"
#include "base/file_io.h"
#include "base/windows1252.h"
#include "symbols/symbol_table.h"

namespace ombrex {
namespace {

// Matches exactly and with case against the six role words; any other word is no role and makes
// its header bad.
std::optional<SymbolRole> roleNamed(std::string_view word) {
  constexpr std::pair<std::string_view, SymbolRole> kRoles[] = {
      {"part", SymbolRole::Part},         {"joint", SymbolRole::Joint},
      {"crossing", SymbolRole::Crossing}, {"ground", SymbolRole::Ground},
      {"supply", SymbolRole::Supply},     {"terminal", SymbolRole::Terminal},
  };
  for (const auto& [name, role] : kRoles) {
    if (name == word) return role;
  }
  return std::nullopt;
}

// "NAME=column,row".
std::optional<BlockPin> readPin(std::string_view field) {
  // Searching from the right lets the name itself hold '=': "A=B=3,2" is name "A=B", column 3, row
  // 2. Both numbers must fill their whole span and lie inside the block, or the field fails.
  const std::size_t equals = field.rfind('=');
  const std::size_t comma = field.rfind(',');
  if (equals == std::string_view::npos || equals == 0 || comma == std::string_view::npos ||
      comma < equals) {
    return std::nullopt;
  }
  BlockPin pin{std::string(field.substr(0, equals))};
  const char* end = field.data() + field.size();
  const auto c = std::from_chars(field.data() + equals + 1, field.data() + comma, pin.column);
  const auto r = std::from_chars(field.data() + comma + 1, end, pin.row);
  if (c.ec != std::errc() || c.ptr != field.data() + comma || r.ec != std::errc() || r.ptr != end ||
      pin.column < 0 || pin.column >= kBlockColumns || pin.row < 0 || pin.row >= kBlockRows) {
    return std::nullopt;
  }
  return pin;
}

}  // namespace

const SymbolPins* PinTable::find(std::string_view symbolName) const {
  // When two entries share a name, the one earlier in the file wins.
  for (const SymbolPins& entry : entries) {
    for (const std::string& name : entry.names) {
      if (name == symbolName) return &entry;
    }
  }
  return nullptr;
}

PinTableLoad parsePinTable(std::string_view bytes) {
  PinTableLoad load;
  // It is reset at each header to the entry just added, so growing `entries` never leaves it
  // pointing at old storage.
  SymbolPins* entry = nullptr;
  const auto bad = [&load](std::string_view line) {
    load.messages.push_back("pins.ini: " + windows1252ToUtf8(line));
  };
  for (const std::string& text : splitLines(bytes)) {
    const std::string_view line = text;
    if (line.empty() || line[0] == ';') continue;
    if (line == "</>") {
      entry = nullptr;
      continue;
    }
    if (line[0] == '<') {
      const std::size_t close = line.find('>');
      // Without '>' there are no words after the header, so the three-word check fails before
      // `close` is used.
      const auto rest = close == std::string_view::npos ? std::vector<std::string_view>()
                                                        : words(line.substr(close + 1));
      const auto role = rest.size() == 3 ? roleNamed(rest[0]) : std::nullopt;
      if (!role || (rest[2] != "0" && rest[2] != "1")) {
        bad(line);
        entry = nullptr;
        continue;
      }
      SymbolPins& added = load.table.entries.emplace_back();
      std::string_view names = line.substr(1, close - 1);
      while (!names.empty()) {
        const std::size_t bar = names.find('|');
        added.names.emplace_back(names.substr(0, bar));
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
      }
      added.role = *role;
      // "-" stands for no prefix.
      added.prefix = rest[1] == "-" ? std::string() : std::string(rest[1]);
      added.needsValue = rest[2] == "1";
      entry = &added;
      continue;
    }
    const auto fields = words(line);
    const std::string_view head = fields.empty() ? std::string_view() : fields[0];
    // Orientation heads are "1" to "4" plain or "1m" to "4m" mirrored; "3m" fills pins[6].
    const bool mirrored = head.size() == 2 && head[1] == 'm';
    // Pin lines before any header, or after "</>" or a bad header, are reported and dropped.
    if (!entry || head.empty() || head[0] < '1' || head[0] > '4' ||
        (head.size() != 1 && !mirrored)) {
      bad(line);
      continue;
    }
    std::vector<BlockPin>& pins =
        entry->pins[static_cast<std::size_t>(head[0] - '1') + (mirrored ? 4 : 0)];
    // A repeated orientation line replaces the earlier one, and a single bad pin leaves that
    // orientation empty.
    pins.clear();
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const auto pin = readPin(fields[i]);
      if (!pin) {
        bad(line);
        pins.clear();
        break;
      }
      pins.push_back(*pin);
    }
  }
  return load;
}

PinTableLoad loadPinTable(const DataFolders& folders) {
  const std::optional<std::filesystem::path> file = folders.find("pins.ini");
  // A missing file is no error: the result is an empty table with no messages.
  if (!file) return {};
  const FileRead read = readFile(*file);
  if (!read.ok) return {{}, {read.error}};
  return parsePinTable(read.bytes);
}

}  // namespace ombrex
