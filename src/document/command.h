#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombrex {

// The kinds of the draw-command language, in the order the replay compares keywords.
enum class CommandKind : std::uint8_t {
  Comp,          // comp:S,O,X,Y,F,NAME   stamp symbol S in orientation O at (X, Y)
  Text,          // text:TEXT,X,Y         write TEXT from (X, Y)
  Char,          // char:K,X,Y            write character K at (X, Y)
  InsertRow,     // IROW:Y
  DeleteRow,     // DROW:Y
  InsertColumn,  // ICOL:X
  DeleteColumn,  // DCOL:X
  Rect,          // rect:0,X1,Y1,X2,Y2
  Line,          // line:K,X1,Y1,X2,Y2    K the end mark
  MagLine,       // MagL:K,X1,Y1,X2,Y2    K 0 fixed rules, else the table
  DirLine,       // DirL:0,X1,Y1,X2,Y2
};

// One parsed command. `numbers` holds the numeric fields in their text order:
// comp S, O, X, Y; char K, X, Y; text X, Y; a shift its number; the line kinds K, X1, Y1, X2, Y2
// (K of rect and DirL is not read and stays 0).
struct Command {
  CommandKind kind = CommandKind::Comp;
  std::array<int, 5> numbers{};
  char flag = 0;          // comp: first character of the fifth field, 0 when there is none
  std::string_view text;  // text: the text; comp: the name; a view into the parsed line
};

enum class ParseStatus : std::uint8_t {
  Ok,
  Skip,     // no known keyword (or shorter than four characters): skipped without a message
  BadComp,  // a `comp` line whose first four fields cannot be read: message, replay goes on
  Error,    // a bad or missing value: the replay stops at this line
};

struct ParsedCommand {
  ParseStatus status = ParseStatus::Skip;
  Command command;
  std::string message;  // for BadComp and Error
};

// The replay looks at no more than this many characters of a line.
inline constexpr std::size_t kMaxCommandLength = 255;
// A `text` line may hold at most this many commas.
inline constexpr int kMaxTextCommas = 21;

// Parses one command line by the field rules of its kind. Numbers must lie in 0..255. The
// returned text view points into `line`.
ParsedCommand parseCommand(std::string_view line);

// The command line of a parsed command, as the editor writes it.
std::string formatCommand(const Command& command);

// Command lines as the editor writes them.
std::string formatComp(int symbol, int orientation, int x, int y, bool isMirrored,
                       std::string_view name);
std::string formatText(std::string_view text, int x, int y);
std::string formatChar(std::uint8_t ch, int x, int y);
std::string formatShift(CommandKind kind, int number);
std::string formatTwoPoint(CommandKind kind, int k, int x1, int y1, int x2, int y2);

}  // namespace ombrex
