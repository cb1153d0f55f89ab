// LTspice schematics as a corpus: each must import into commands that replay to the end, with
// every stock part the shipped library draws found as that part. The project's own schematics
// under tests/fixtures also pin the import's exact output; the real schematics kept beside the
// repository (../shared) are a larger corpus, used when they are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/shared_samples.h"  // the sample tests skip without ../shared
#include "base/file_io.h"
#include "document/document.h"
#include "import/asc_encoding.h"
#include "import/asc_import.h"
#include "symbols/library_file.h"

namespace ombrex {
namespace {

namespace fs = std::filesystem;

const fs::path kOwn = fs::path(OMBREX_FIXTURES) / "import" / "schematics";
const fs::path kShared = testing_support::sharedSamplesFolder();

// The LTspice stock symbols the shipped library holds; its entry names them in brackets.
const std::vector<std::string> kStockNames = {
    "res", "cap",  "polcap", "ind", "diode", "zener",   "schottky", "led", "npn",
    "pnp", "nmos", "pmos",   "njf", "pjf",   "voltage", "current",  "sw",  "opamp"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

const LibraryLoad& shippedLibrary() {
  static const LibraryLoad library =
      parseLibrary(readFile(std::string(OMBREX_DATA) + "/component2.ini").bytes);
  return library;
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

// Imports every .asc file of the folder and checks it; returns how many there were.
int importEveryFile(const fs::path& folder) {
  const SymbolTable& table = shippedLibrary().table;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".asc") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readFile(entry.path()).bytes;
    const std::string text = decodeAscText(bytes);
    const AscImport result = importAscText(bytes, table);

    Document document;
    document.setActiveSize(kGridColumns, kGridRows);
    document.setSymbols(table);
    document.replace(result.commands, Step::Reset);
    const ReplayResult replayed = document.replay();
    EXPECT_FALSE(replayed.stopped) << replayed.messages.back();
    EXPECT_TRUE(replayed.messages.empty());
    EXPECT_FALSE(result.commands.empty());

    // Every stock symbol is found as the entry that names it, and drawn unless the schematic
    // reaches past column or row 255.
    std::map<std::string, int> expected;
    for (const std::string& line : splitLines(text)) {
      if (!line.starts_with("SYMBOL ")) continue;
      const std::string name = lower(symbolNameComponent(line.substr(7, line.find(' ', 7) - 7)));
      if (std::find(kStockNames.begin(), kStockNames.end(), name) == kStockNames.end()) continue;
      ++expected[name];
      const int number = findSymbolByName(table, name);
      EXPECT_NE(lower(table.name(number)).find("(" + name + ")"), std::string::npos) << name;
    }
    std::map<std::string, int> drawn;
    for (const std::string_view command : result.commands) {
      if (!command.starts_with("comp:")) continue;
      const std::string symbol = lower(std::string(command.substr(command.rfind(',') + 1)));
      for (const std::string& name : kStockNames) {
        if (symbol.ends_with("(" + name + ")")) ++drawn[name];
      }
    }
    bool clipped = false;
    for (const AscMessage& message : result.messages) {
      // Only tool-edited texts with decimal coordinates are bad lines in these files.
      if (message.kind == AscMessageKind::BadLine) {
        EXPECT_NE(message.text.find(": TEXT "), std::string::npos) << message.text;
      }
      if (message.kind == AscMessageKind::Notice) clipped = true;
    }
    if (!clipped) {
      EXPECT_EQ(drawn, expected);
    }

    for (const bool mark : {true, false}) {
      if (const auto utf16 = asUtf16(text, mark)) {
        const AscImport twin = importAscText(*utf16, table);
        EXPECT_EQ(twin.commands, result.commands) << "UTF-16, mark " << mark;
        EXPECT_EQ(twin.messages, result.messages) << "UTF-16, mark " << mark;
      }
    }
  }
  return files;
}

TEST(LTspiceCorpus, OwnSchematicsImportReplayToTheEndAndFindEveryStockPart) {
  ASSERT_TRUE(shippedLibrary().messages.empty());
  EXPECT_GE(importEveryFile(kOwn), 5);
}

TEST(LTspiceCorpus, SharedSamplesImportReplayToTheEndAndFindEveryStockPart) {
  // Without them, the project's own schematics in tests/fixtures still ran.
  OMBREX_NEED_SHARED_SAMPLES(kShared);
  ASSERT_TRUE(shippedLibrary().messages.empty());
  EXPECT_GE(importEveryFile(kShared), 30);
}

// The commands of each own schematic as recorded in its .obx beside it (the file the exact
// import gives, checked by eye), and the parts it reports missing.
TEST(LTspiceCorpus, OwnSchematicsImportExactlyAsRecorded) {
  struct Case {
    const char* asc;
    const char* commands;
    std::set<std::string> missing;
  };
  const Case cases[] = {
      // R0..R270 and M0..M270, a name with a folder, a capacitor turned and mirrored.
      {"orientations.asc", "orientations.obx", {}},
      // Ground and net flags, an IOPIN (ignored), directives and comments with Windows-1252
      // characters and commas; texts above and left of the wires are not drawn.
      {"flags-texts.asc", "flags-texts.obx", {}},
      {"flags-texts-utf16-bom.asc", "flags-texts.obx", {}},
      {"flags-texts-utf16.asc", "flags-texts.obx", {}},
      // Parts the library lacks are reported and left out with their attributes; the found
      // ones between them keep their places.
      {"unfound.asc", "unfound.obx", {"LT1001", "xtal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asc);
    const AscImport result = importAscText(readFile(kOwn / c.asc).bytes, shippedLibrary().table);
    EXPECT_EQ(result.commands.toText(), readFile(kOwn / c.commands).bytes);
    std::set<std::string> missing;
    for (const AscMessage& message : result.messages) {
      ASSERT_EQ(message.kind, AscMessageKind::MissingSymbol) << message.text;
      const std::string_view text = message.text;
      const std::size_t from = text.find("find ") + 5;
      missing.insert(std::string(text.substr(from, text.find(' ', from) - from)));
    }
    EXPECT_EQ(missing, c.missing);
  }
}

}  // namespace
}  // namespace ombrex
