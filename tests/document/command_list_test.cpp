#include "document/command_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/command.h"
#include "document/history.h"

namespace ombrex {
namespace {

// Every line's kept command must be what the parser reads from the line as it now stands.
void expectParsedAsTheParserReads(const CommandList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + ": " + std::string(list[i].substr(0, 60)));
    const ParsedCommand expected = parseCommand(list[i]);
    const LineCommand kept = list.command(i);
    ASSERT_EQ(kept.status, expected.status);
    if (expected.status != ParseStatus::Ok) continue;
    EXPECT_EQ(kept.command.kind, expected.command.kind);
    EXPECT_EQ(kept.command.numbers, expected.command.numbers);
    EXPECT_EQ(kept.command.flag, expected.command.flag);
    EXPECT_EQ(kept.command.text, expected.command.text);
  }
}

const std::vector<std::string> kLines = {
    "comp:3,2,10,4,s,Resistor",
    "comp:3,2,10,4,n",                         // no name
    "comp:3,2,10,4",                           // no flag
    "comp:,,,4,n,X",                           // empty fields read as 0
    "comp:999,1,1,1,n,X",                      // a message, the replay stops
    "comp:a,1,1,1,n,X",                        // a message, the replay goes on
    "text:a,b,,c,17,9",                        // a text holding commas
    "text:\xb5V \x80,1,2",                     // Windows-1252 bytes
    "text:" + std::string(300, 'w') + ",1,2",  // beyond what the replay reads
    "text:" + std::string(240, 'w') + ",1,2",  // the text ends near the read limit
    "char:43,199,69",
    "IROW:5",
    "DCOL:0",
    "rect:9,1,2,3,4",
    "line:39,0,255,3,+4",
    "MagL:1, 2 ,3,4,5",
    "DirL:0,1,2,3,4",
    "line:0,1,2,3",  // a missing value
    "a note",
    "",
    "MagL",
    "MagL:",
};

TEST(CommandList, EachLineKeepsTheCommandTheParserReadsWhicheverWayItCameIn) {
  std::string text;
  for (const std::string& line : kLines) text += line + "\r\n";

  CommandList pushed;
  for (const std::string& line : kLines) pushed.push_back(line);
  expectParsedAsTheParserReads(pushed);
  expectParsedAsTheParserReads(CommandList::fromText(text));

  // Read in pieces of one and of seven bytes, so lines and CR LF pairs are cut anywhere.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}}) {
    CommandList read;
    std::size_t at = 0;
    const auto end = read.readLines(
        [&](char* to, std::size_t room) {
          const std::size_t n = std::min({piece, room, text.size() - at});
          text.copy(to, n, at);
          at += n;
          return static_cast<std::ptrdiff_t>(n);
        },
        1000, 1 << 20, 0);
    EXPECT_EQ(end, CommandList::ReadEnd::End);
    EXPECT_EQ(read, pushed);
    expectParsedAsTheParserReads(read);
  }

  // Edits leave old text behind until the buffer is compacted; copies carry the commands.
  CommandList edited = pushed;
  for (int round = 0; round < 300; ++round) {
    const std::size_t i = static_cast<std::size_t>(round * 7) % edited.size();
    edited.replace(i, kLines[(i + 1) % kLines.size()]);
    edited.insert(i, kLines[static_cast<std::size_t>(round) % kLines.size()]);
    edited.erase((i + 3) % edited.size());
    edited.push_back(edited, (i + 5) % edited.size());
    edited.pop_back();
  }
  expectParsedAsTheParserReads(edited);
  CommandList copied;
  copied = edited;
  expectParsedAsTheParserReads(copied);

  // Undo and redo rebuild the list from the history's edits.
  CommandList list = pushed;
  const ListDiff diff = diffLists(pushed, edited);
  applyForward(list, diff);
  EXPECT_EQ(list, edited);
  expectParsedAsTheParserReads(list);
  applyBackward(list, diff);
  EXPECT_EQ(list, pushed);
  expectParsedAsTheParserReads(list);
}

}  // namespace
}  // namespace ombrex
