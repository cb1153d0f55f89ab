/*
 * Tests reading and writing symbol libraries. An entry is a "<name>" header with an optional
 * pick-point suffix, up to six rows of orientation 1, a "<R>" line opening each of orientations 2
 * to 4, and "</>". The helpers build entries as lists of lines joined with CR LF. parseLibrary
 * turns text into a table and messages, loadLibraryFile and loadLibrary add files and the language
 * fallback, and formatLibrary writes a table back in the same layout, which the last tests read
 * again.
 */
#include "symbols/library_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "symbols/current_symbol.h"

namespace ombrex {
namespace {

using namespace std::string_literals;

const std::filesystem::path kFixtures = std::filesystem::path(OMBREX_FIXTURES) / "symbols";

// Every item, the last included, is followed by the line end, so the text ends with one.
std::string lines(const std::vector<std::string>& items, const std::string& eol = "\r\n") {
  std::string out;
  for (const auto& item : items) out += item + eol;
  return out;
}

// Row `row` of a block as bytes, without its trailing empty cells.
std::string row(const SymbolBlock& block, int row) {
  std::string out;
  for (int c = 0; c < kBlockColumns; ++c) out += static_cast<char>(block.at(c, row));
  // For a row of NULs only, find_last_not_of gives npos; npos + 1 wraps to 0, so the result is
  // empty.
  return out.substr(0, out.find_last_not_of('\0') + 1);
}

std::string blockText(const SymbolBlock& block) {
  std::string out;
  // Each of the six rows is followed by a bar, so an empty block reads "||||||" and the lamp's
  // three-row drawing ends in four bars.
  for (int r = 0; r < kBlockRows; ++r) out += row(block, r) + "|";
  return out;
}

// One entry with the given header, rotation lines and block lines of orientation 1 only.
std::vector<std::string> entry(const std::string& header, std::vector<std::string> block = {},
                               std::vector<std::string> rotations = {"<R>", "<R>", "<R>"}) {
  // With the default three bare "<R>" lines, orientations 2 to 4 stay empty.
  std::vector<std::string> out{header};
  out.insert(out.end(), block.begin(), block.end());
  out.insert(out.end(), rotations.begin(), rotations.end());
  out.push_back("</>");
  return out;
}

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(SymbolLibraryFile, LoadsTheLampExample) {
  const LibraryLoad load = loadLibraryFile(kFixtures / "lamp.ini");
  ASSERT_TRUE(load.messages.empty()) << load.messages.front();
  ASSERT_EQ(load.table.count(), 1);
  const Symbol& lamp = load.table.symbol(1);
  EXPECT_EQ(lamp.name, "Lamp");
  for (int o = 1; o <= 4; ++o) {
    // All four orientations share one drawing and one pick point, and no header names an eraser,
    // so the eraser number is 0.
    EXPECT_EQ(blockText(load.table.block(1, o)), ".-.|(x)|'-'||||") << "orientation " << o;
    EXPECT_EQ(lamp.pickPoints[o - 1], (PickPoint{1, 1, 1, 1})) << "orientation " << o;
  }
  EXPECT_TRUE(lamp.hasPickPoints);
  EXPECT_EQ(load.table.eraserNumber(), 0);
}

TEST(SymbolLibraryFile, BlockLinesFillCellsFromColumnZero) {
  // The eleven-letter row is cut at nine cells, the empty line is an empty row and a leading space
  // is a cell of its own; with no "<R>", orientation 2 stays empty.
  const LibraryLoad load =
      parseLibrary(lines({"<A>", "123456789", "abcdefghijk", "a\0c"s, "", " x", "</>"}));
  ASSERT_EQ(load.table.count(), 1);
  const SymbolBlock& block = load.table.block(1, 1);
  EXPECT_EQ(block.at(8, 0), '9');
  EXPECT_EQ(row(block, 1), "abcdefghi");
  // A NUL byte is an empty cell and the cells after it still fill.
  EXPECT_EQ(row(block, 2), "a\0c"s);
  EXPECT_EQ(row(block, 3), "");
  EXPECT_EQ(block.at(0, 4), ' ');
  EXPECT_EQ(block.at(1, 4), 'x');
  EXPECT_EQ(load.table.block(1, 2), SymbolBlock{});
}

TEST(SymbolLibraryFile, AcceptsEveryLineEnd) {
  const std::vector<std::string> text = entry(
      "<A>+1+2 +3+4", {"ab", "", "c\0d"s}, {"<R>+0+0 +0+0", "x", "<R>+0+1 +0+1", "<R>-1-1 -1-1"});
  const LibraryLoad crlf = parseLibrary(lines(text));
  ASSERT_EQ(crlf.table.count(), 1);
  for (const std::string eol : {"\r", "\n"}) {
    EXPECT_EQ(parseLibrary(lines(text, eol)).table, crlf.table) << int(eol[0]);
  }
  std::string unterminated = lines(text);
  unterminated.resize(unterminated.size() - 2);
  EXPECT_EQ(parseLibrary(unterminated).table, crlf.table);
}

TEST(SymbolLibraryFile, ReadsPickPointSuffixesOnlyWhereTheHeaderHasOne) {
  const PickPoint zero{};
  struct Case {
    std::string header;
    std::vector<std::string> rotations;
    std::string name;
    std::array<PickPoint, 4> expected;
    std::vector<std::string> messages;
  };
  // The header's suffix gives orientation 1's pick point and the rotation lines' suffixes the
  // rest, read as four signed digits ("-2+1 +3-1" gives -2, 1, 3, -1). Too few or too many
  // characters after the first '>' count as no suffix, silently on a header, with a message per
  // orientation on a rotation line, as "+1+1 +1+1x" shows.
  const std::string name28(28, 'n');
  const std::vector<std::string> suffixed{"<R>+1+1 +1+1", "<R>+2+2 +2+2", "<R>+3+3 +3+3"};
  const Case cases[] = {
      // No suffix on the header: the rotation lines' suffixes are not read and no message.
      {"<A>", suffixed, "A", {zero, zero, zero, zero}, {}},
      // Eight characters after ">" are no suffix.
      {"<A>+1+1 +1+", suffixed, "A", {zero, zero, zero, zero}, {}},
      {"<A>-2+1 +3-1",
       suffixed,
       "A",
       {{{-2, 1, 3, -1}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}},
       {}},
      // The separator is not read.
      {"<A>+1+2x+3+4",
       suffixed,
       "A",
       {{{1, 2, 3, 4}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}},
       {}},
      // Counted from the first ">": eleven characters follow it.
      {"<A>B>+1+1 +1+1", suffixed, "A", {zero, zero, zero, zero}, {}},
      // A rotation line without a valid suffix leaves zeros and says so.
      {"<A>+5+5 +5+5",
       {"<R>+1+1 +1+1", "<R>", "<R>+1+1 +1+1x"},
       "A",
       {{{5, 5, 5, 5}, {1, 1, 1, 1}, zero, zero}},
       {"can't find PickPoint for orientation 3", "can't find PickPoint for orientation 4"}},
      // The name may be 28 characters long; a ">" further on ends no name.
      {"<" + name28 + ">+1+1 +1+1", {}, name28, {{{1, 1, 1, 1}, zero, zero, zero}}, {}},
      {"<" + name28 + "x>+1+1 +1+1", {}, name28, {zero, zero, zero, zero}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const LibraryLoad load = parseLibrary(lines(entry(c.header, {"ab"}, c.rotations)));
    ASSERT_EQ(load.table.count(), 1);
    EXPECT_EQ(load.table.symbol(1).name, c.name);
    EXPECT_EQ(load.table.symbol(1).pickPoints, c.expected);
    EXPECT_EQ(load.messages, c.messages);
  }
}

TEST(SymbolLibraryFile, TheLastHeaderNamingAnEraserGivesTheEraserNumber) {
  struct Case {
    std::vector<std::string> headers;
    int eraser;
  };
  // The eraser number is the 1-based place of the last header holding one of three names, matched
  // byte for byte, so the lower-case, upper-case and ae spellings give 0.
  const Case cases[] = {
      {{"<R1>", "<Eraser>"}, 2},
      {{"<Viskel\xe6"
        "der 3x2>"},
       1},
      {{"<Radierer>+0+0 +0+0", "<R2>"}, 1},
      // Anywhere in the header line, also after the name.
      {{"<Blank>Eraser"}, 1},
      {{"<eraser>", "<RADIERER>", "<Viskelaeder>"}, 0},
      {{"<Eraser>", "<R2>", "<Radierer>", "<R4>"}, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> entries;
    for (const auto& header : c.headers) entries.push_back(entry(header));
    const LibraryLoad load = parseLibrary(lines(concat(entries)));
    EXPECT_EQ(load.table.count(), static_cast<int>(c.headers.size()));
    EXPECT_EQ(load.table.eraserNumber(), c.eraser) << c.headers.front();
  }
}

TEST(SymbolLibraryFile, ErrorsStopLoadingAndKeepEarlierSymbols) {
  struct Case {
    const char* what;
    std::vector<std::string> broken;  // the second entry
  };
  // Each broken entry is the second of three: loading stops there, keeping A, never reaching C,
  // and giving exactly one message.
  const Case cases[] = {
      {"fifth orientation", entry("<B>", {}, {"<R>", "<R>", "<R>", "<R>"})},
      {"seventh non-empty row", entry("<B>", {"1", "2", "3", "4", "5", "6", "7"})},
      {"seventh row of NULs", entry("<B>", {"1", "", "", "", "", "", "\0"s})},
      {"header pick point", entry("<B>+x+1 +1+1")},
      {"rotation pick point", entry("<B>+1+1 +1+1", {}, {"<R>+1+1 +1+1", "<R>+1+1 +1++"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LibraryLoad load =
        parseLibrary(lines(concat({entry("<A>", {"a"}), c.broken, entry("<C>", {"c"})})));
    ASSERT_EQ(load.table.count(), 1);
    EXPECT_EQ(load.table.name(1), "A");
    EXPECT_EQ(blockText(load.table.block(1, 1)), "a||||||");
    ASSERT_EQ(load.messages.size(), 1u);
    // German first, then the English after a carriage return.
    EXPECT_NE(load.messages[0].find("Zeile"), std::string::npos);
    EXPECT_GT(load.messages[0].find("\rSymbol file"), load.messages[0].find("Zeile"));
  }

  std::vector<std::vector<std::string>> many;
  // Sixty-one entries overflow the table: it fills to kMaxSymbols with S60 still in it, and the
  // overflow adds one message.
  for (int i = 1; i <= 61; ++i) many.push_back(entry("<S" + std::to_string(i) + ">"));
  const LibraryLoad full = parseLibrary(lines(concat(many)));
  EXPECT_EQ(full.table.count(), kMaxSymbols);
  EXPECT_EQ(full.table.name(60), "S60");
  EXPECT_EQ(full.messages.size(), 1u);
}

TEST(SymbolLibraryFile, EmptyLinesPastTheSixthRowAreIgnored) {
  // Two empty lines after six rows are ignored without a message, and "x" fills orientation 2.
  const LibraryLoad load = parseLibrary(
      lines(entry("<A>", {"1", "2", "3", "4", "5", "6", "", ""}, {"<R>", "x", "<R>", "<R>"})));
  EXPECT_TRUE(load.messages.empty());
  ASSERT_EQ(load.table.count(), 1);
  EXPECT_EQ(blockText(load.table.block(1, 1)), "1|2|3|4|5|6|");
  EXPECT_EQ(blockText(load.table.block(1, 2)), "x||||||");
}

TEST(SymbolLibraryFile, SkipsLinesOutsideEntries) {
  // The comment, the blank line and "stray" lie outside entries; B is never closed by "</>" and
  // its last line has no line end.
  const LibraryLoad load =
      parseLibrary("; comment\r\n\r\n<A>\r\nab\r\n</>\r\nstray\r\n<B>\r\ncd\r\n<R>\r\nef");
  ASSERT_EQ(load.table.count(), 2);
  EXPECT_EQ(load.table.name(2), "B");
  EXPECT_EQ(row(load.table.block(2, 1), 0), "cd");
  // An entry left open by the end of the file still counts.
  EXPECT_EQ(row(load.table.block(2, 2), 0), "ef");
  EXPECT_TRUE(load.messages.empty());

  const LibraryLoad empty = parseLibrary("");
  EXPECT_EQ(empty.table.count(), 0);
  EXPECT_TRUE(empty.messages.empty());
}

class SymbolLibraryLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name keep folders of different runs and tests apart.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("ombrex-symbols-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void write(const std::string& fileName, const std::string& bytes) {
    // Binary mode writes the bytes unchanged, line ends included.
    std::ofstream(folder_ / fileName, std::ios::binary) << bytes;
  }
  std::string missingPrefix() const {
    // Each part, German, English and the folder with a trailing slash, ends in a carriage return.
    return "Fehlende Datei im Verzeichnis : \rMissing file path:\r" + pathText(folder_) + "/\r";
  }

  std::filesystem::path folder_;
};

TEST_F(SymbolLibraryLoad, LoadsTheFileOfTheLanguage) {
  write("component1.ini", lines(entry("<Widerstand>")));
  write("component2.ini", lines(entry("<Resistor>")));
  // Language n reads component<n>.ini.
  const LibraryLoad load = loadLibrary(folder_, 2);
  EXPECT_TRUE(load.messages.empty());
  EXPECT_FALSE(load.fatal);
  EXPECT_EQ(load.languageNumber, 2);
  EXPECT_EQ(load.table.name(1), "Resistor");
}

TEST_F(SymbolLibraryLoad, FallsBackToGermanWhenTheLanguageHasNoFile) {
  write("component1.ini", lines(entry("<Widerstand>")));
  // With no component3.ini, German (language 1) is loaded instead: one message, not fatal, and
  // languageNumber becomes 1, which later steps must be given.
  const LibraryLoad load = loadLibrary(folder_, 3);
  ASSERT_EQ(load.messages.size(), 1u);
  EXPECT_EQ(load.messages[0], missingPrefix() +
                                  "Symboldatei nicht gefunden...\r"
                                  "Symbolfile component3.ini not found...\r"
                                  "Deutsch als Standard Sprache für Symboldatei geladen...\r"
                                  "Language German loaded as default");
  EXPECT_FALSE(load.fatal);
  EXPECT_EQ(load.languageNumber, 1);
  EXPECT_EQ(load.table.name(1), "Widerstand");

  // From now on the status texts are German.
  CurrentSymbol current;
  StatusPanels status;
  rotateSymbol(current, load.table, load.languageNumber, status);
  EXPECT_EQ(status.panelText(StatusPanel::Orientation), "Ausrichtung:90");
}

TEST_F(SymbolLibraryLoad, AMissingGermanLibraryIsFatal) {
  // With neither file there, the second message reports the German library missing and makes the
  // load fatal with an empty table.
  const LibraryLoad load = loadLibrary(folder_, 2);
  ASSERT_EQ(load.messages.size(), 2u);
  EXPECT_EQ(load.messages[1], missingPrefix() +
                                  "Symboldatei component1.ini nicht gefunden...\r"
                                  "File component1.ini not found...\r"
                                  "Programm wird geschlossen. Program terminates.");
  EXPECT_TRUE(load.fatal);
  EXPECT_EQ(load.table.count(), 0);

  // A file named explicitly has no fallback either.
  const LibraryLoad named = loadLibraryFile(folder_ / "component1.ini");
  EXPECT_TRUE(named.fatal);
  EXPECT_EQ(named.messages.size(), 1u);
}

// Suffixes are written only with hasPickPointRecord, every sign included ("+0" for zero); every
// orientation is six lines of nine bytes, NUL for empty cells, each ending in CR LF.
TEST(SymbolLibraryFormat, WritesTheSymbolEditorsFormat) {
  SymbolTable table;
  Symbol amp;
  amp.name = "Amp";
  amp.hasPickPointRecord = true;
  amp.pickPoints = {{{2, 1, -3, 1}, {0, 0, 0, 0}, {9, -9, 5, 0}, {1, 2, 3, 4}}};
  amp.blocks[0].set(0, 0, '|');
  amp.blocks[0].set(1, 0, ' ');
  amp.blocks[0].set(8, 5, '>');
  amp.blocks[3].set(4, 2, 0xe6);
  Symbol fresh;  // added in the symbol editor: no pick-point record yet
  fresh.name = "New";
  Symbol eraser;
  eraser.name = "Radierer";
  eraser.hasPickPointRecord = true;
  eraser.blocks[0].set(0, 0, ' ');
  ASSERT_TRUE(table.append(amp) && table.append(fresh) && table.append(eraser));

  const std::string nine(9, '\0');
  const std::string emptyBlock = lines({nine, nine, nine, nine, nine, nine});
  const std::string expected =
      "<Amp>+2+1 -3+1\r\n" +
      lines({"|" + std::string(8, '\0'), nine, nine, nine, nine, std::string(8, '\0') + ">"}) +
      "<R>+0+0 +0+0\r\n" + emptyBlock + "<R>+9-9 +5+0\r\n" + emptyBlock + "<R>+1+2 +3+4\r\n" +
      lines({nine, nine, "\0\0\0\0\xe6\0\0\0\0"s, nine, nine, nine}) + "</>\r\n" + "<New>\r\n" +
      emptyBlock + "<R>\r\n" + emptyBlock + "<R>\r\n" + emptyBlock + "<R>\r\n" + emptyBlock +
      "</>\r\n" + "<Radierer>+0+0 +0+0\r\n" + lines({" " + std::string(8, '\0')}) +
      lines({nine, nine, nine, nine, nine}) + "<R>+0+0 +0+0\r\n" + emptyBlock + "<R>+0+0 +0+0\r\n" +
      emptyBlock + "<R>+0+0 +0+0\r\n" + emptyBlock + "</>\r\n";
  EXPECT_EQ(formatLibrary(table), expected);
}

TEST(SymbolLibraryFormat, AnEditorWrittenFileComesBackByteForByte) {
  // A file the symbol editor wrote must read without messages and format back to exactly its
  // bytes.
  const FileRead file = readFile(kFixtures / "editor_written.ini");
  ASSERT_TRUE(file.ok);
  const LibraryLoad load = parseLibrary(file.bytes);
  ASSERT_TRUE(load.messages.empty());
  ASSERT_EQ(load.table.count(), 3);
  EXPECT_EQ(load.table.eraserNumber(), 3);
  EXPECT_EQ(load.table.symbol(1).pickPoints[3], (PickPoint{1, -4, -1, 4}));
  EXPECT_EQ(blockText(load.table.block(3, 1)), "   |   |||||");
  EXPECT_EQ(formatLibrary(load.table), file.bytes);
}

TEST(SymbolLibraryFormat, ATableComesBackFromItsFile) {
  SymbolTable table;
  int next = 0;
  // Fills the table to kMaxSymbols with names of 0 to 28 characters and pick points differing per
  // orientation.
  for (int n = 1; n <= kMaxSymbols; ++n) {
    Symbol symbol;
    symbol.name = std::string(static_cast<std::size_t>(n % 29), static_cast<char>('a' + n % 26));
    symbol.hasPickPoints = symbol.hasPickPointRecord = true;
    for (int o = 0; o < 4; ++o) {
      symbol.pickPoints[o] = {static_cast<std::int8_t>((n + o) % 19 - 9),
                              static_cast<std::int8_t>(o - 4), 0, 99};
      // Every byte a cell can hold in a saved library, in turn.
      for (int cell = 0; cell < kBlockColumns * kBlockRows; cell += 3) {
        // Every third cell takes the next byte, cycling through 0 to 255; CR and LF would end a
        // row, so they, and space, become empty cells.
        std::uint8_t ch = static_cast<std::uint8_t>(next++ % 256);
        if (ch == '\r' || ch == '\n' || ch == ' ') ch = 0;
        symbol.blocks[o].cells[cell] = ch;
      }
    }
    ASSERT_TRUE(table.append(symbol));
  }
  // Formatting and parsing again must give an equal table with no messages.
  const LibraryLoad load = parseLibrary(formatLibrary(table));
  EXPECT_TRUE(load.messages.empty());
  EXPECT_EQ(load.table, table);
}

}  // namespace
}  // namespace ombrex
