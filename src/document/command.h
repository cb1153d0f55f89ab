#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrex {

// The kinds of the draw-command language, in the order of command_kinds.def.
enum class CommandKind : std::uint8_t {
#define OMBREX_COMMAND(kind, keyword, numbers, fields, first, second, picked) kind,
#include "document/command_kinds.def"
};

// How the fields after a keyword are read.
enum class FieldRule : std::uint8_t {
  Symbol,       // four numbers, each ending at a comma, then the flag and the name
  LeadingText,  // a text that may hold commas, then the numbers
  Numbers,      // the numbers only
  UnreadFirst,  // the numbers, the first of them delimited but not read
};

// One row of command_kinds.def.
struct CommandSpec {
  CommandKind kind;
  std::string_view keyword;  // four letters; the line has a colon after them
  int numbers;               // how many numbers `Command::numbers` holds
  FieldRule fields;
  int firstPoint;   // index of the first point's column in `Command::numbers`, -1 for none
  int secondPoint;  // the same for the second point
  bool picked;      // the move/delete tool picks the command by its first point

  bool hasPoints() const { return firstPoint >= 0; }
};

inline constexpr CommandSpec kCommandSpecs[] = {
#define OMBREX_COMMAND(kind, keyword, numbers, fields, first, second, picked) \
  {CommandKind::kind, keyword, numbers, FieldRule::fields, first, second, picked},
#include "document/command_kinds.def"
};

constexpr const CommandSpec& commandSpec(CommandKind kind) {
  return kCommandSpecs[static_cast<std::size_t>(kind)];
}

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

// The kind of a line that starts with a keyword and its colon, as the editor writes it. The
// replay reads a line whatever its fifth character is; the editor's tools change only these.
std::optional<CommandKind> writtenKind(std::string_view line);

// Reads one command line as parseCommand does, without wording a message: the status and, when
// Ok, the command in `out`, its text a view into `line`.
ParseStatus readCommand(std::string_view line, Command& out);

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
