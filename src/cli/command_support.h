#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/cell.h"
#include "document/document.h"
#include "import/asc_import.h"
#include "textio/export_options.h"

// What the headless subcommands share: their options, the usage text, how messages reach the
// terminal, and reading the data files and the drawing. command_line.cpp has render and
// import-asc, circuit_commands.cpp check, netlist and export-asc.
namespace ombrex::headless {

// The usage text printed with --help and after a wrong command line.
extern const std::string_view kUsage;

struct RenderOptions {
  int columns = kActiveSizes[0].columns;
  int rows = kActiveSizes[0].rows;
  bool sizeGiven = false;
  bool exact = false;
  CellMetrics metrics;
  std::optional<std::string> library;
  std::optional<std::string> magLineTable;  // --autoline
  std::string file;
  ExportOptions exported;
  std::optional<std::string> out;
  bool textOption = false;   // an option that only a text export uses
  bool imageOption = false;  // an option that only a picture uses
  bool pngOption = false;    // an option that only a PNG uses
  bool dotsOption = false;   // an option that only Unicode lines use
};

// A message as the terminal shows it: one language, lines ending in "\n", control bytes as
// "\xNN".
std::string messageLines(std::string_view message);
void report(std::ostream& err, const std::vector<std::string>& messages);
void report(std::ostream& err, const std::vector<AscMessage>& messages);
// Writes the result to standard output; false (and a message) when it did not arrive whole.
bool writeResult(std::ostream& out, std::ostream& err, std::string_view command,
                 std::string_view text);
// Loads the MagLine table and the symbol library; false when a named file cannot be used.
// `reported` is set when either said anything.
bool loadData(const RenderOptions& options, Document& document, std::ostream& err, bool& reported);
bool isAscFile(std::string_view file);
// The commands of an LTspice schematic, exact or fitted as the options say; false when the
// file cannot be read.
bool importAsc(const RenderOptions& options, Document& document, std::ostream& err, bool& reported);

int checkCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
int netlistCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
int exportAscCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace ombrex::headless
