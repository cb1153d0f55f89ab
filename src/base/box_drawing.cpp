#include "base/box_drawing.h"

#include <string_view>

#include "base/windows1252.h"

namespace ombrex::box_drawing {
namespace {

// U+2500 to U+257F, one cell each. Crossings read as the crossing that is not joined ("|"),
// except the heavy one, which the output writes for a joint; Ts, square corners and joints as
// "+"; dashed lines as solid ones; diagonals as "/", "\" and "X".
constexpr std::string_view kBlock =
    "--||--||--||++++"    // 2500 ─━│┃┄┅┆┇┈┉┊┋┌┍┎┏
    "++++++++++++++++"    // 2510 ┐┑┒┓└┕┖┗┘┙┚┛├┝┞┟
    "++++++++++++++++"    // 2520 ┠┡┢┣┤┥┦┧┨┩┪┫┬┭┮┯
    "++++++++++++||||"    // 2530 ┰┱┲┳┴┵┶┷┸┹┺┻┼┽┾┿
    "|||||||||||+--||"    // 2540 ╀╁╂╃╄╅╆╇╈╉╊╋╌╍╎╏
    "-|++++++++++++++"    // 2550 ═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟
    "++++++++++|||..'"    // 2560 ╠╡╢╣╤╥╦╧╨╩╪╫╬╭╮╯
    "'/\\X-|-|-|-|-|-|";  // 2570 ╰╱╲╳╴╵╶╷╸╹╺╻╼╽╾╿
static_assert(kBlock.size() == 0x80);

struct Alike {
  char32_t codePoint;
  std::uint8_t cell;
};
constexpr Alike kAlikes[] = {
    // Arrows and arrowheads.
    {U'\u2190', '<'},
    {U'\u2191', '^'},
    {U'\u2192', '>'},
    {U'\u2193', 'v'},
    {U'\u21D0', '<'},
    {U'\u21D1', '^'},
    {U'\u21D2', '>'},
    {U'\u21D3', 'v'},
    {U'\u27F5', '<'},
    {U'\u27F6', '>'},
    {U'\u2B05', '<'},
    {U'\u2B06', '^'},
    {U'\u2B07', 'v'},
    {U'\u27A1', '>'},
    {U'\u25B2', '^'},
    {U'\u25B3', '^'},
    {U'\u25B4', '^'},
    {U'\u25B6', '>'},
    {U'\u25B7', '>'},
    {U'\u25B8', '>'},
    {U'\u25BA', '>'},
    {U'\u25BC', 'v'},
    {U'\u25BD', 'v'},
    {U'\u25BE', 'v'},
    {U'\u25C0', '<'},
    {U'\u25C1', '<'},
    {U'\u25C2', '<'},
    {U'\u25C4', '<'},
    // The joint dot, minus signs and hyphens, the Greek mu that stands for micro.
    {kJunctionDot, '+'},
    {U'\u2212', '-'},
    {U'\u2010', '-'},
    {U'\u2011', '-'},
    {U'\u03BC', 0xB5},
};

constexpr char32_t kLight[16] = {
    0,         0,         0,         U'\u2514',  // -, up, right, └
    0,         U'\u2502', U'\u250C', U'\u251C',  // down, │, ┌, ├
    0,         U'\u2518', U'\u2500', U'\u2534',  // left, ┘, ─, ┴
    U'\u2510', U'\u2524', U'\u252C', U'\u253C',  // ┐, ┤, ┬, ┼
};

}  // namespace

char32_t lightLine(unsigned sides) {
  return kLight[sides & kAllSides];
}

char32_t roundedCorner(unsigned sides) {
  switch (sides) {
    case kDown | kRight:
      return U'\u256D';  // ╭
    case kDown | kLeft:
      return U'\u256E';  // ╮
    case kUp | kLeft:
      return U'\u256F';  // ╯
    case kUp | kRight:
      return U'\u2570';  // ╰
    default:
      return 0;
  }
}

std::optional<std::uint8_t> cellForCharacter(char32_t codePoint) {
  if (const auto byte = unicodeToWindows1252(codePoint)) return byte;
  if (codePoint >= 0x2500 && codePoint < 0x2580) {
    return static_cast<std::uint8_t>(kBlock[codePoint - 0x2500]);
  }
  for (const Alike& alike : kAlikes) {
    if (alike.codePoint == codePoint) return alike.cell;
  }
  return std::nullopt;
}

}  // namespace ombrex::box_drawing
