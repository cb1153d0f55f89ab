#pragma once

#include <string>
#include <vector>

#include "base/canvas.h"
#include "editor/tools/tool.h"

namespace ombrex {

// Texts at least as wide as any the panel shows in the language, so the window can give each
// panel its width once instead of cutting a text or shifting the others while the mouse moves.
std::vector<std::string> widestStatusTexts(StatusPanel panel, int languageNumber);

// Whether the panel says something about the tool: the cell under the mouse and the hint always,
// the symbol's orientation and mirroring for the symbol tool, the MagLine's findings for the
// MagLine tool. The window shows only those, so the hint never runs out of room.
bool panelConcernsTool(StatusPanel panel, Tool tool);

}  // namespace ombrex
