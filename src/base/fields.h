#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ombrex {

// Cutting the lines of the data files (the import's, the pin and element tables) into fields.

// The text with A to Z lowercased, or a to z uppercased; other bytes stay.
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
// The text without leading spaces and tabs and without trailing spaces, tabs and CRs.
std::string_view trim(std::string_view text);
// The runs of characters between spaces.
std::vector<std::string_view> words(std::string_view text);

}  // namespace ombrex
