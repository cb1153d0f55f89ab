#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/command_list.h"
#include "document/document.h"
#include "import/asc_reader.h"
#include "symbols/symbol_table.h"

namespace ombrex {

// The largest schematic the imports read. Real ones stay far below a megabyte, and the imports
// hold several times a file's size while they work; a larger file is refused with a message.
inline constexpr std::size_t kMaxAscFileBytes = std::size_t{4} << 20;

enum class AscMessageKind : std::uint8_t {
  BadLine,        // a line with a field that is not an integer
  MissingSymbol,  // "Couldn't find ...": the shell offers "Nicht mehr anzeigen / Don't show again"
  Notice,         // something the import changed so the replay can draw the result
  FileError,      // the file could not be read, is too large or is not a schematic
};

// One message of an import, shown in order. A shell that is told "Don't show again" where it
// showed MissingSymbol messages skips the MissingSymbol messages of later imports in the same
// run; every other kind is always shown.
struct AscMessage {
  AscMessageKind kind = AscMessageKind::BadLine;
  std::string text;
  friend bool operator==(const AscMessage&, const AscMessage&) = default;
};

struct AscImport {
  CommandList commands;
  std::vector<AscMessage> messages;
};

// The notice of an import that left out its last `dropped` commands: a replay reads no more than
// kMaxReplayLines.
AscMessage droppedCommandsNotice(std::size_t dropped);

// An LTspice coordinate as a cell value: v / 4 to the nearest integer, halves to even.
long long quarter(long long v);

// Finds the library entry for an LTspice symbol name. The name's last path component counts
// (`Opamps\\opamp2` looks for "opamp2"; backslash-escaped spaces are spaces). The first entry
// that holds it as a whole word wins, without regard to case; only a component of two or more
// characters may then match inside a word. Returns the symbol number, or -1.
int findSymbolByName(const SymbolTable& symbols, std::string_view name);
// The part of an LTspice symbol name the lookup compares.
std::string symbolNameComponent(std::string_view name);

// Turns the text of an `.asc` file into draw commands: wires first, then symbols, labels and
// texts in file order. The bytes may be Windows-1252 or UTF-16 (see decodeAscText).
AscImport importAscText(std::string_view bytes, const SymbolTable& symbols);

// A schematic's bytes for an import, or why it cannot be imported: it cannot be read, is larger
// than kMaxAscFileBytes, or holds no line of a schematic (another kind of file).
struct AscFileRead {
  std::string bytes;
  std::optional<AscMessage> refusal;  // a FileError
};
AscFileRead readAscFile(const std::filesystem::path& file);
// The bytes of a schematic to import: none when the file does not exist (nothing to say), or
// when readAscFile refuses it (the refusal joins `messages`).
std::optional<std::string> readAscToImport(const std::filesystem::path& file,
                                           std::vector<AscMessage>& messages);

// Import file: false when the file does not exist or is refused by readAscFile (nothing changes;
// a refusal is the one message). Otherwise the commands of the file replace the command list as
// one action, which replays them, and true is returned.
struct AscFileImport {
  bool imported = false;
  std::vector<AscMessage> messages;
  ReplayResult replay;
};
AscFileImport importAscFile(Document& document, const std::filesystem::path& file);

// The import as the menu command and the symbol editor's "Re-Import shown *.asc file" button
// use it: it remembers the file last chosen, so the button can import it again after a pick
// point was changed, and replays afterwards whatever the result.
class AscImporter {
 public:
  // Remembers the file, even when it does not exist.
  AscFileImport importFile(Document& document, const std::filesystem::path& file);

  struct Reimport {
    AscFileImport import;
    ReplayResult replay;
  };
  // Imports the file last chosen again and replays. Without a file chosen yet nothing is
  // imported, and the replay redraws the drawing as it is.
  Reimport reimportLastFile(Document& document);

  const std::optional<std::filesystem::path>& lastFile() const { return lastFile_; }

 private:
  std::optional<std::filesystem::path> lastFile_;
};

}  // namespace ombrex
