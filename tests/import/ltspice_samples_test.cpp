// Real LTspice schematics, kept beside the repository: each must import into commands that
// replay to the end, with every stock part the shipped library draws found as that part.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/file_io.h"
#include "import/asc_import.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

const std::filesystem::path kSamples =
    std::string(OMBREX_FIXTURES) + "/../../../shared/ltspice-samples";

// The LTspice stock symbols the shipped library holds; its entry names them in brackets.
const std::vector<std::string> kStockNames = {
    "res", "cap",  "polcap", "ind", "diode", "zener",   "schottky", "led", "npn",
    "pnp", "nmos", "pmos",   "njf", "pjf",   "voltage", "current",  "sw",  "opamp"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The file as UTF-16LE, for files whose bytes all share their code point.
std::optional<std::string> asUtf16(const std::string& bytes, bool withMark) {
  std::string out = withMark ? "\xff\xfe" : "";
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) return {};
    out += c;
    out += '\0';
  }
  return out;
}

TEST(LTspiceSamples, ImportReplayToTheEndAndFindEveryStockPart) {
  ASSERT_TRUE(std::filesystem::is_directory(kSamples)) << kSamples;
  const LibraryLoad library =
      parseLibrary(readFile(std::string(OMBREX_DATA) + "/component2.ini").bytes);
  ASSERT_TRUE(library.messages.empty());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
    if (entry.path().extension() != ".asc") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readFile(entry.path()).bytes;
    const AscImport result = importAscText(bytes, library.table);

    Document document;
    document.grid.setActiveSize(kGridColumns, kGridRows);
    document.symbols = library.table;
    document.commands = result.commands;
    const ReplayResult replayed = replay(document);
    EXPECT_FALSE(replayed.stopped) << replayed.messages.back();
    EXPECT_TRUE(replayed.messages.empty());
    EXPECT_FALSE(result.commands.empty());

    // Every stock symbol is found as the entry that names it, and drawn unless the schematic
    // reaches past column or row 255.
    std::map<std::string, int> expected;
    for (const std::string& line : splitLines(bytes)) {
      if (!line.starts_with("SYMBOL ")) continue;
      const std::string name = lower(symbolNameComponent(line.substr(7, line.find(' ', 7) - 7)));
      if (std::find(kStockNames.begin(), kStockNames.end(), name) == kStockNames.end()) continue;
      ++expected[name];
      const int number = findSymbolByName(library.table, name);
      EXPECT_NE(lower(library.table.name(number)).find("(" + name + ")"), std::string::npos)
          << name;
    }
    std::map<std::string, int> drawn;
    for (const std::string_view command : result.commands) {
      if (!command.starts_with("comp:")) continue;
      const std::string entry = lower(std::string(command.substr(command.rfind(',') + 1)));
      for (const std::string& name : kStockNames) {
        if (entry.ends_with("(" + name + ")")) ++drawn[name];
      }
    }
    bool clipped = false;
    for (const AscMessage& message : result.messages) {
      // Only tool-edited texts with decimal coordinates are bad lines in these files.
      if (message.kind == AscMessageKind::BadLine) {
        EXPECT_TRUE(message.text.starts_with("TEXT "));
      }
      if (message.kind == AscMessageKind::Notice) clipped = true;
    }
    if (!clipped) {
      EXPECT_EQ(drawn, expected);
    }

    for (const bool mark : {true, false}) {
      if (const auto utf16 = asUtf16(bytes, mark)) {
        const AscImport twin = importAscText(*utf16, library.table);
        EXPECT_EQ(twin.commands, result.commands) << "UTF-16, mark " << mark;
        EXPECT_EQ(twin.messages, result.messages) << "UTF-16, mark " << mark;
      }
    }
  }
  EXPECT_GE(files, 30);
}

}  // namespace
}  // namespace ombrex
