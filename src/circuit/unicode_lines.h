#pragma once

#include "base/cell_look.h"
#include "base/grid.h"
#include "circuit/circuit.h"

namespace ombrex {

// The drawing in Unicode lines: wires, the frames of part blocks and drawn boxes as box-drawing
// characters chosen by the sides on which each cell joins its neighbours, by the same table that
// reads them back (box_drawing::cellForCharacter). Texts, labels, values and directives, hops,
// diagonals, arrows and marks keep their own characters. With `junctionDots` a joint or a T of
// wires shows a dot, without it a joint shows a heavy cross and a T a T. Only cells whose byte in
// `shown` is the one the circuit read get a character of their own.
CellLook unicodeLook(const Circuit& circuit, const Grid& shown, bool junctionDots);

}  // namespace ombrex
