/*
 * Parses the fitted import's two data files into AscFitData and matches alias patterns against
 * LTspice symbol names. loadAscFitData finds each file in the data folders and passes both texts
 * to parseAscFitData. That function fills the terminal entries, the aliases, and one message for
 * each line it cannot read.
 */
#include "import/asc_fit_data.h"

#include <charconv>

#include "base/fields.h"
#include "base/file_io.h"
#include "symbols/symbol_table.h"

namespace ombrex {

bool aliasMatches(std::string_view pattern, std::string_view name) {
  const std::string text = lowerAscii(name);
  const std::string_view t = text;
  // Greedy match with backtracking on the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < t.size()) {
    if (p < pattern.size() && pattern[p] != '*' && pattern[p] == t[n]) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // After a mismatch that follows a "*", the star takes one more character and matching
      // resumes behind it: "a*c" against "abbc" retries at each "b" until "c" meets "c".
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

AscFitData parseAscFitData(std::string_view terminalBytes, std::string_view aliasBytes) {
  AscFitData data;
  TerminalEntry* entry = nullptr;
  for (const std::string& line : splitLines(terminalBytes)) {
    if (line.empty() || line[0] == ';') continue;
    if (line.starts_with("</>")) {
      entry = nullptr;
      continue;
    }
    // "<name|name>" opens a new entry that holds each of its names; the orientation lines that
    // follow fill it until "</>" closes it.
    if (line[0] == '<' && line.back() == '>') {
      data.terminals.emplace_back();
      entry = &data.terminals.back();
      std::string_view names = std::string_view(line).substr(1, line.size() - 2);
      while (!names.empty()) {
        const std::size_t bar = names.find('|');
        entry->names.emplace_back(names.substr(0, bar));
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
      }
      continue;
    }
    const auto fields = words(line);
    // The first field is the orientation, 1 to 4; a line with any other first field, or one
    // outside an entry, is reported whole.
    const int o = fields.empty() ? 0 : fields[0][0] - '0';
    if (!entry || fields[0].size() != 1 || o < 1 || o > 4) {
      data.messages.push_back("terminals.ini: " + line);
      continue;
    }
    auto& cells = entry->terminals[o - 1];
    // A repeated orientation line replaces the cells read before.
    cells.clear();
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::string_view f = fields[i];
      const std::size_t comma = f.find(',');
      // "-" keeps the pin's place in LTspice's order but gives it no terminal cell.
      if (f == "-") {
        cells.emplace_back();
        continue;
      }
      int c = -1, r = -1;
      if (comma != std::string_view::npos) {
        std::from_chars(f.data(), f.data() + comma, c);
        std::from_chars(f.data() + comma + 1, f.data() + f.size(), r);
      }
      if (c >= 0 && c < kBlockColumns && r >= 0 && r < kBlockRows) {
        cells.push_back(BlockCell{c, r});
      } else if (i + 1 == fields.size()) {
        entry->ltspiceName = lowerAscii(f);
      } else {
        data.messages.push_back("terminals.ini: " + line);
        break;
      }
    }
  }
  for (const std::string& raw : splitLines(aliasBytes)) {
    const std::string_view line = trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string_view pattern =
        equals == std::string_view::npos ? std::string_view() : trim(line.substr(0, equals));
    const std::string_view symbol =
        equals == std::string_view::npos ? std::string_view() : trim(line.substr(equals + 1));
    // A line without "=", or with either side empty, is reported and skipped.
    if (pattern.empty() || symbol.empty()) {
      data.messages.push_back("asc-aliases.ini: " + std::string(line) +
                              " (erwartet/expected: name pattern = library symbol)");
      continue;
    }
    // The pattern is lowercased here, so aliasMatches has to lower only the name; the symbol keeps
    // its case.
    data.aliases.push_back({lowerAscii(pattern), std::string(symbol)});
  }
  return data;
}

AscFitData loadAscFitData(const DataFolders& folders) {
  auto read = [&folders](std::string_view name) {
    const std::optional<std::filesystem::path> file = folders.find(name);
    // A file the folders lack, or one that cannot be read, gives empty text, so its part of the
    // data stays empty and adds no message.
    return file ? readFile(*file) : FileRead{};
  };
  const FileRead terminals = read("terminals.ini");
  const FileRead aliases = read("asc-aliases.ini");
  return parseAscFitData(terminals.ok ? terminals.bytes : std::string(),
                         aliases.ok ? aliases.bytes : std::string());
}

}  // namespace ombrex
