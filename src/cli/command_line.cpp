/*
 * Provides the command-line front end. runHeadless sends argv[1] to render, import-asc, check,
 * netlist, export-asc, --version or the usage text. isHeadlessCommand, windowHasDisplay and
 * headlessNeedsQt let the caller choose between that path and the editor window. render and
 * import-asc share parseRenderOptions. render loads the MagLine table and the symbol library into
 * a Document, fills it from a circuit file or an imported .asc, replays it and exports text, SVG
 * or PNG. The helpers messageLines, report, writeResult, loadData, isAscFile and importAsc are
 * also used by the circuit subcommands.
 */
#include "cli/command_line.h"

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
#include "base/terminal_language.h"
#include "base/version.h"
#include "base/windows1252.h"
#include "circuit/circuit.h"
#include "circuit/element_table.h"
#include "circuit/netlist.h"
#include "circuit/pin_table.h"
#include "circuit/unicode_lines.h"
#include "document/circuit_file.h"
#include "document/document.h"
#include "document/drawing_extent.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"
#include "lines/magline_table.h"
#include "symbols/library_file.h"
#include "textio/ascii_text.h"
#include "textio/export_options.h"
#include "textio/paste_buffer.h"
#include "textio/svg_export.h"

namespace ombrex {

using namespace headless;

namespace headless {

// Messages are UTF-8 text whose lines end in "\r"; the terminal wants "\n", and one language,
// not both as the window shows them. Control bytes that a message may quote from a file are
// shown as "\xNN", never sent raw to the terminal.
std::string messageLines(std::string_view message) {
  // The message is reduced to the terminal's language first, then rewritten byte by byte. DEL
  // (0x7f) is escaped like the control bytes, so an ESC (0x1b) shows as \x1b. Bytes from 0x80 up
  // are kept, so multibyte UTF-8 letters reach the terminal intact.
  const std::string text = oneLanguage(message, terminalLanguage());
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r') {
      shown += '\n';
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace headless

namespace headless {

// Printed after every argument error and by --help. Its option lists, limits and exit statuses
// describe the parsers and return values in this file and in the circuit subcommands, so a change
// to one should be matched in the other.
const std::string_view kUsage =
    "usage: ombrex [FILE]          open the editor window, on FILE when given: a circuit\n"
    "                              (.obx), an LTspice schematic (.asc) or ASCII text\n"
    "       ombrex render [--size 1|2|3|4|CxR] [--cell WxH] [--library FILE]\n"
    "                     [--autoline FILE] [--exact] [EXPORT OPTIONS] FILE\n"
    "       ombrex import-asc [--size 1|2|3|4|CxR] [--library FILE] [--exact] FILE.asc\n"
    "       ombrex check [--json] [--library FILE] FILE\n"
    "       ombrex netlist [--library FILE] [--out F] FILE\n"
    "       ombrex netlist --schematic [--out F] FILE.asc\n"
    "       ombrex export-asc [--library FILE] [--out F] FILE\n"
    "       ombrex --help\n"
    "       ombrex --version\n"
    "\n"
    "render  replays the circuit file FILE (one draw command per line) onto an empty drawing\n"
    "        and writes it to standard output exactly as \"ASCII save as\" writes a text\n"
    "        file: every row of the active area without trailing blanks, then the trailer\n"
    "        line, each line ending in CR LF. No window is opened. A FILE ending in .asc is\n"
    "        an LTspice schematic: it is imported first, as import-asc does, and the\n"
    "        commands of the import are replayed.\n"
    "\n"
    "import-asc  imports the LTspice schematic FILE.asc (Windows-1252 or UTF-16) and writes\n"
    "        the command list it produces to standard output, one command per line ending\n"
    "        in CR LF: a circuit file. By default it is the fitted import of the menu\n"
    "        command \"Import *.asc fitted (LTspice)...\": the schematic is scaled to fit the\n"
    "        smallest active size that holds it (render switches to that size), parts sit\n"
    "        on their wires, names and values beside them, ground flags as the ground\n"
    "        symbol, parts the library lacks as labelled boxes. The drawing keeps the\n"
    "        circuit: corners as . and ', Ts as +, crossings left crossings, rows and\n"
    "        columns stretched where pins lie closer than the drawn leads, flags beside\n"
    "        their wire; check and netlist read the schematic's own connections from it\n"
    "        (compare netlist --schematic).\n"
    "\n"
    "  --exact        the exact import of the menu command \"Import *.asc  (LTSpice)\":\n"
    "                 4 LTspice units per cell, parts placed by their pick points; render\n"
    "                 then uses 200x70 unless --size is given\n"
    "  --size S       the active size: 1 = 72x36, 2 = 72x49, 3 = 100x49, 4 = 200x70,\n"
    "                 or columns x rows such as 120x40 (at most 200x70); without it a\n"
    "                 circuit gets the smallest of 1 to 4 that holds every command (status 1\n"
    "                 when not even 4 does); for an .asc file the fitted import fits the\n"
    "                 schematic into this size\n"
    "  --cell WxH     cell width and height in pixels used by direction lines and by the SVG\n"
    "                 picture (default 7x13; the editor measures its own from its font)\n"
    "  --library F    the symbol library to use (default: component<n>.ini of the data\n"
    "                 folders, n the language number of menu.ini, German as fallback)\n"
    "  --autoline F   the MagLine table to use (default: autoline.ini of the data folders)\n"
    "\n"
    "Export options of render, as in the editor's \"Export...\" dialog:\n"
    "  --lf           end lines with LF instead of CR LF\n"
    "  --utf8         write UTF-8 instead of Windows-1252\n"
    "  --no-trailer   leave out the trailer line\n"
    "  --crop         only the rows and columns that hold characters, not the whole\n"
    "                 active area\n"
    "  --wrap W       markdown: inside a ``` code block; comment:PREFIX: PREFIX before every\n"
    "                 line (for example comment:'# '); c: inside a /* ... */ comment\n"
    "  --charset C    ascii (the default): the cells as they are; unicode: wires, the\n"
    "                 frames of parts and drawn boxes in Unicode box-drawing lines\n"
    "                 (texts, labels, values and directives stay as they are), written\n"
    "                 as UTF-8; for txt, svg and png\n"
    "  --no-junction-dots  unicode: joints and Ts of wires as line characters (a heavy\n"
    "                 cross, a T) instead of a dot\n"
    "  --format F     txt (the default); svg: a picture in which every character stays\n"
    "                 text, one row per line, each at its cell; png: the characters as the\n"
    "                 editor's drawing shows them, in its font and cell\n"
    "  --grid         svg, png: draw the grid lines\n"
    "  --transparent  svg, png: no white background\n"
    "  --zoom PERCENT png: the size, 25 to 800 percent of the editor's cell (default 100)\n"
    "  --out FILE     write FILE instead of standard output (whole, replacing it safely;\n"
    "                 /dev/stdout, a pipe or a terminal is written as a stream)\n"
    "\n"
    "A FILE may be a pipe, as in render <(make-circuit); after -- every argument is the\n"
    "FILE, even one that starts with -.\n"
    "\n"
    "check   reads the drawing FILE as a circuit (parts, pins, wires, labels) and lists\n"
    "        what looks wrong, one finding per line as \"x,y: message\" (column and row\n"
    "        of the cell, counted from 0): wire ends that touch nothing, pins without a\n"
    "        wire, parts without a reference or a needed value, references used twice,\n"
    "        circuits without ground. FILE is a circuit (.obx), an LTspice schematic\n"
    "        (.asc, through the fitted import) or any other file as ASCII text (read as\n"
    "        \"ASCII open\" reads it). Exit status: 0 nothing found, 1 findings (or a\n"
    "        message of the library or the replay), 2 the file cannot be read.\n"
    "        The findings are German or English as the messages are (see below).\n"
    "  --json         the findings as JSON for scripts: an object with \"file\", \"parts\",\n"
    "                 \"nets\" and \"findings\", each finding with \"x\", \"y\", \"kind\"\n"
    "                 and \"message\"\n"
    "  --library F    as for render; the pins of the symbols come from pins.ini\n"
    "\n"
    "netlist writes the drawing FILE, read as check reads it, as a SPICE netlist that\n"
    "        ngspice and LTspice simulate: a title line, one element line per part in\n"
    "        reference order, the drawing's directives (texts starting with \".\"), the\n"
    "        default models and subcircuits its parts use, \".end\". Nets are named by their\n"
    "        labels, ground is 0, the others are numbered. How each symbol is written is in\n"
    "        elements.ini. Values are read as drawings write them: 1M is one megohm (1Meg),\n"
    "        4k7 is 4.7k, units are left out; a source's value is written as it stands.\n"
    "        What it made up or left out (a reference, a default model, a part that cannot\n"
    "        be simulated) goes to standard error as \"x,y: message\". Exit status: 0\n"
    "        written, 1 a part it wrote has no value (or a data file or the replay said\n"
    "        something), 2 the file cannot be read or the netlist not written.\n"
    "  --out F        write F instead of standard output (whole, replacing it safely)\n"
    "  --schematic    the netlist of the LTspice schematic FILE.asc itself, not of its\n"
    "                 drawing: the pins of LTspice's stock symbols (ltspice-pins.ini)\n"
    "                 joined where wire ends, wires, pins and flags meet, flags of one\n"
    "                 name one net, one line per part in file order (reference, nets in\n"
    "                 LTspice's pin order, value). Parts whose pins are unknown are left\n"
    "                 out, named on standard error and in a comment line. The fitted\n"
    "                 import's drawing has this netlist, up to the names of the nets.\n"
    "\n"
    "export-asc writes the drawing FILE, read as check reads it, as an LTspice schematic\n"
    "        (.asc, Windows-1252, CR LF) that LTspice opens and simulates as the netlist\n"
    "        would: each part as the stock LTspice symbol asc-symbols.ini names, turned\n"
    "        as drawn, with the netlist's reference and value; a cell is 16 LTspice units\n"
    "        wide and 32 high, so wires keep their runs, crossings and diagonals, and a\n"
    "        short wire leads from each LTspice pin to its drawn pin. Net labels become\n"
    "        flags (named as the netlist names their nets), ground symbols the ground\n"
    "        flag, directives and other texts TEXT lines. A part without an LTspice\n"
    "        symbol (or one the netlist leaves out) is written as a comment at its place\n"
    "        and reported on standard error as \"x,y: message\". Exit status: 0 written\n"
    "        whole, 1 a part was written as a comment (or a data file or the replay said\n"
    "        something), 2 the file cannot be read or the schematic not written.\n"
    "  --out F        write F instead of standard output (whole, replacing it safely)\n"
    "\n"
    "Examples:\n"
    "  ombrex render --lf --utf8 --no-trailer --crop --wrap markdown amp.obx\n"
    "  ombrex render --crop --wrap 'comment:# ' --out amp.txt amp.obx\n"
    "  ombrex render --crop --wrap c --lf amp.obx\n"
    "  ombrex render --crop --format svg --grid --out amp.svg amp.obx\n"
    "  ombrex render --crop --format png --zoom 200 --out amp.png amp.obx\n"
    "  ombrex render --lf --no-trailer --crop --charset unicode amp.obx\n"
    "  ombrex check amp.obx\n"
    "  ombrex netlist --out amp.cir amp.obx && ngspice -b amp.cir\n"
    "  ombrex export-asc --out amp.asc amp.obx\n"
    "\n"
    "The fitted import reads terminals.ini (the terminal cells of the shipped symbols) and\n"
    "asc-aliases.ini (your own \"name pattern = library symbol\" lines) from the data\n"
    "folders.\n"
    "\n"
    "In the window, File > Save circuit (Ctrl+S) writes the circuit file last opened or\n"
    "saved, without a dialog; Save as is Ctrl+Shift+S. Closing, New, opening or importing\n"
    "with unsaved changes asks Save / Discard / Cancel. A drawing a killed run left unsaved\n"
    "is kept in $XDG_STATE_HOME/ombrex (by default ~/.local/state/ombrex) and offered at\n"
    "the next start; Return restores it with its file.\n"
    "\n"
    "A first word that is no subcommand and no existing file gets this usage and exit\n"
    "status 2. Without a display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) the window\n"
    "says so and exits with 2.\n"
    "\n"
    "Messages go to standard error, in German when the locale (LC_ALL, LC_MESSAGES or LANG,\n"
    "the first that is set) starts with \"de\", else in English. Exit status of render and\n"
    "import-asc: 0 done without a message; 1 the library, the MagLine table, the import or\n"
    "the replay reported something (a symbol not found in the library, a bad line, parts\n"
    "drawn as boxes, items that did not fit; the drawing or the commands are written as far\n"
    "as they got), or a \"*/\" in the drawing ends the C comment of --wrap c early; 2 a file\n"
    "could not be read or written (standard output too), or the arguments are wrong.\n"
    "\n"
    "Data files (menu.ini, component<n>.ini, autoline.ini, terminals.ini, asc-aliases.ini,\n"
    "pins.ini, elements.ini, asc-symbols.ini) are looked up in the user's folder\n"
    "($XDG_DATA_HOME/ombrex, by default ~/.local/share/ombrex), then in the installed data\n"
    "(<prefix>/share/ombrex), then beside the executable; the editor saves them in the\n"
    "user's folder.\n";

}  // namespace headless

namespace {

std::optional<std::pair<int, int>> parsePair(std::string_view text) {
  // Splits at the first 'x'. Both sides must be whole decimal integers with nothing left over:
  // "7x13" gives {7, 13}, while "7x", "x13", "7x13px" and "7X13" give nothing. from_chars takes a
  // leading '-', so "-1x5" parses and the callers must check the range. An overflowing number
  // fails with result_out_of_range.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int a = 0;
  int b = 0;
  const auto ra = std::from_chars(text.data(), text.data() + x, a);
  const auto rb = std::from_chars(text.data() + x + 1, text.data() + text.size(), b);
  if (ra.ec != std::errc() || ra.ptr != text.data() + x || rb.ec != std::errc() ||
      rb.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return std::pair{a, b};
}

// The export options of render. Returns nothing when `arg` is not one of them, an empty text when
// it was taken, and the error text when its value is wrong.
template <class Value>
std::optional<std::string> parseExportOption(std::string_view arg, Value&& value,
                                             RenderOptions& options) {
  // `value` is called only by options that take one, and each call moves the caller's index past
  // the value argument. The flags textOption, imageOption, dotsOption and pngOption are checked by
  // parseRenderOptions against the chosen format and charset once all arguments are read, so the
  // options may come in any order.
  ExportOptions& e = options.exported;
  if (arg == "--lf") {
    e.lineEnd = LineEnd::Lf;
    options.textOption = true;
  } else if (arg == "--utf8") {
    e.encoding = TextEncoding::Utf8;
    options.textOption = true;
  } else if (arg == "--no-trailer") {
    e.trailer = false;
    options.textOption = true;
  } else if (arg == "--crop") {
    // --crop sets no flag, so no format check refuses it.
    e.crop = ExportCrop::Drawing;
  } else if (arg == "--grid") {
    e.gridLines = true;
    options.imageOption = true;
  } else if (arg == "--transparent") {
    e.background = ExportBackground::Transparent;
    options.imageOption = true;
  } else if (arg == "--wrap") {
    const auto v = value();
    constexpr std::string_view kComment = "comment:";
    if (v && *v == "markdown") {
      e.wrap = ExportWrap::Markdown;
    } else if (v && *v == "c") {
      e.wrap = ExportWrap::CComment;
    } else if (v && v->starts_with(kComment) && v->size() > kComment.size()) {
      e.wrap = ExportWrap::CommentPrefix;
      e.commentPrefix = utf8ToWindows1252(v->substr(kComment.size()));
    } else {
      return std::string("--wrap: expected markdown, comment:PREFIX or c");
    }
    options.textOption = true;
  } else if (arg == "--charset") {
    const auto v = value();
    if (v && *v == "ascii") {
      e.charset = CharacterSet::Ascii;
    } else if (v && *v == "unicode") {
      // unicode also switches the encoding to UTF-8, because Windows-1252 has no box-drawing
      // characters. It sets no flag, so it is allowed with svg and png as well.
      e.charset = CharacterSet::UnicodeLines;
      e.encoding = TextEncoding::Utf8;
    } else {
      return std::string("--charset: expected ascii or unicode");
    }
  } else if (arg == "--no-junction-dots") {
    e.junctionDots = false;
    options.dotsOption = true;
  } else if (arg == "--format") {
    const auto v = value();
    if (v && *v == "txt") {
      e.format = ExportFormat::Text;
    } else if (v && *v == "svg") {
      e.format = ExportFormat::Svg;
    } else if (v && *v == "png") {
      e.format = ExportFormat::Png;
    } else {
      return std::string("--format: expected txt, svg or png");
    }
  } else if (arg == "--zoom") {
    const auto v = value();
    int zoom = 0;
    // Without a value a failing result is made up, so the single check below covers both a missing
    // and a malformed value. "150%" fails because the parse stops before '%'.
    const auto parsed = v ? std::from_chars(v->data(), v->data() + v->size(), zoom)
                          : std::from_chars_result{nullptr, std::errc::invalid_argument};
    if (!v || parsed.ec != std::errc() || parsed.ptr != v->data() + v->size() ||
        zoom < kMinZoomPercent || zoom > kMaxZoomPercent) {
      return std::string("--zoom: expected a percentage from 25 to 800");
    }
    e.zoomPercent = zoom;
    options.pngOption = true;
  } else if (arg == "--out") {
    const auto v = value();
    // An empty --out value is refused here as well.
    if (!v || v->empty()) return std::string("--out needs a file");
    options.out = std::string(*v);
  } else {
    // Not an export option: nullopt lets the caller go on to its own remaining branches.
    return std::nullopt;
  }
  // An empty string tells the caller the option and any value were taken.
  return std::string();
}

// Returns the error text for bad arguments. `import-asc` takes only --size, --library,
// --exact and the file.
std::optional<std::string> parseRenderOptions(int argc, char** argv, RenderOptions& options) {
  // argv[1] is the subcommand, render or import-asc; a false `drawing` means import-asc. The error
  // texts name the subcommand.
  const std::string_view command = argv[1];
  const bool drawing = command == "render";
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--" every argument is a file, even one that starts with "-".
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded) {
      if (!options.file.empty()) {
        return drawing ? "only one FILE can be rendered" : "only one FILE can be imported";
      }
      options.file = std::string(arg);
      continue;
    }
    // value() consumes the next argument by incrementing i, so the loop does not see it again. At
    // the end of argv it returns nullopt and leaves i unchanged.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    // import-asc refuses every dash option except its own three before any option branch can take
    // it, so for example "--lf" is an unknown option there.
    if (!drawing && arg != "--library" && arg != "--exact" && arg != "--size" && arg.size() > 1 &&
        arg[0] == '-') {
      return "unknown option " + std::string(arg);
    }
    if (arg == "--exact") {
      options.exact = true;
    } else if (arg == "--size") {
      const auto v = value();
      if (!v) return "--size needs a value";
      // A single digit 1 to 4 picks a preset: "3" indexes kActiveSizes[2].
      if (v->size() == 1 && (*v)[0] >= '1' && (*v)[0] <= '4') {
        const ActiveSize& chosen = kActiveSizes[static_cast<std::size_t>((*v)[0] - '1')];
        options.columns = chosen.columns;
        options.rows = chosen.rows;
        options.sizeGiven = true;
        continue;
      }
      const auto pair = parsePair(*v);
      // Otherwise the value is columns x rows, each from 1 up to kGridColumns and kGridRows:
      // "0x10" is refused.
      if (!pair || pair->first < 1 || pair->first > kGridColumns || pair->second < 1 ||
          pair->second > kGridRows) {
        return "--size: expected 1, 2, 3, 4 or columns x rows up to 200x70, not '" +
               std::string(*v) + "'";
      }
      std::tie(options.columns, options.rows) = *pair;
      options.sizeGiven = true;
    } else if (arg == "--cell") {
      const auto v = value();
      const auto pair = v ? parsePair(*v) : std::nullopt;
      // Each cell dimension must be from 1 to 255 pixels: "7x13" is taken and "0x13" is refused.
      if (!pair || pair->first < 1 || pair->first > 255 || pair->second < 1 || pair->second > 255) {
        return "--cell: expected width x height in pixels, each 1 to 255";
      }
      options.metrics = {pair->first, pair->second};
    } else if (arg == "--library") {
      const auto v = value();
      if (!v) return "--library needs a file";
      options.library = std::string(*v);
    } else if (arg == "--autoline") {
      const auto v = value();
      if (!v) return "--autoline needs a file";
      options.magLineTable = std::string(*v);
    } else if (auto problem = parseExportOption(arg, value, options)) {
      if (!problem->empty()) return *problem;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + std::string(arg);
    } else if (options.file.empty()) {
      options.file = std::string(arg);
    } else {
      return drawing ? "only one FILE can be rendered" : "only one FILE can be imported";
    }
  }
  // The error text names the subcommand, as in "render needs a FILE".
  if (options.file.empty()) return std::string(command) + " needs a FILE";
  // These cross-checks run after every argument is read, so "--grid --format svg" is accepted even
  // though --grid comes first.
  if (options.exported.format == ExportFormat::Text && options.imageOption) {
    return "--grid and --transparent need --format svg or png";
  }
  if (options.exported.format != ExportFormat::Png && options.pngOption) {
    return "--zoom needs --format png";
  }
  if (options.exported.charset != CharacterSet::UnicodeLines && options.dotsOption) {
    return "--no-junction-dots needs --charset unicode";
  }
  // --lf, --utf8, --no-trailer and --wrap shape text output only and are refused with svg or png.
  // --charset unicode changes the encoding without setting textOption, so it is not caught here.
  if (options.exported.format != ExportFormat::Text && options.textOption) {
    return "--lf, --utf8, --no-trailer and --wrap apply to --format txt only";
  }
  return std::nullopt;
}

}  // namespace

namespace headless {

void report(std::ostream& err, const std::vector<std::string>& messages) {
  // Each message goes through messageLines and ends with one more newline.
  for (const auto& message : messages) err << messageLines(message) << "\n";
}

}  // namespace headless

namespace headless {

void report(std::ostream& err, const std::vector<AscMessage>& messages) {
  // The same output for import messages, using only their text.
  for (const auto& message : messages) err << messageLines(message.text) << "\n";
}

}  // namespace headless

namespace headless {

// Writes the result to standard output and makes sure it arrived: a full disk or a closed
// output must not pass for success.
bool writeResult(std::ostream& out, std::ostream& err, std::string_view command,
                 std::string_view text) {
  // errno is cleared first so that a value left by earlier calls is not given as the reason. If
  // the stream fails without setting errno, no reason is printed.
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The flush pushes buffered bytes out now, so a full disk or a closed pipe shows in the stream
  // state before success is returned.
  out.flush();
  if (out) return true;
  const int error = errno;
  err << "ombrex " << command << ": cannot write to standard output"
      << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
  return false;
}

}  // namespace headless

namespace {

// Loads the symbol library into the document as the editor would, or from the file named on
// the command line. Returns false when no library can be had; `reported` is set when it said
// anything.
bool loadSymbols(const RenderOptions& options, Document& document, std::ostream& err,
                 bool& reported) {
  // When --library names a file, menu.ini is not read and the language number passed on stays 1.
  const DataFolders folders = programDataFolders();
  int language = 1;
  if (!options.library) {
    // Without "menu.ini" the library is the German one, and nothing is said: a drawing needs
    // no captions.
    const LanguageLoad menu = loadLanguageFile(folders);
    // A message from menu.ini is printed and makes the status 1. A missing menu.ini gives no
    // message.
    if (menu.file && !menu.file->language.message.empty()) {
      report(err, {menu.file->language.message});
      reported = true;
    }
    language = menu.languageNumber();
  }
  LibraryLoad library = loadSymbolLibrary(folders, language, options.library);
  // Messages are printed even when the load is fatal, so the reason for a failure reaches the
  // terminal.
  report(err, library.messages);
  reported = reported || !library.messages.empty();
  if (library.fatal) return false;
  // The library's own language number is kept on the document, which may differ from the one asked
  // for.
  document.setSymbols(std::move(library.table));
  document.languageNumber = library.languageNumber;
  return true;
}

}  // namespace

namespace headless {

// Loads the MagLine table and the symbol library. Returns false when a named file cannot be
// used; `reported` is set when either said anything.
bool loadData(const RenderOptions& options, Document& document, std::ostream& err, bool& reported) {
  // MagLine messages are printed before the library's. Only a table named with --autoline that did
  // not load stops the command; a default table that is missing lets it go on.
  MagLineTableLoad table = loadMagLineTable(programDataFolders(), options.magLineTable);
  report(err, table.messages);
  reported = reported || !table.messages.empty();
  if (options.magLineTable && !table.loaded) return false;
  document.setMagLines(table.table);
  return loadSymbols(options, document, err, reported);
}

}  // namespace headless

namespace headless {

bool isAscFile(std::string_view file) {
  // Case-insensitive test of the last four characters: "AMP.ASC" counts, and a name shorter than
  // four characters never does.
  if (file.size() < 4) return false;
  std::string extension(file.substr(file.size() - 4));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".asc";
}

}  // namespace headless

namespace headless {

// The commands of an LTspice schematic for the loaded library, from the exact import or the
// fitted one. The fitted import sets the active size it chose. Returns false when the file
// cannot be read; `reported` is set when the import said anything.
bool importAsc(const RenderOptions& options, Document& document, std::ostream& err,
               bool& reported) {
  // The file is read with the kMaxAscFileBytes limit and Pipes::Read.
  const FileRead read = readFile(options.file, kMaxAscFileBytes, Pipes::Read);
  if (!read.ok) {
    err << "ombrex: cannot read " << messageLines(read.error) << "\n";
    return false;
  }
  // The exact import only loads commands and leaves the active size as the caller set it, which is
  // why render picks the largest size for it beforehand.
  if (options.exact) {
    AscImport imported = importAscText(read.bytes, document.symbols());
    report(err, imported.messages);
    reported = reported || !imported.messages.empty();
    document.load(std::move(imported.commands));
    return true;
  }
  const AscFitData data = loadAscFitData(programDataFolders());
  report(err, data.messages);
  std::optional<std::pair<int, int>> size;
  // A size from --size is passed so the fit aims at it. Otherwise the import chooses a size, and
  // in both cases its result becomes the document's active size.
  if (options.sizeGiven) size = std::pair{options.columns, options.rows};
  AscFitted fitted = importAscFitted(read.bytes, document.symbols(), data, size);
  report(err, fitted.messages);
  // The fit data's messages were printed before the import ran but count as reported here.
  reported = reported || !fitted.messages.empty() || !data.messages.empty();
  document.load(std::move(fitted.commands));
  document.setActiveSize(fitted.columns, fitted.rows);
  return true;
}

}  // namespace headless

namespace {

// The Unicode lines look of the replayed drawing when the options ask for it, read by the circuit
// model with the pins of pins.ini; nothing for plain ASCII.
CellLook drawingLook(const Document& document, const ExportOptions& options, std::ostream& err,
                     bool& reported) {
  // Only the unicode charset needs the circuit model. The look is built from the circuit read out
  // of the document and from document.grid(), so it must be made after the replay.
  if (options.charset != CharacterSet::UnicodeLines) return {};
  const PinTableLoad pins = loadPinTable(programDataFolders());
  report(err, pins.messages);
  reported = reported || !pins.messages.empty();
  return unicodeLook(readCircuit(document, pins.table), document.grid(), options.junctionDots);
}

int render(int argc, char** argv, std::ostream& out, std::ostream& err, const PngRenderer& png) {
  RenderOptions options;
  if (auto problem = parseRenderOptions(argc, argv, options)) {
    err << "ombrex render: " << *problem << "\n\n" << kUsage;
    return 2;
  }
  // The exact import's schematics are large: without a size they get the largest drawing.
  if (!options.sizeGiven && options.exact && isAscFile(options.file)) {
    options.columns = kGridColumns;
    options.rows = kGridRows;
  }
  Document document;
  // The size is set before loading so the replay fills a drawing of that size. The circuit-file
  // branch may change it further down.
  document.setActiveSize(options.columns, options.rows);
  document.metrics = options.metrics;
  bool reported = false;
  if (isAscFile(options.file)) {
    if (!loadData(options, document, err, reported)) return 2;
    if (!importAsc(options, document, err, reported)) return 2;
  } else {
    // The circuit file is read before the data, so an unreadable FILE stops before any library
    // message is printed.
    CircuitRead circuit = readCircuitFile(options.file, Pipes::Read);
    if (!circuit.ok) {
      err << "ombrex render: cannot read " << messageLines(circuit.error) << "\n";
      return 2;
    }
    if (!loadData(options, document, err, reported)) return 2;
    document.load(std::move(circuit.commands));
    // Circuit files carry no size: without --size the drawing gets the smallest that holds it.
    if (!options.sizeGiven) {
      // The extent of the loaded commands picks the first preset that holds it: an extent that
      // fits size 2 but not size 1 gives index 1. When no preset holds it, the last and largest
      // preset is used and the too-large message makes the status 1.
      const std::optional<std::size_t> size =
          smallestSizeHolding(drawingExtent(document.commands()));
      const ActiveSize chosen = kActiveSizes[size.value_or(kActiveSizes.size() - 1)];
      document.setActiveSize(chosen.columns, chosen.rows);
      if (!size) {
        report(err, {std::string(messages::kDrawingTooLarge.english)});
        reported = true;
      }
    }
  }
  // Replay messages are not folded into `reported`; they are checked on their own at the end.
  const ReplayResult result = document.replay();
  report(err, result.messages);
  const ExportOptions& exported = options.exported;
  const CellLook look = drawingLook(document, exported, err, reported);
  std::string bytes;
  switch (exported.format) {
    case ExportFormat::Text:
      bytes = exportText(document.grid(), exported, look);
      break;
    case ExportFormat::Svg:
      bytes = exportSvg(document.grid(), exported, document.metrics, look);
      break;
    case ExportFormat::Png:
      // The PNG renderer may be empty when the build has none. An empty result counts as failure
      // in both cases, and nothing is written.
      if (png) bytes = png(document.grid(), exported, look);
      if (bytes.empty()) {
        err << "ombrex render: "
            << (png ? "the PNG picture could not be made"
                    : "this build has no editor part to draw a PNG")
            << "\n";
        return 2;
      }
      break;
  }
  // A warning from the export is printed and makes the status 1, but the bytes are still written.
  const auto warning = exportWarning(document.grid(), exported);
  if (warning) report(err, {*warning});
  if (options.out) {
    // /dev/stdout, a pipe or a terminal takes the picture as a stream; a file is replaced whole.
    const auto error = isStream(*options.out) ? writeStream(*options.out, bytes)
                                              : writeFileAtomically(*options.out, bytes);
    if (error) {
      err << "ombrex render: cannot write " << messageLines(*error) << "\n";
      return 2;
    }
  } else if (!writeResult(out, err, "render", bytes)) {
    return 2;
  }
  // Status 1 means the drawing was written as far as it got, but something was said along the way.
  return result.messages.empty() && !reported && !warning ? 0 : 1;
}

int importAscCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  if (auto problem = parseRenderOptions(argc, argv, options)) {
    err << "ombrex import-asc: " << *problem << "\n\n" << kUsage;
    return 2;
  }
  Document document;
  bool reported = false;
  // import-asc loads only the symbol library, not the MagLine table, and never replays. The
  // command list is written exactly as the import made it.
  if (!loadSymbols(options, document, err, reported)) return 2;
  if (!importAsc(options, document, err, reported)) return 2;
  // toText gives the command list as circuit-file text.
  if (!writeResult(out, err, "import-asc", document.commands().toText())) return 2;
  return reported ? 1 : 0;
}

bool isSubcommand(std::string_view word) {
  // -h and help are also caught here. runHeadless sends them on to the usage text with status 0.
  return word == "render" || word == "import-asc" || word == "check" || word == "netlist" ||
         word == "export-asc" || word == "--help" || word == "-h" || word == "help" ||
         word == "--version";
}

// A word shaped like a subcommand (letters, digits and dashes, a letter first) that is none and
// names no file. A file name that is not shaped so, such as one with a dot or a slash, goes to
// the window even when it does not exist, so the window can say so.
bool isUnknownSubcommand(std::string_view word) {
  // Shape test first: a letter, then only letters, digits or dashes. "render2" qualifies, while
  // "amp.obx" and "./x" do not.
  if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) return false;
  for (const char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling symlink counts as existing and goes to
  // the window. An error other than absence gives a type other than not_found, which is not
  // counted as unknown.
  const auto type = std::filesystem::symlink_status(std::filesystem::path(word), ec).type();
  return !isSubcommand(word) && type == std::filesystem::file_type::not_found;
}

int unknownSubcommand(std::string_view word, std::ostream& err) {
  err << "ombrex: " << word << ": no such subcommand, and no file of that name\n\n" << kUsage;
  return 2;
}

}  // namespace

bool isHeadlessCommand(std::string_view firstArgument) {
  // A word that is neither a subcommand nor shaped like one is left to the window, which opens it
  // as a file.
  return isSubcommand(firstArgument) || isUnknownSubcommand(firstArgument);
}

bool windowHasDisplay(int argc, char** argv) {
#if defined(__APPLE__) || defined(_WIN32)
  // On these platforms a display is assumed and nothing is checked.
  return true;
#else
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0';
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return true;
  // The toolkit's own options, with one dash or two.
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    // Removing one dash turns "--platform" into "-platform", so both spellings compare the same.
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg == "-platform" || arg == "-display") return true;
  }
  return false;
#endif
}

bool headlessNeedsQt(int argc, char** argv) {
  // Only a PNG picture is drawn with Qt. Arguments that do not parse stay here, where the
  // error is reported.
  if (argc < 2 || std::string_view(argv[1]) != "render") return false;
  RenderOptions options;
  // The render arguments are parsed a second time only to see the format. A parse error gives
  // false, so render itself reports it later.
  return !parseRenderOptions(argc, argv, options) && options.exported.format == ExportFormat::Png;
}

std::filesystem::path windowProgram() {
  // The window program is looked for by this name in programFolder().
  return programFolder() / "ombrex-window";
}

int runHeadless(int argc, char** argv, std::ostream& out, std::ostream& err,
                const PngRenderer& png) {
  const std::string_view command = argv[1];
  // Real subcommands are matched before the unknown-word test.
  if (command == "render") return render(argc, argv, out, err, png);
  if (command == "import-asc") return importAscCommand(argc, argv, out, err);
  if (command == "check") return checkCommand(argc, argv, out, err);
  if (command == "netlist") return netlistCommand(argc, argv, out, err);
  if (command == "export-asc") return exportAscCommand(argc, argv, out, err);
  // The unknown-word test is checked before the help fallback, so a misspelt subcommand gives
  // status 2 and not the help text with 0.
  if (isUnknownSubcommand(command)) return unknownSubcommand(command, err);
  if (command == "--version") {
    // --version writes kApplicationTitle and a newline; a failed write gives 2.
    return writeResult(out, err, "--version", std::string(kApplicationTitle) + "\n") ? 0 : 2;
  }
  // Anything left, such as --help, -h or help, prints the usage to standard output with status 0.
  return writeResult(out, err, "--help", kUsage) ? 0 : 2;
}

}  // namespace ombrex
