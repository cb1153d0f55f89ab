#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// A `text` command may carry at most this many commas in its text: with the two that separate
// X and Y the line holds 21, the most the replay accepts.
inline constexpr int kMaxCommasInText = 19;

// The `text` commands that record `text` written from cell (x, y), where x and y lie in
// 0..255. Usually one command with the text unchanged. Characters that would land beyond the
// last grid column are left out: no replay can show them, and they would make the line longer
// than the replay reads. A text with more commas than one command may carry is cut before every
// twentieth comma, each piece recorded at the column where it begins, so the replay writes
// exactly the same cells. An empty text gives one command with an empty text.
std::vector<std::string> textCommands(std::string_view text, int x, int y);

}  // namespace ombrex
