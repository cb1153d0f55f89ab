#include "document/command.h"

#include "base/messages.h"
#include "base/windows1252.h"

#include <charconv>

#include "symbols/symbol_table.h"

namespace ombrex {
namespace {

constexpr Bilingual kBadCompSuffix{" ist kein gültiges Zeichen-Kommando...",
                                   " is not a valid symbol command..."};

enum class FieldError { None, Missing, NotANumber, OutOfRange };

struct Field {
  FieldError error = FieldError::None;
  int value = 0;
  std::string_view text;
};

// A number field: optional blanks around an optional sign and decimal digits. The value must
// lie in 0..255.
Field readNumberSlow(std::string_view text) {
  Field field{FieldError::None, 0, text};
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::string_view digits = text.substr(begin, end - begin);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
  unsigned long long value = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ptr != digits.data() + digits.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    field.error = FieldError::NotANumber;
  } else if (ec == std::errc::result_out_of_range || value > 255 || (negative && value != 0)) {
    field.error = FieldError::OutOfRange;
  } else {
    field.value = static_cast<int>(value);
  }
  return field;
}

// Nearly every field is one to three plain digits; those are read here directly.
Field readNumber(std::string_view text) {
  if (!text.empty() && text.size() <= 3) {
    int value = 0;
    bool digits = true;
    for (const char c : text) {
      const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
      if (digit > 9) {
        digits = false;
        break;
      }
      value = value * 10 + static_cast<int>(digit);
    }
    if (digits) {
      return value <= 255 ? Field{FieldError::None, value, text}
                          : Field{FieldError::OutOfRange, 0, text};
    }
  }
  return readNumberSlow(text);
}

// Splits fields at commas: `next(toComma)` takes the field up to the next comma (missing when
// there is none), `rest` the field up to a comma or the end of the line.
class FieldReader {
 public:
  explicit FieldReader(std::string_view fields) : fields_(fields) {}

  bool next(std::string_view& out) {
    if (done_) return false;
    const std::size_t comma = findComma();
    if (comma == fields_.size()) return false;
    out = fields_.substr(pos_, comma - pos_);
    pos_ = comma + 1;
    return true;
  }
  bool last(std::string_view& out) {
    if (done_) return false;
    out = fields_.substr(pos_, findComma() - pos_);
    done_ = true;
    return true;
  }

 private:
  // Fields are a few characters long: a plain loop beats a library search here.
  std::size_t findComma() const {
    std::size_t i = pos_;
    while (i < fields_.size() && fields_[i] != ',') ++i;
    return i;
  }

  std::string_view fields_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

std::string quoted(std::string_view value) {
  std::string s = "'";
  s += windows1252ToUtf8(value);
  s += "'";
  return s;
}

ParsedCommand error(std::string german, std::string english, std::string_view line) {
  ParsedCommand parsed;
  parsed.status = ParseStatus::Error;
  const std::string shown = windows1252ToUtf8(line);
  parsed.message = bilingual(german + ": " + shown, english + ": " + shown);
  return parsed;
}

ParsedCommand fieldError(const Field& field, std::string_view line) {
  switch (field.error) {
    case FieldError::Missing:
      return error("Fehlender Wert", "Missing value", line);
    case FieldError::NotANumber:
      return error(quoted(field.text) + " ist keine gültige Zahl",
                   quoted(field.text) + " is not a valid number", line);
    case FieldError::OutOfRange:
      return error(quoted(field.text) + " liegt nicht zwischen 0 und 255",
                   quoted(field.text) + " is not between 0 and 255", line);
    case FieldError::None:
      break;
  }
  return {};
}

// Reads `count` numbers: all but the last end at the next comma, the last at a comma or the end
// of the line. Returns the first failing field, if any.
Field readNumbers(FieldReader& reader, int* out, int count, bool lastEndsAnywhere) {
  for (int i = 0; i < count; ++i) {
    std::string_view text;
    const bool isLast = i == count - 1;
    const bool found = isLast && lastEndsAnywhere ? reader.last(text) : reader.next(text);
    if (!found) return {FieldError::Missing, 0, {}};
    Field field = readNumber(text);
    if (field.error != FieldError::None) return field;
    out[i] = field.value;
  }
  return {};
}

// The common case in one pass: every numeric field one to three digits, each but the last
// ending at a comma, the last at a comma or the end of the line. `skipFirst` passes over a
// first field that is not read. Anything else returns false and is left to the field-by-field
// reading, which also words the messages. Returns the position after the last field.
bool readPlainNumbers(std::string_view fields, int* out, int count, bool skipFirst,
                      std::size_t& position) {
  const char* const begin = fields.data();
  const char* const end = begin + fields.size();
  const char* p = begin;
  if (skipFirst) {
    while (p != end && *p != ',') ++p;
    if (p == end) return false;
    ++p;
  }
  // The digit a character stands for, or more than 9.
  const auto digit = [](char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
  };
  for (int k = 0; k < count; ++k) {
    unsigned d = 0;
    if (p == end || (d = digit(*p)) > 9) return false;
    unsigned value = d;
    ++p;
    if (p != end && (d = digit(*p)) <= 9) {
      value = value * 10 + d;
      ++p;
      if (p != end && (d = digit(*p)) <= 9) {
        value = value * 10 + d;
        ++p;
        // Four digits or more: the careful reading decides.
        if (p != end && digit(*p) <= 9) return false;
      }
    }
    if (value > 255) return false;
    out[k] = static_cast<int>(value);
    if (p != end && *p == ',') {
      ++p;
    } else if (k < count - 1 || p != end) {
      return false;
    }
  }
  position = static_cast<std::size_t>(p - begin);
  return true;
}

// The name of a `comp` line: everything after the fifth comma of its fields.
std::string_view compName(std::string_view fields) {
  std::size_t pos = 0;
  for (int commas = 0; commas < 5; ++commas) {
    pos = fields.find(',', pos);
    if (pos == std::string_view::npos) return {};
    ++pos;
  }
  return fields.substr(pos);
}

ParsedCommand parseSymbol(const CommandSpec& spec, std::string_view line, std::string_view fields) {
  ParsedCommand parsed;
  parsed.command.text = compName(fields);
  parsed.command.kind = spec.kind;
  FieldReader reader(fields);
  bool rangeError = false;
  Field bad;
  int badIndex = 0;
  for (int i = 0; i < spec.numbers; ++i) {
    std::string_view text;
    bool readable = reader.next(text);
    Field field;
    if (readable) {
      // An empty symbol number, orientation or column counts as 0; an empty row does not.
      field = text.empty() && i < 3 ? Field{} : readNumber(text);
      if (field.error == FieldError::NotANumber) readable = false;
    }
    if (!readable) {
      parsed.status = ParseStatus::BadComp;
      const std::string shown = windows1252ToUtf8(line);
      parsed.message = bilingual(shown + std::string(kBadCompSuffix.german),
                                 shown + std::string(kBadCompSuffix.english));
      return parsed;
    }
    if (field.error == FieldError::OutOfRange && !rangeError) {
      rangeError = true;
      bad = field;
      badIndex = i;
    }
    parsed.command.numbers[i] = field.value;
  }
  // The symbol number and the orientation have narrower ranges than a byte: name those.
  if (rangeError && badIndex < 2) {
    const std::string last = std::to_string(badIndex == 0 ? kMaxSymbols : 4);
    const std::string text = quoted(bad.text);
    return error((badIndex == 0 ? "Symbolnummer " : "Ausrichtung ") + text +
                     " liegt nicht zwischen 1 und " + last,
                 (badIndex == 0 ? "Symbol number " : "Orientation ") + text +
                     " is not between 1 and " + last,
                 line);
  }
  if (rangeError) return fieldError(bad, line);
  std::string_view flag;
  reader.last(flag);
  parsed.command.flag = flag.empty() ? 0 : flag.front();
  parsed.status = ParseStatus::Ok;
  return parsed;
}

ParsedCommand parseLeadingText(const CommandSpec& spec, std::string_view line,
                               std::string_view fields) {
  ParsedCommand parsed;
  parsed.command.kind = spec.kind;
  std::array<std::size_t, kMaxTextCommas> commas{};
  int count = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] != ',') continue;
    if (count == kMaxTextCommas) {
      return error("Mehr als 21 Kommas", "More than 21 commas", line);
    }
    commas[count++] = i;
  }
  if (count == 0) return fieldError({FieldError::Missing, 0, {}}, line);
  // The text may hold commas itself: it ends at the second-to-last comma when there are three
  // or more, else at the first.
  const std::size_t textEnd = count >= 3 ? commas[count - 2] : commas[0];
  parsed.command.text = fields.substr(0, textEnd);
  FieldReader reader(fields.substr(textEnd + 1));
  if (Field bad = readNumbers(reader, parsed.command.numbers.data(), spec.numbers, true);
      bad.error != FieldError::None) {
    return fieldError(bad, line);
  }
  parsed.status = ParseStatus::Ok;
  return parsed;
}

ParsedCommand parseNumbers(const CommandSpec& spec, std::string_view line,
                           std::string_view fields) {
  const bool skipFirst = spec.fields == FieldRule::UnreadFirst;
  int count = spec.numbers;
  ParsedCommand parsed;
  parsed.command.kind = spec.kind;
  FieldReader reader(fields);
  int* out = parsed.command.numbers.data();
  if (skipFirst) {
    // The unread first field must still end at a comma.
    std::string_view ignored;
    if (!reader.next(ignored)) return fieldError({FieldError::Missing, 0, {}}, line);
    ++out;
    --count;
  }
  if (Field bad = readNumbers(reader, out, count, true); bad.error != FieldError::None) {
    return fieldError(bad, line);
  }
  parsed.status = ParseStatus::Ok;
  return parsed;
}

// The common case of each field rule, read without wording any message: every number plain
// (see readPlainNumbers). False leaves the line to the careful reading below, which decides.
bool readPlainFields(const CommandSpec& spec, std::string_view fields, Command& out) {
  out.kind = spec.kind;
  std::size_t pos = 0;
  switch (spec.fields) {
    case FieldRule::Symbol:
      // S, O, X and Y each end at a comma; F is the first character of the fifth field.
      if (!readPlainNumbers(fields, out.numbers.data(), spec.numbers, false, pos) || pos == 0 ||
          fields[pos - 1] != ',') {
        return false;
      }
      out.flag = pos < fields.size() && fields[pos] != ',' ? fields[pos] : 0;
      out.text = compName(fields);
      return true;
    case FieldRule::LeadingText: {
      // The text ends at the second-to-last comma when there are three or more, else at the
      // first; more than kMaxTextCommas is an error the careful reading words.
      std::array<std::size_t, kMaxTextCommas> commas{};
      int count = 0;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != ',') continue;
        if (count == kMaxTextCommas) return false;
        commas[count++] = i;
      }
      if (count == 0) return false;
      const std::size_t textEnd = count >= 3 ? commas[count - 2] : commas[0];
      if (!readPlainNumbers(fields.substr(textEnd + 1), out.numbers.data(), spec.numbers, false,
                            pos)) {
        return false;
      }
      out.text = fields.substr(0, textEnd);
      return true;
    }
    case FieldRule::Numbers:
    case FieldRule::UnreadFirst: {
      const bool skipFirst = spec.fields == FieldRule::UnreadFirst;
      return readPlainNumbers(fields, out.numbers.data() + (skipFirst ? 1 : 0),
                              skipFirst ? spec.numbers - 1 : spec.numbers, skipFirst, pos);
    }
  }
  return false;
}

ParsedCommand parseFields(const CommandSpec& spec, std::string_view line, std::string_view fields) {
  switch (spec.fields) {
    case FieldRule::Symbol:
      return parseSymbol(spec, line, fields);
    case FieldRule::LeadingText:
      return parseLeadingText(spec, line, fields);
    case FieldRule::Numbers:
    case FieldRule::UnreadFirst:
      return parseNumbers(spec, line, fields);
  }
  return {};
}

// The four keyword letters as one number: a single switch instead of a comparison per kind.
constexpr std::uint32_t keywordCode(std::string_view k) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(k[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(k[3]));
}

std::optional<CommandKind> kindOfKeyword(std::string_view keyword) {
  switch (keywordCode(keyword)) {
#define OMBREX_COMMAND(kind, keyword, numbers, fields, first, second, picked) \
  case keywordCode(keyword):                                                  \
    return CommandKind::kind;
#include "document/command_kinds.def"
    default:
      return std::nullopt;
  }
}

// A line cut to what the replay reads, its kind's row and the fields after the keyword; none
// for a line without a known keyword.
struct CommandLine {
  const CommandSpec* spec;
  std::string_view line;
  std::string_view fields;
};

std::optional<CommandLine> splitCommandLine(std::string_view line) {
  line = line.substr(0, kMaxCommandLength);
  if (line.size() < 4) return std::nullopt;
  const std::optional<CommandKind> kind = kindOfKeyword(line.substr(0, 4));
  if (!kind) return std::nullopt;
  return CommandLine{&commandSpec(*kind), line,
                     line.size() > 5 ? line.substr(5) : std::string_view()};
}

void appendNumber(std::string& s, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  s.append(digits, end);
}

}  // namespace

std::optional<CommandKind> writtenKind(std::string_view line) {
  if (line.size() < 5 || line[4] != ':') return std::nullopt;
  return kindOfKeyword(line.substr(0, 4));
}

ParsedCommand parseCommand(std::string_view line) {
  ParsedCommand parsed;
  if (const std::optional<CommandLine> split = splitCommandLine(line)) {
    if (readPlainFields(*split->spec, split->fields, parsed.command)) {
      parsed.status = ParseStatus::Ok;
    } else {
      parsed = parseFields(*split->spec, split->line, split->fields);
    }
  }
  return parsed;
}

ParseStatus readCommand(std::string_view line, Command& out) {
  out = {};
  const std::optional<CommandLine> split = splitCommandLine(line);
  if (!split) return ParseStatus::Skip;
  if (readPlainFields(*split->spec, split->fields, out)) return ParseStatus::Ok;
  // The careful reading, which also words a message that is not kept here.
  const ParsedCommand parsed = parseFields(*split->spec, split->line, split->fields);
  out = parsed.command;
  return parsed.status;
}

std::string formatCommand(const Command& command) {
  const CommandSpec& spec = commandSpec(command.kind);
  std::string s;
  s.reserve(spec.keyword.size() + 1 + command.text.size() + 4 * spec.numbers + 4);
  s += spec.keyword;
  s += ':';
  const auto& n = command.numbers;
  switch (spec.fields) {
    case FieldRule::Symbol:
      for (int i = 0; i < spec.numbers; ++i) {
        appendNumber(s, n[i]);
        s += ',';
      }
      if (command.flag != 0) s += command.flag;
      s += ',';
      s += command.text;
      break;
    case FieldRule::LeadingText:
      s += command.text;
      for (int i = 0; i < spec.numbers; ++i) {
        s += ',';
        appendNumber(s, n[i]);
      }
      break;
    case FieldRule::Numbers:
    case FieldRule::UnreadFirst:
      for (int i = 0; i < spec.numbers; ++i) {
        if (i > 0) s += ',';
        appendNumber(s, n[i]);
      }
      break;
  }
  return s;
}

std::string formatComp(int symbol, int orientation, int x, int y, bool isMirrored,
                       std::string_view name) {
  return formatCommand(
      {CommandKind::Comp, {symbol, orientation, x, y}, isMirrored ? 's' : 'n', name});
}

std::string formatText(std::string_view text, int x, int y) {
  return formatCommand({CommandKind::Text, {x, y}, 0, text});
}

std::string formatChar(std::uint8_t ch, int x, int y) {
  return formatCommand({CommandKind::Char, {ch, x, y}, 0, {}});
}

std::string formatShift(CommandKind kind, int number) {
  return formatCommand({kind, {number}, 0, {}});
}

std::string formatTwoPoint(CommandKind kind, int k, int x1, int y1, int x2, int y2) {
  return formatCommand({kind, {k, x1, y1, x2, y2}, 0, {}});
}

}  // namespace ombrex
