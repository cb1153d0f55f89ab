#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../support/grid_text.h"
#include "../support/scripted_host.h"
#include "../support/symbol_blocks.h"
#include "editor/editor.h"

namespace ombrex::testing_support {

// Symbol 1 fills its whole 9 x 6 box (the "x" in the far corner) and tells its orientation in
// its first cell; symbol 2 is small.
inline SymbolTable library() {
  SymbolTable table;
  Symbol resistor;
  resistor.name = "Resistor";
  resistor.blocks[0] = blockOf({"1(-[==]-", "", "", "", "", "........x"});
  resistor.blocks[1] = blockOf({"2", "|", "#"});
  resistor.blocks[2] = blockOf({"3-[==]-)"});
  resistor.blocks[3] = blockOf({"4", "#", "|"});
  Symbol diode;
  diode.name = "Diode";
  for (auto& block : diode.blocks) block = blockOf({"->|-"});
  table.append(resistor);
  table.append(diode);
  return table;
}

// The cells of the active area where the screen shows something else than the grid holds.
inline int cellsUnlikeGrid(const Document& document) {
  int count = 0;
  for (int c = 0; c < document.grid().columns(); ++c) {
    for (int r = 0; r < document.grid().rows(); ++r) {
      count += document.screen.cell(c, r) != ScreenCell{document.grid().at(c, r), Ink::Normal};
    }
  }
  return count;
}

// A document whose grid and screen hold what replaying `commands` gives, at an active size.
inline Document replayed(const CommandList& commands, int columns = 72, int rows = 36) {
  Document document;
  document.setActiveSize(columns, rows);
  document.setSymbols(library());
  document.replace(commands, Step::Reset);
  document.replay();
  return document;
}

class EditorTest : public ::testing::Test {
 public:
  EditorTest() {
    doc.setSymbols(library());
    editor.chooseSymbolFromList(0);  // what showing the window does
  }

  // Presses and moves aim at the middle of a cell (cells are 7 x 13 pixels).
  void press(int column, int row, MouseButton button = MouseButton::Left) {
    editor.mouseDown(button, column * 7 + 3, row * 13 + 6);
  }
  void moveTo(int column, int row) { editor.mouseMove(column * 7 + 3, row * 13 + 6); }
  // A drawing as loading a file puts it in place: the commands, replayed onto the screen.
  void draw(const CommandList& commands) {
    doc.replace(commands, Step::Reset);
    editor.redraw();
  }

  Document doc;
  ScriptedHost host;
  Editor editor{doc, host};
};

}  // namespace ombrex::testing_support
