/*
 * Tests the MagLine table code: parseMagLineTable turns text into a table of at most twenty
 * entries plus load messages, and formatMagLineTable writes the table back. SaveAutoline and
 * LoadAutoline carry the table through autoline.ini in a given folder. MatchMagLineEntry tests one
 * entry's 3 x 3 pattern against the cells around a Grid position. Expected tables are built with
 * the entry helper and compared whole, so every field of every entry, and the count, must agree.
 */
#include "lines/magline_table.h"

#include "../support/temp_folder.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/file_io.h"

namespace ombrex {
namespace {

// Only lines of exactly eleven characters become entries: nine pattern characters, a direction
// digit and a start character, so the heading line is skipped.
constexpr std::string_view kExampleFile =
    "MagLine table\r\n"
    "xxx-  xxx0-\r\n"
    "x|x   xxx1+\r\n"
    "xxxx xxxx2o\r\n"
    "xxxxxxxxx0-\r\n"
    "xxxxxxxxx1|\r\n";

// Fills an entry the way the parser is expected to, narrowing the direction and character to the
// entry's field types; the pattern passed in must not be longer than the entry's matrix, and every
// call here passes nine characters.
MagLineEntry entry(std::string_view matrix, int direction, char startChar) {
  MagLineEntry e;
  std::copy(matrix.begin(), matrix.end(), e.matrix.begin());
  e.startDirection = static_cast<std::int8_t>(direction);
  e.startChar = static_cast<std::uint8_t>(startChar);
  return e;
}

using testing_support::TempFolder;

TEST(MagLineTable, ReadsTheEntryLinesOfTheExampleFile) {
  const MagLineTableLoad load = parseMagLineTable(kExampleFile);
  EXPECT_TRUE(load.loaded);
  EXPECT_TRUE(load.messages.empty());
  MagLineTable expected;
  expected.entries[0] = entry("xxx-  xxx", 0, '-');
  expected.entries[1] = entry("x|x   xxx", 1, '+');
  expected.entries[2] = entry("xxxx xxxx", 2, 'o');
  expected.entries[3] = entry("xxxxxxxxx", 0, '-');
  expected.entries[4] = entry("xxxxxxxxx", 1, '|');
  expected.count = 5;
  EXPECT_EQ(load.table, expected);
}

// Lines of ten or twelve characters, blank lines and notes are ignored, and reading stops once
// twenty entries are held.
TEST(MagLineTable, OnlyLinesOfElevenCharactersCountAndAtMostTwenty) {
  std::string file =
      "xxxxxxxxx0\n"    // 10 characters
      "xxxxxxxxx0- \r"  // 12: a trailing space is enough to ignore it
      "\n"
      "a note of some length\r\n"
      "xxxxxxxxx7#\n";  // any digit is accepted as a direction
  // Adds 25 entry lines with start characters 'A' to 'Y'; after the '#' entry only 19 fit, so
  // entry 19 is loop index 18, 'S', and 'T' to 'Y' are dropped.
  for (int i = 0; i < 25; ++i)
    file += "xxxxxxxxx1" + std::string(1, static_cast<char>('A' + i)) + "\r\n";
  const MagLineTableLoad load = parseMagLineTable(file);
  ASSERT_EQ(load.table.count, 20);
  EXPECT_EQ(load.table.entries[0], entry("xxxxxxxxx", 7, '#'));
  EXPECT_EQ(load.table.entries[1], entry("xxxxxxxxx", 1, 'A'));
  EXPECT_EQ(load.table.entries[19], entry("xxxxxxxxx", 1, 'S'));
}

// The third line has '+' where the digit belongs, which empties the whole table, including the two
// good entries already read, and produces one message naming that line.
TEST(MagLineTable, ANonDigitDirectionStopsLoadingAndLeavesTheTableEmpty) {
  const MagLineTableLoad load =
      parseMagLineTable("xxxxxxxxx0-\r\nxxxxxxxxx1+\r\nxxxxxxxxx+-\r\nxxxxxxxxx0o\r\n");
  EXPECT_TRUE(load.loaded);  // the caller takes the empty table
  EXPECT_EQ(load.table, MagLineTable{});
  ASSERT_EQ(load.messages.size(), 1u);
  EXPECT_NE(load.messages[0].find("line 3"), std::string::npos) << load.messages[0];
}

// The heading line is not written back; each entry is written as pattern, digit and character
// followed by CR LF, and an empty table gives an empty string.
TEST(MagLineTable, WritesOnlyTheEntryLinesInTableOrder) {
  const MagLineTableLoad load = parseMagLineTable(kExampleFile);
  EXPECT_EQ(formatMagLineTable(load.table),
            "xxx-  xxx0-\r\nx|x   xxx1+\r\nxxxx xxxx2o\r\nxxxxxxxxx0-\r\nxxxxxxxxx1|\r\n");
  EXPECT_EQ(formatMagLineTable(MagLineTable{}), "");
}

TEST(MagLineTable, SavesAndLoadsThroughTheProgramFolder) {
  TempFolder folder;
  const MagLineTable table = parseMagLineTable(kExampleFile).table;
  // Writes other contents first, so the check after saving shows that the save replaces the file
  // rather than keeping the old text.
  ASSERT_EQ(writeFileAtomically(folder.path() / "autoline.ini", "old contents\r\n"), std::nullopt);

  EXPECT_EQ(SaveAutoline(folder.path(), table), std::nullopt);
  EXPECT_EQ(readFile(folder.path() / "autoline.ini").bytes, formatMagLineTable(table));
  const MagLineTableLoad load = LoadAutoline(folder.path());
  EXPECT_TRUE(load.loaded);
  EXPECT_EQ(load.table, table);
  EXPECT_EQ(loadMagLineTableFile(folder.path() / "autoline.ini").table, table);

  // Saving into a folder that does not exist returns an error value instead of nullopt.
  EXPECT_TRUE(SaveAutoline(folder.path() / "no such folder", table).has_value());
}

// With no autoline.ini, loaded is false and the message holds the folder path followed by a slash.
TEST(MagLineTable, AMissingFileIsReportedAndKeepsTheCallersTable) {
  TempFolder folder;
  const MagLineTableLoad load = LoadAutoline(folder.path());
  EXPECT_FALSE(load.loaded);
  EXPECT_EQ(load.table.count, 0);
  ASSERT_EQ(load.messages.size(), 1u);
  EXPECT_EQ(load.messages[0], "Fehlende Datei im Verzeichnis : \rMissing file path:\r" +
                                  folder.path().string() + "/\rData for autoline not found...");
}

// A direction of -1 asks for an entry of any direction; matches says whether the entry is expected
// to be found at (x, y).
struct MatchCase {
  const char* name;
  const char* line;  // one entry line of the file
  int direction;
  int x, y;
  bool matches;
};

TEST(MatchMagLineEntry, PatternsDirectionsAndBorders) {
  // The pattern is read row by row around the cell: in "x|x- xxxx" the '|' is the cell above, the
  // '-' the cell to the left and the space the cell itself, which is why (10, 10) matches and (11,
  // 10) does not.
  Grid grid;  // 72 x 36 active
  grid.set(9, 10, '-');
  grid.set(11, 10, ' ');
  grid.set(10, 9, '|');
  // The border cases show that a cell matches only when it has a neighbour on every side inside
  // the 72 x 36 active area: (70, 34) can match, but column 0, row 0, column 71 and row 35 never
  // do.
  const MatchCase cases[] = {
      {"x matches anything", "xxxxxxxxx0a", -1, 10, 10, true},
      {"last cell inside the border", "xxxxxxxxx0a", -1, 70, 34, true},
      {"left border", "xxxxxxxxx0a", -1, 0, 5, false},
      {"top border", "xxxxxxxxx0a", -1, 5, 0, false},
      {"last active column", "xxxxxxxxx0a", -1, 71, 5, false},
      {"last active row", "xxxxxxxxx0a", -1, 5, 35, false},
      {"same direction", "xxxxxxxxx0a", 0, 10, 10, true},
      {"other direction", "xxxxxxxxx1a", 0, 10, 10, false},
      {"direction 2 is for start cells", "xxxxxxxxx2a", 0, 10, 10, false},
      {"direction 2, any", "xxxxxxxxx2a", -1, 10, 10, true},
      {"space matches an empty cell", "xxxx xxxx0s", -1, 10, 10, true},
      {"space matches a space", "xxxx xxxx0s", -1, 11, 10, true},
      {"space does not match a character", "xxxx xxxx0s", -1, 9, 10, false},
      {"the neighbourhood", "x|x- xxxx1p", 1, 10, 10, true},
      {"the neighbourhood, a cell to the right", "x|x- xxxx1p", 1, 11, 10, false},
      {"a character never in the grid", "@@@@@@@@@0n", -1, 10, 10, false},
  };
  for (const auto& c : cases) {
    const MagLineTable table = parseMagLineTable(c.line).table;
    // Every case table holds a single entry and passes 0 as the last argument; a returned match
    // carries that entry's direction and character.
    const auto match = MatchMagLineEntry(grid, table, c.direction, c.x, c.y, 0);
    EXPECT_EQ(match.has_value(), c.matches) << c.name;
    if (match) {
      EXPECT_EQ(match->startDirection, table.entries[0].startDirection) << c.name;
      EXPECT_EQ(match->startChar, table.entries[0].startChar) << c.name;
    }
  }
  // With an all-x pattern that matches anywhere inside the border, 20 and -1 as the last argument
  // still give no match.
  const MagLineTable any = parseMagLineTable("xxxxxxxxx0a").table;
  EXPECT_FALSE(MatchMagLineEntry(grid, any, -1, 10, 10, 20));
  EXPECT_FALSE(MatchMagLineEntry(grid, any, -1, 10, 10, -1));
}

}  // namespace
}  // namespace ombrex
