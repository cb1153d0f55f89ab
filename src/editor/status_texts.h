#pragma once

#include <string>
#include <vector>

#include "editor/tools/tool.h"

namespace ombrex {

// The status bar panel that says what the current tool expects next (counted from 0).
inline constexpr int kHintPanel = 7;

// Texts at least as wide as any the panel shows in the language, so the window can give each
// panel its width once instead of cutting a text or shifting the others while the mouse moves.
std::vector<std::string> widestStatusTexts(int panel, int languageNumber);

// Whether the panel says something about the tool: the cell under the mouse and the hint always,
// the symbol's orientation and mirroring for the symbol tool, the MagLine's findings for the
// MagLine tool. The window shows only those, so the hint never runs out of room.
bool panelConcernsTool(int panel, Tool tool);

}  // namespace ombrex
