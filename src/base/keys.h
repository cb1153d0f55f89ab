#pragma once

#include <cstdint>

namespace ombrex {

// The keys the drawing's editor mode and the symbol editor act on as keys rather than as typed
// characters; every other key is Other. The shell maps its toolkit's keys onto these once
// (qtutil/qt_keys.h).
enum class Key : std::uint8_t { Delete, Up, Down, Left, Right, Backspace, Return, Escape, Other };

}  // namespace ombrex
