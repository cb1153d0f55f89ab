/*
 * Runs the headless check, netlist and export-asc subcommands. Each parses its own arguments.
 * loadDrawing then fills a Document from a .obx circuit, from an .asc schematic through the fitted
 * import, or from any other file read as ASCII text. readDrawnCircuit turns that Document into a
 * Circuit. check prints the circuit's findings as "x,y: message" lines or as JSON. netlist and
 * export-asc also load the pin, element and symbol tables and write SPICE or LTspice text to
 * standard output or to --out. Exit status is 2 for bad arguments or an unreadable or unwritable
 * file, 1 when something the command counts was reported, and 0 otherwise.
 */
#include "cli/command_support.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "base/grid.h"
#include "base/language_file.h"
#include "base/messages.h"
#include "base/terminal_language.h"
#include "base/version.h"
#include "base/windows1252.h"
#include "circuit/circuit.h"
#include "circuit/element_table.h"
#include "circuit/netlist.h"
#include "circuit/pin_table.h"
#include "document/circuit_file.h"
#include "document/document.h"
#include "export/asc_export.h"
#include "export/asc_symbols.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"
#include "import/asc_netlist.h"
#include "lines/magline_table.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"
#include "textio/export_options.h"
#include "textio/paste_buffer.h"
#include "textio/svg_export.h"

// The circuit subcommands: check, netlist and export-asc.
namespace ombrex::headless {
namespace {

// --- check

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Indexed by Finding::kind cast to size_t, so the names must follow the order of the finding
// kinds. The static_assert only checks that the count matches kFindingTexts, not the order.
constexpr std::string_view kFindingNames[] = {
    "loose-wire-end",        "wire-into-body",    "wire-at-box",         "pin-without-wire",
    "no-reference",          "no-value",          "duplicate-reference", "no-ground",
    "drawing-without-parts", "default-reference", "renamed-reference",   "left-out",
    "model-not-defined",     "value-not-number",  "not-exported",
};
static_assert(std::size(kFindingNames) == std::size(kFindingTexts));

bool hasExtension(std::string_view file, std::string_view extension) {
  // Case-insensitive suffix test on the file: "AMP.OBX" matches ".obx". Only the file's tail is
  // lowered, so the extension must be given in lower case. A name shorter than the extension never
  // matches.
  if (file.size() < extension.size()) return false;
  std::string tail(file.substr(file.size() - extension.size()));
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == extension;
}

// The drawing of FILE for check and netlist: a circuit (.obx), an LTspice schematic (.asc, through
// the fitted import) or any other file as ASCII text. False when it cannot be read.
bool loadDrawing(std::string_view command, const RenderOptions& options, Document& document,
                 std::ostream& err, bool& reported) {
  // For an .asc file the library is loaded first, because importAsc builds its commands from
  // document.symbols().
  if (isAscFile(options.file)) {
    return loadData(options, document, err, reported) &&
           importAsc(options, document, err, reported);
  }
  if (hasExtension(options.file, ".obx")) {
    // The circuit file is read before loadData, so an unreadable FILE stops before any library or
    // MagLine message is printed. Its commands are loaded only after the data is in the document.
    CircuitRead circuit = readCircuitFile(options.file);
    if (!circuit.ok) {
      err << "ombrex " << command << ": cannot read " << messageLines(circuit.error) << "\n";
      return false;
    }
    if (!loadData(options, document, err, reported)) return false;
    document.load(std::move(circuit.commands));
    return true;
  }
  // Any other file goes through the same order: it is read first, then the data is loaded, then
  // its text becomes commands.
  const FileRead read = readFile(options.file);
  if (!read.ok) {
    err << "ombrex " << command << ": cannot read " << messageLines(read.error) << "\n";
    return false;
  }
  if (!loadData(options, document, err, reported)) return false;
  CommandList pasted;
  // The file's lines become a paste buffer, and pasteCommands turns them into draw commands that
  // form the whole command list of the document.
  for (const std::string& line : pasteCommands(pasteBufferFromFile(read.bytes).lines, 0, 0)) {
    pasted.push_back(line);
  }
  document.load(std::move(pasted));
  return true;
}

// The circuit of the loaded drawing. A list the model could not read to its end, or with an
// unreadable part, is replayed once more for the replay's own messages; a sound list is not
// replayed twice. `reported` is set when the pins or the replay said anything.
Circuit readDrawnCircuit(Document& document, const PinTableLoad& pins, std::ostream& err,
                         bool& reported) {
  // Pin table messages are printed first, before anything the replay may say.
  report(err, pins.messages);
  Circuit circuit = readCircuit(document, pins.table);
  bool badComp = false;
  // Looks for any command whose parse status is BadComp. The loop condition stops at the first one
  // found.
  for (std::size_t i = 0; i < document.commands().size() && !badComp; ++i) {
    badComp = document.commands().command(i).status == ParseStatus::BadComp;
  }
  // The replay runs only for its messages, because the circuit was already read from the commands.
  // A complete circuit with no BadComp command skips it, so a sound drawing prints nothing twice.
  if (!circuit.complete || badComp) {
    const ReplayResult result = document.replay();
    report(err, result.messages);
    reported = reported || !result.messages.empty();
  }
  // Pin messages also make `reported` true even when no replay ran.
  reported = reported || !pins.messages.empty();
  return circuit;
}

// One finding a line, "x,y: message", in the terminal's language.
std::string findingLines(const std::vector<Finding>& findings) {
  // The language is fetched once for all findings. Each line is built from the finding's column
  // and row, counted from 0.
  const Language language = terminalLanguage();
  std::string text;
  for (const Finding& finding : findings) {
    text += std::to_string(finding.cell.column) + "," + std::to_string(finding.cell.row) + ": " +
            oneLanguage(findingMessage(finding), language) + "\n";
  }
  return text;
}

}  // namespace

int checkCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  bool json = false;
  std::optional<std::string> problem;
  // Arguments start at argv[2] because argv[1] is the subcommand. The loop ends at the first
  // problem, so later arguments are not examined.
  for (int i = 2; i < argc && !problem; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--library") {
      // "--library" as the last argument has no file after it and is an error.
      if (i + 1 >= argc) {
        problem = "--library needs a file";
      } else {
        options.library = std::string(argv[++i]);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + std::string(arg);
    } else if (options.file.empty()) {
      options.file = std::string(arg);
    } else {
      problem = "only one FILE can be checked";
    }
  }
  // A problem found while parsing wins over the missing FILE message.
  if (!problem && options.file.empty()) problem = "check needs a FILE";
  if (problem) {
    err << "ombrex check: " << *problem << "\n\n" << kUsage;
    return 2;
  }

  Document document;
  bool reported = false;
  // loadDrawing has already printed why the drawing could not be had.
  if (!loadDrawing("check", options, document, err, reported)) return 2;
  const Circuit circuit =
      readDrawnCircuit(document, loadPinTable(programDataFolders()), err, reported);
  const Language language = terminalLanguage();
  std::string text;
  if (json) {
    // JSON layout: with no findings the text is {"file": "amp.obx", "parts": 3, "nets": 4,
    // "findings": []}. Otherwise each finding object is placed on its own line, indented two
    // spaces, with commas between them and "]}" on a closing line.
    text = "{\"file\": " + jsonString(options.file) +
           ", \"parts\": " + std::to_string(circuit.parts.size()) +
           ", \"nets\": " + std::to_string(circuit.nets.size()) + ", \"findings\": [";
    for (std::size_t i = 0; i < circuit.findings.size(); ++i) {
      const Finding& finding = circuit.findings[i];
      text += std::string(i ? ",\n  " : "\n  ") + "{\"x\": " + std::to_string(finding.cell.column) +
              ", \"y\": " + std::to_string(finding.cell.row) + ", \"kind\": \"" +
              std::string(kFindingNames[static_cast<std::size_t>(finding.kind)]) +
              "\", \"message\": " + jsonString(oneLanguage(findingMessage(finding), language)) +
              "}";
    }
    text += circuit.findings.empty() ? "]}\n" : "\n]}\n";
  } else {
    text = findingLines(circuit.findings);
  }
  // A failed write to standard output gives 2 even when findings were produced.
  if (!writeResult(out, err, "check", text)) return 2;
  // Status 1 also covers a drawing with no findings where the pins, the library, the MagLine table
  // or the replay printed something.
  return circuit.findings.empty() && !reported ? 0 : 1;
}

namespace {

// The netlist an LTspice schematic has itself, by the pins of its stock symbols; parts whose
// pins are unknown are left out and named on standard error.
int schematicNetlistCommand(const RenderOptions& options, std::ostream& out, std::ostream& err) {
  // The schematic is read directly and never drawn, so no library or import is involved. That is
  // why netlistCommand refuses --library together with --schematic.
  const AscFileRead read = readAscFile(options.file);
  // A refused file ends the command with status 2. The refusal text is printed through
  // messageLines, which ends its lines itself.
  if (read.refusal) {
    err << "ombrex netlist: " << messageLines(read.refusal->text);
    return 2;
  }
  const LtspicePinLoad pins = loadLtspicePins(programDataFolders());
  report(err, pins.messages);
  const SchematicNetlist netlist = schematicNetlist(read.bytes, pins.table);
  // Each left-out part is named with its reference, or "?" when it has none, and its symbol: "R5
  // (res): pins unknown, left out of the netlist".
  for (const LeftOutPart& part : netlist.leftOut) {
    err << oneLanguage(
               bilingual((part.reference.empty() ? std::string("?") : part.reference) + " (" +
                             part.symbol + "): Anschlüsse unbekannt, nicht in der Netzliste",
                         (part.reference.empty() ? std::string("?") : part.reference) + " (" +
                             part.symbol + "): pins unknown, left out of the netlist"),
               terminalLanguage())
        << "\n";
  }
  // Only the file's base name is passed to the netlist text, not its folder.
  const std::string text =
      schematicNetlistText(netlist, std::filesystem::path(options.file).filename().string());
  if (options.out) {
    // With --out, a stream target (as isStream decides) is written with writeStream, and anything
    // else is replaced whole by writeFileAtomically.
    const auto error = isStream(*options.out) ? writeStream(*options.out, text)
                                              : writeFileAtomically(*options.out, text);
    if (error) {
      err << "ombrex netlist: cannot write " << messageLines(*error) << "\n";
      return 2;
    }
  } else if (!writeResult(out, err, "netlist", text)) {
    return 2;
  }
  // Left-out parts do not change the status; only messages from the LTspice pin table make it 1.
  return pins.messages.empty() ? 0 : 1;
}

}  // namespace

int netlistCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  std::optional<std::string> problem;
  bool optionsEnded = false;
  bool schematic = false;
  // Options are read until "--". After it every word is taken as FILE, even one starting with '-'.
  for (int i = 2; i < argc && !problem; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--schematic") {
      schematic = true;
    } else if (!optionsEnded && (arg == "--library" || arg == "--out")) {
      // An empty next argument counts as missing, so "--out ''" is refused rather than taken as a
      // file name.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
        problem = std::string(arg) + " needs a file";
      } else {
        (arg == "--out" ? options.out : options.library) = std::string(argv[++i]);
      }
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + std::string(arg);
    } else if (options.file.empty()) {
      options.file = std::string(arg);
    } else {
      problem = "only one FILE can be written as a netlist";
    }
  }
  if (!problem && options.file.empty()) problem = "netlist needs a FILE";
  // --schematic works only on .asc files, checked case-insensitively by isAscFile.
  if (!problem && schematic && !isAscFile(options.file)) {
    problem = "--schematic needs an LTspice schematic (FILE.asc)";
  }
  // --schematic reads no drawing, so a symbol library would have no use and is refused.
  if (!problem && schematic && options.library) problem = "--schematic draws nothing: no --library";
  if (problem) {
    err << "ombrex netlist: " << *problem << "\n\n" << kUsage;
    return 2;
  }
  // The schematic path returns before any Document is made or any drawing is loaded.
  if (schematic) return schematicNetlistCommand(options, out, err);
  Document document;
  bool reported = false;
  if (!loadDrawing("netlist", options, document, err, reported)) return 2;
  const PinTableLoad pins = loadPinTable(programDataFolders());
  const Circuit circuit = readDrawnCircuit(document, pins, err, reported);
  const ElementTableLoad elements = loadElementTable(programDataFolders());
  report(err, elements.messages);
  const std::filesystem::path file(options.file);
  // writeNetlist gets the file's base name and its parent folder along with the circuit and both
  // tables.
  const Netlist netlist = writeNetlist(circuit, pins.table, elements.table,
                                       {file.filename().string(), file.parent_path()});
  // Netlist findings are printed but do not change the exit status. Only a missing value, the pin
  // or replay messages, or element table messages make it 1.
  err << findingLines(netlist.findings);
  if (options.out) {
    const auto error = isStream(*options.out) ? writeStream(*options.out, netlist.text)
                                              : writeFileAtomically(*options.out, netlist.text);
    if (error) {
      err << "ombrex netlist: cannot write " << messageLines(*error) << "\n";
      return 2;
    }
  } else if (!writeResult(out, err, "netlist", netlist.text)) {
    return 2;
  }
  // Example: a drawing with one resistor without a value, and nothing else reported, is written
  // and returns 1.
  return netlist.missingValue || reported || !elements.messages.empty() ? 1 : 0;
}

namespace {

// The options of export-asc: [--library FILE] [--out F] FILE.
std::optional<std::string> parseExportOptions(int argc, char** argv, RenderOptions& options) {
  // Same grammar as netlist without --schematic. The first problem is returned at once, and
  // nullopt means every argument was taken.
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--library" || arg == "--out")) {
      // An empty value after --library or --out counts as missing.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
        return std::string(arg) + " needs a file";
      }
      (arg == "--out" ? options.out : options.library) = std::string(argv[++i]);
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + std::string(arg);
    } else if (options.file.empty()) {
      options.file = std::string(arg);
    } else {
      return "only one FILE can be exported";
    }
  }
  // Checked after the loop, so "export-asc --" with nothing after it also needs a FILE.
  if (options.file.empty()) return "export-asc needs a FILE";
  return std::nullopt;
}

}  // namespace

int exportAscCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  if (const auto problem = parseExportOptions(argc, argv, options)) {
    err << "ombrex export-asc: " << *problem << "\n\n" << kUsage;
    return 2;
  }
  Document document;
  bool reported = false;
  if (!loadDrawing("export-asc", options, document, err, reported)) return 2;
  // The data folders are looked up once and shared by all four tables loaded below.
  const DataFolders folders = programDataFolders();
  const PinTableLoad pins = loadPinTable(folders);
  const Circuit circuit = readDrawnCircuit(document, pins, err, reported);
  const ElementTableLoad elements = loadElementTable(folders);
  report(err, elements.messages);
  const LtspicePinLoad ltspicePins = loadLtspicePins(folders);
  report(err, ltspicePins.messages);
  const AscSymbolTableLoad symbols = loadAscSymbolTable(folders);
  report(err, symbols.messages);
  // exportAsc needs the circuit together with the drawing's pins, the element table, the LTspice
  // symbol table and the LTspice pin table.
  const AscExport exported =
      exportAsc(circuit, pins.table, elements.table, symbols.table, ltspicePins.table);
  // Parts written only as comments show up here as findings, and they make the status 1 below.
  err << findingLines(exported.findings);
  if (options.out) {
    const auto error = isStream(*options.out) ? writeStream(*options.out, exported.text)
                                              : writeFileAtomically(*options.out, exported.text);
    if (error) {
      err << "ombrex export-asc: cannot write " << messageLines(*error) << "\n";
      return 2;
    }
  } else if (!writeResult(out, err, "export-asc", exported.text)) {
    return 2;
  }
  // Any finding or any message from the replay, a data file or one of the tables makes the status
  // 1, even though the schematic was written.
  const bool quiet = exported.findings.empty() && !reported && elements.messages.empty() &&
                     ltspicePins.messages.empty() && symbols.messages.empty();
  return quiet ? 0 : 1;
}

}  // namespace ombrex::headless
