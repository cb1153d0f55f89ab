#pragma once

#include <cstdint>
#include <optional>

// The one table by which wires and frames are written as Unicode lines and read back: which
// line character has arms on which sides, and which cell each incoming character becomes.
namespace ombrex::box_drawing {

// Sides of a cell, in the circuit model's order: up, right, down, left.
inline constexpr unsigned kUp = 1;
inline constexpr unsigned kRight = 2;
inline constexpr unsigned kDown = 4;
inline constexpr unsigned kLeft = 8;
inline constexpr unsigned kHorizontal = kLeft | kRight;
inline constexpr unsigned kVertical = kUp | kDown;
inline constexpr unsigned kAllSides = kHorizontal | kVertical;

inline constexpr char32_t kJunctionDot = U'\u25CF';  // ●
inline constexpr char32_t kHeavyCross = U'\u254B';   // ╋, a joint where dots are off

// The light line character with arms on exactly `sides` (two to four of them: a straight line,
// a square corner, a T or a crossing); 0 for one side or none.
char32_t lightLine(unsigned sides);
// The rounded corner with arms on `sides` (two at a right angle); 0 for any other sides.
char32_t roundedCorner(unsigned sides);

// The cell an incoming character (a paste, a text file) becomes: its Windows-1252 byte where the
// code page has one, else line drawing by the table (straight lines "-" and "|", crossings "|",
// corners, Ts and joints "+", rounded corners "." and "'", heavy and double forms as the light
// ones), arrows "<", ">", "^", "v", and a few look-alikes (Greek mu as the micro sign); nothing
// for the rest.
std::optional<std::uint8_t> cellForCharacter(char32_t codePoint);

}  // namespace ombrex::box_drawing
