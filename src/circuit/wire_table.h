#pragma once

#include <cstdint>
#include <string_view>

// How the circuit model reads single cells and words: the wire table (which sides a wire
// character reaches) and the shapes of references, values and ground names.
namespace ombrex::circuit_cells {

enum Side : int { Up, Right, Down, Left };
constexpr int kDx[] = {0, 1, 0, -1};
constexpr int kDy[] = {-1, 0, 1, 0};
constexpr int opposite(int side) {
  return (side + 2) & 3;
}
constexpr unsigned bit(int side) {
  return 1u << side;
}
constexpr unsigned kHorizontal = bit(Left) | bit(Right);
constexpr unsigned kVertical = bit(Up) | bit(Down);
constexpr unsigned kAllSides = kHorizontal | kVertical;

// The characters a run of text may consist of to be a wire.
inline bool isWireChar(std::uint8_t ch) {
  switch (ch) {
    case '-':
    case '|':
    case '+':
    case '.':
    case '\'':
    case '/':
    case '\\':
    case 'o':
    case '*':
      return true;
    default:
      return false;
  }
}

// The wire table: the sides a wire character reaches out to by itself, and the sides on which it
// takes a wire that reaches in (the stem of a T, or a crossing).
struct WireChar {
  std::uint8_t ch;
  unsigned reaches;
  unsigned takes;
  bool splitsAxes;  // a hop: the two axes are separate wires
};
constexpr WireChar kWireChars[] = {
    {'-', kHorizontal, kVertical, false},  // straight; a T or a crossing with a wire across
    {'|', kVertical, kHorizontal, false},
    {'+', kAllSides, 0, false},                // joint, T or square corner
    {'o', kAllSides, 0, false},                // joint, or a terminal at a wire's end
    {'*', kAllSides, 0, false},                // joint
    {'.', kHorizontal | bit(Down), 0, false},  // rounded corner, opening down
    {'\'', kHorizontal | bit(Up), 0, false},   // rounded corner, opening up
    {'(', kAllSides, 0, true},                 // hop over a crossing wire
    {')', kAllSides, 0, true},
};

inline const WireChar* wireChar(std::uint8_t ch) {
  for (const WireChar& row : kWireChars) {
    if (row.ch == ch) return &row;
  }
  return nullptr;
}

// "R1", "Q12", "U3", "TP1", "U1A": one to three capitals, a number, maybe a capital.
bool readsAsReference(std::string_view word);
// "10k", "4k7", "100n", "1N4148", "+12V", "-10", ".5": starts with a digit, after a sign or a
// decimal point.
bool readsAsValue(std::string_view word);
// "0" and "GND" in any case.
bool namesGround(std::string_view word);

}  // namespace ombrex::circuit_cells
