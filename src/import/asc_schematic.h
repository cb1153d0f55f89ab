#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/asc_reader.h"

// The pieces of the fitted import (asc_fit.h), shared between its files.
namespace ombrex::ascfit {

// ------------------------------------------------------------------------------------------
// The schematic as read.

struct Point {
  long long x = 0;
  long long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  friend auto operator<=>(const Point&, const Point&) = default;
};

struct AscWire {
  Point a, b;
};

struct AscSymbol {
  std::string name;  // as in the file, folders and escapes included
  Point at;
  AscOrientation orientation;
  std::vector<std::string> labels;  // InstName, Value, Value2 as they come
  std::string instName;
};

struct AscFlag {
  Point at;
  std::string name;
};

struct AscText {
  Point at;
  std::string justification;
  std::string text;
};

struct Schematic {
  std::vector<AscWire> wires;
  std::vector<AscSymbol> symbols;
  std::vector<AscFlag> flags;
  std::vector<AscText> texts;
  std::vector<std::string> badLines;
};

// Reads the text of an `.asc` file (Windows-1252 or UTF-16) with the reader both imports share.
Schematic readSchematic(std::string_view bytes);

// LTspice's orientation applied to an offset: turned clockwise on screen, then mirrored.
Point orient(Point p, AscOrientation o);

}  // namespace ombrex::ascfit
