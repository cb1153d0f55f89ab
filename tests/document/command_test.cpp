#include "document/command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrex {
namespace {

struct ParseCase {
  std::string line;
  ParseStatus status;
  CommandKind kind = CommandKind::Comp;
  std::vector<int> numbers = {};
  char flag = 0;
  std::string text = {};
};

class ParseCommand : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommand, ReadsFieldsByTheRulesOfItsKind) {
  const ParseCase& c = GetParam();
  const ParsedCommand parsed = parseCommand(c.line);
  ASSERT_EQ(parsed.status, c.status) << c.line << " -> " << parsed.message;
  if (c.status != ParseStatus::Ok) return;
  EXPECT_EQ(parsed.command.kind, c.kind);
  for (std::size_t i = 0; i < c.numbers.size(); ++i) {
    EXPECT_EQ(parsed.command.numbers[i], c.numbers[i]) << c.line << " field " << i;
  }
  EXPECT_EQ(parsed.command.flag, c.flag);
  EXPECT_EQ(parsed.command.text, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommand,
    testing::Values(
        // comp: empty fields 1 to 3 count as 0, the row has no such rule; F is one character
        // of the fifth field and the name is everything after the fifth comma.
        ParseCase{"comp:12,2,30,10,n,Diode", ParseStatus::Ok, CommandKind::Comp, {12, 2, 30, 10}, 'n', "Diode"},
        ParseCase{"comp:3,1,,10,n,X", ParseStatus::Ok, CommandKind::Comp, {3, 1, 0, 10}, 'n', "X"},
        ParseCase{",,,,", ParseStatus::Skip},
        ParseCase{"comp:,,,4,s", ParseStatus::Ok, CommandKind::Comp, {0, 0, 0, 4}, 's'},
        ParseCase{"comp:3,1,10,10,", ParseStatus::Ok, CommandKind::Comp, {3, 1, 10, 10}, 0},
        ParseCase{"comp:3,1,10,10,xyz", ParseStatus::Ok, CommandKind::Comp, {3, 1, 10, 10}, 'x'},
        ParseCase{"comp:3,1,10,,n,X", ParseStatus::BadComp},
        ParseCase{"comp:3,1,10,10", ParseStatus::BadComp},
        ParseCase{"comp:a,1,10,10,n", ParseStatus::BadComp},
        ParseCase{"comp:3,1,256,10,n", ParseStatus::Error},
        // text: commas belong to the text up to the second-to-last comma.
        ParseCase{"text:R1, 4k7,5,3", ParseStatus::Ok, CommandKind::Text, {5, 3}, 0, "R1, 4k7"},
        ParseCase{"text:a,b,c,4,5", ParseStatus::Ok, CommandKind::Text, {4, 5}, 0, "a,b,c"},
        ParseCase{"text:ab,4,5", ParseStatus::Ok, CommandKind::Text, {4, 5}, 0, "ab"},
        ParseCase{"text:,4,5", ParseStatus::Ok, CommandKind::Text, {4, 5}, 0, ""},
        ParseCase{"text:  ,4,5", ParseStatus::Ok, CommandKind::Text, {4, 5}, 0, "  "},
        ParseCase{"text:ab,4", ParseStatus::Error},
        ParseCase{"text:ab", ParseStatus::Error},
        // 21 commas: the text holds 19 of them, the last two delimit X and Y.
        ParseCase{"text:" + std::string(20, ',') + "1,2", ParseStatus::Ok, CommandKind::Text, {1, 2}, 0, std::string(19, ',')},
        ParseCase{"text:" + std::string(21, ',') + "1,2", ParseStatus::Error},
        ParseCase{"char:43,7,7", ParseStatus::Ok, CommandKind::Char, {43, 7, 7}},
        ParseCase{"char:0,4,5,junk", ParseStatus::Ok, CommandKind::Char, {0, 4, 5}},
        ParseCase{"char:43,7", ParseStatus::Error},
        ParseCase{"IROW:12", ParseStatus::Ok, CommandKind::InsertRow, {12}},
        ParseCase{"DROW:3,9", ParseStatus::Ok, CommandKind::DeleteRow, {3}},
        ParseCase{"ICOL: 7 ", ParseStatus::Ok, CommandKind::InsertColumn, {7}},
        ParseCase{"DCOL:", ParseStatus::Error},
        ParseCase{"DCOL", ParseStatus::Error},
        // The first field of rect and DirL is not read, only delimited.
        ParseCase{"rect:junk,1,2,3,4", ParseStatus::Ok, CommandKind::Rect, {0, 1, 2, 3, 4}},
        ParseCase{"DirL:0,1,2,3,4,extra", ParseStatus::Ok, CommandKind::DirLine, {0, 1, 2, 3, 4}},
        ParseCase{"line:111,0,5,20,5", ParseStatus::Ok, CommandKind::Line, {111, 0, 5, 20, 5}},
        ParseCase{"line:x,0,5,20,5", ParseStatus::Error},
        ParseCase{"line:0,0,5,20", ParseStatus::Error},
        ParseCase{"MagL:1,0,5,255,5", ParseStatus::Ok, CommandKind::MagLine, {1, 0, 5, 255, 5}},
        ParseCase{"MagL:1,0,5,256,5", ParseStatus::Error},
        ParseCase{"MagL:1,-1,5,2,5", ParseStatus::Error},
        ParseCase{"MagL:+1,-0,5,2,5", ParseStatus::Ok, CommandKind::MagLine, {1, 0, 5, 2, 5}},
        ParseCase{"MagL:1,99999999999999999999999,5,2,5", ParseStatus::Error},
        // Keywords are case-sensitive; short or unknown lines are skipped silently.
        ParseCase{"Comp:1,1,1,1,n", ParseStatus::Skip},
        ParseCase{"hello world", ParseStatus::Skip},
        ParseCase{"IRO", ParseStatus::Skip},
        ParseCase{"", ParseStatus::Skip}));
// clang-format on

TEST(ParseCommand, LooksAtTheFirst255CharactersOnly) {
  // The row field is cut by the length limit: "12345" becomes "12" at characters 254..255.
  std::string text(255 - 5 - 5, 'a');
  std::string line = "text:" + text + ",1,12345";
  ASSERT_EQ(line.size(), 258u);
  const ParsedCommand parsed = parseCommand(line);
  ASSERT_EQ(parsed.status, ParseStatus::Ok) << parsed.message;
  EXPECT_EQ(parsed.command.numbers[1], 12);
}

TEST(ParseCommand, MessagesNameTheValueAndTheLine) {
  const ParsedCommand bad = parseCommand("line:x,0,5,20,5");
  EXPECT_NE(bad.message.find("'x'"), std::string::npos);
  EXPECT_NE(bad.message.find("line:x,0,5,20,5"), std::string::npos);
  EXPECT_NE(bad.message.find('\r'), std::string::npos);  // German, then English
  EXPECT_EQ(parseCommand("comp:3,1,10,,n,X").message,
            "comp:3,1,10,,n,X ist kein gültiges Zeichen-Kommando...\r"
            "comp:3,1,10,,n,X is not a valid symbol command...");
  // Messages are UTF-8 text: the cells' bytes they quote are converted, "µ" is not "\xb5".
  const ParsedCommand micro = parseCommand(
      "text:4\xb5"
      "7,x,1");
  EXPECT_NE(micro.message.find("text:4µ7,x,1"), std::string::npos) << micro.message;
  // The symbol number and the orientation name their own ranges, not a byte's.
  EXPECT_NE(parseCommand("comp:999,1,10,4,n,X").message.find("'999' is not between 1 and 60"),
            std::string::npos);
  EXPECT_NE(parseCommand("comp:3,300,10,4,n,X").message.find("'300' is not between 1 and 4"),
            std::string::npos);
}

TEST(FormatCommand, WritesWhatTheParserReads) {
  EXPECT_EQ(formatComp(5, 1, 10, 4, false, "Resistor"), "comp:5,1,10,4,n,Resistor");
  EXPECT_EQ(formatText("R1, 4k7", 5, 3), "text:R1, 4k7,5,3");
  EXPECT_EQ(formatChar('+', 7, 7), "char:43,7,7");
  EXPECT_EQ(formatShift(CommandKind::DeleteColumn, 9), "DCOL:9");
  EXPECT_EQ(formatTwoPoint(CommandKind::MagLine, 1, 2, 2, 9, 5), "MagL:1,2,2,9,5");
  EXPECT_EQ(formatTwoPoint(CommandKind::DirLine, 0, 1, 2, 3, 4), "DirL:0,1,2,3,4");

  // A parsed command of every kind is written back as the line it came from.
  for (const char* line :
       {"comp:5,1,10,4,n,Resistor", "comp:2,3,0,0,s,Diode, small", "text:R1, 4k7,5,3",
        "char:43,7,7", "IROW:1", "DROW:2", "ICOL:3", "DCOL:9", "rect:0,1,2,3,4",
        "line:111,0,5,20,5", "MagL:1,2,2,9,5", "DirL:0,1,2,3,4"}) {
    const ParsedCommand parsed = parseCommand(line);
    ASSERT_EQ(parsed.status, ParseStatus::Ok) << line;
    EXPECT_EQ(formatCommand(parsed.command), line);
  }
}

TEST(WrittenKind, NeedsTheKeywordAndItsColon) {
  // The replay reads "comp;..." as a symbol, but picking and selection change only lines
  // written as keyword and colon.
  const std::pair<const char*, std::optional<CommandKind>> cases[] = {
      {"comp:3,1,10,10,n,X", CommandKind::Comp},
      {"MagL:1,0,5,2,5", CommandKind::MagLine},
      {"DCOL:4", CommandKind::DeleteColumn},
      {"comp;3,1,10,10,n,X", std::nullopt},
      {"comp", std::nullopt},
      {"Comp:3,1,10,10,n,X", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [line, kind] : cases) EXPECT_EQ(writtenKind(line), kind) << line;
  EXPECT_EQ(parseCommand("comp;3,1,10,10,n,X").status, ParseStatus::Ok);
}

}  // namespace
}  // namespace ombrex
