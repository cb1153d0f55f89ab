#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cell.h"
#include "circuit/pin_table.h"
#include "document/document.h"

namespace ombrex {

// The rules by which a drawing is read as a circuit, one row each in kCircuitRules; the manual
// page "Circuits" has a paragraph for each under the same title.
enum class CircuitRule : std::uint8_t {
  Extent,
  Parts,
  Pins,
  SpecialSymbols,
  Wires,
  Crossings,
  Joints,
  Hops,
  DirectionLines,
  TextRuns,
  NetLabels,
  PartLabels,
  Directives,
  DrawnBoxes,
  Findings,
};

struct CircuitRuleRow {
  CircuitRule rule;
  std::string_view title;  // the heading of its paragraph in the manual
};

inline constexpr CircuitRuleRow kCircuitRules[] = {
    {CircuitRule::Extent, "Extent"},
    {CircuitRule::Parts, "Parts"},
    {CircuitRule::Pins, "Pins"},
    {CircuitRule::SpecialSymbols, "Special symbols"},
    {CircuitRule::Wires, "Wires"},
    {CircuitRule::Crossings, "Crossings and Ts"},
    {CircuitRule::Joints, "Joints and corners"},
    {CircuitRule::Hops, "Hops"},
    {CircuitRule::DirectionLines, "Direction lines"},
    {CircuitRule::TextRuns, "Text is text"},
    {CircuitRule::NetLabels, "Net labels"},
    {CircuitRule::PartLabels, "Part labels"},
    {CircuitRule::Directives, "Comments and directives"},
    {CircuitRule::DrawnBoxes, "Drawn boxes"},
    {CircuitRule::Findings, "Findings"},
};

// What the check reports, one row each in kFindingTexts.
enum class FindingKind : std::uint8_t {
  LooseWireEnd,
  WireIntoBody,
  WireAtBox,
  PinWithoutWire,
  NoReference,
  NoValue,
  DuplicateReference,
  NoGround,
  DrawingWithoutParts,
  // The netlist's own: how it wrote what the drawing left open.
  DefaultReference,
  RenamedReference,
  LeftOut,
  ModelNotDefined,
  ValueNotNumber,
  // The LTspice export's own.
  NotExported,
};

struct FindingText {
  FindingKind kind;
  // Each "%" stands for the next piece of the finding's subject (a pin, a part, a reference),
  // the pieces parted by tabs.
  std::string_view german;
  std::string_view english;
};

inline constexpr FindingText kFindingTexts[] = {
    {FindingKind::LooseWireEnd, "Leitungsende ohne Anschluss", "wire end touches nothing"},
    {FindingKind::WireIntoBody, "Leitung läuft neben einem Anschluss in das Bauteil %",
     "wire runs into the body of % away from a pin"},
    {FindingKind::WireAtBox, "Leitung endet an einem gezeichneten Kasten",
     "wire ends at a drawn box"},
    {FindingKind::PinWithoutWire, "Anschluss % ohne Leitung", "pin % has no wire"},
    {FindingKind::NoReference, "Bauteil % ohne Bezeichnung (wie R1)",
     "part % has no reference (such as R1)"},
    {FindingKind::NoValue, "% ohne Wert", "% has no value"},
    {FindingKind::DuplicateReference, "Bezeichnung % kommt mehrfach vor",
     "reference % is used more than once"},
    {FindingKind::NoGround, "Schaltung ohne Masse (Knoten 0), Bauteil %",
     "circuit without ground (node 0), part %"},
    {FindingKind::DrawingWithoutParts,
     "Zeichnung mit Leitungen, aber ohne Bauteile (eingefügte Zeichnung)",
     "drawing with wires but no parts (a pasted drawing)"},
    {FindingKind::DefaultReference, "Bauteil ohne Bezeichnung, in der Netzliste %",
     "part without a reference, written as %"},
    {FindingKind::RenamedReference, "Bezeichnung % kommt mehrfach vor, in der Netzliste %",
     "reference % is used more than once, written as %"},
    {FindingKind::LeftOut, "% ist nicht simulierbar und fehlt in der Netzliste",
     "% cannot be simulated and is left out of the netlist"},
    {FindingKind::ModelNotDefined,
     "Modell % ist nicht definiert (mit .model oder einer eingebundenen Datei), verwendet wird %",
     "model % is not defined (by .model or an included file); % is used"},
    {FindingKind::ValueNotNumber, "Wert % von % ist keine Zahl und steht so in der Netzliste",
     "value % of % is no number and is written as it stands"},
    {FindingKind::NotExported, "% hat kein LTspice-Symbol und steht als Kommentar in der Datei",
     "% has no LTspice symbol and is written as a comment"},
};

struct Finding {
  FindingKind kind = FindingKind::LooseWireEnd;
  Cell cell;
  std::string subject;  // UTF-8
  friend bool operator==(const Finding&, const Finding&) = default;
};

// The finding's text in German and English, as `bilingual` makes it.
std::string findingMessage(const Finding& finding);

struct CircuitPin {
  std::string name;
  Cell cell;
  int net = -1;
};

struct CircuitPart {
  std::size_t line = 0;  // the `comp` command's index in the list
  int symbol = 0;
  std::string symbolName;  // as the library names it (Windows-1252)
  SymbolRole role = SymbolRole::Part;
  bool needsValue = false;
  CellRect box;  // its block, where the replay left it
  std::vector<CircuitPin> pins;
  std::string reference;  // Windows-1252, empty when no label gives one
  std::string value;
  Cell labelCell{-1, -1};
};

struct CircuitNet {
  std::string name;  // "0" for ground; empty when no label names it
};

enum class LabelKind : std::uint8_t { NetName, Reference, Value, Directive, Comment };

struct CircuitLabel {
  LabelKind kind = LabelKind::Comment;
  std::string text;  // Windows-1252
  Cell cell;
  int part = -1;      // Reference and Value
  int net = -1;       // NetName
  Cell wire{-1, -1};  // NetName: the wire or pin cell it names; none for a supply's name
};

// What a cell is to the circuit.
enum class CellSort : std::uint8_t {
  Empty,  // nothing, or a blank
  Wire,
  Body,  // a part's cell that is no pin
  Lead,  // a part's pin or lead
  Text,
  Box,    // a rectangle or a frame drawn with text
  Other,  // the rest of a symbol that is no part any more, a typed character
};

struct Circuit {
  std::vector<CircuitPart> parts;
  std::vector<CircuitNet> nets;
  std::vector<CircuitLabel> labels;
  std::vector<Finding> findings;  // in reading order: by row, then column
  // The grid as the model read it (the whole 200 x 70 storage) and the net of each cell, -1 for
  // a cell on no net; a crossing cell shows its horizontal wire's net.
  Grid grid;
  std::vector<int> cellNets;
  // The vertical wire's net of each crossing or hop, whose cell cellNets gives to the horizontal.
  struct CrossingNet {
    Cell cell;
    int net = -1;
  };
  std::vector<CrossingNet> crossings;
  // Per cell the sides (circuit_cells::bit) on which a wire or pin cell joins the cell beside
  // it, and kSplitAxes when its two axes are separate wires (a crossing or a hop).
  static constexpr std::uint8_t kSplitAxes = 16;
  std::vector<std::uint8_t> cellJoins;
  // The steps along direction lines, which join their cells whatever their characters.
  struct LineStep {
    Cell from;
    Cell to;
    std::size_t line = 0;  // the direction line's index in the command list
  };
  std::vector<LineStep> lineSteps;
  // Per cell, indexed as cellNets: what it is and the part it belongs to (-1 for none).
  std::vector<CellSort> cellSorts;
  std::vector<int> cellParts;
  // False when a line stopped the replay (the model holds the lines before it).
  bool complete = true;

  int netAt(Cell cell) const {
    return Grid::inStorage(cell.column, cell.row)
               ? cellNets[static_cast<std::size_t>(cell.row * kGridColumns + cell.column)]
               : -1;
  }
};

// Reads the document's commands as a circuit, with the symbol table of the document and the
// pins of `pins`. The commands are replayed on a drawing of its own, so the document's grid
// and its active size do not matter.
Circuit readCircuit(const Document& document, const PinTable& pins);
// The same, with the characters of `cells` in its active area standing in for what the commands
// drew there, while every cell keeps the command that drew it: how the drawing reads when only
// its characters change, as when a look of it is read back.
Circuit readCircuit(const Document& document, const PinTable& pins, const Grid& cells);

}  // namespace ombrex
