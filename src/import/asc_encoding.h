#pragma once

#include <string>
#include <string_view>

namespace ombrex {

// The text of an `.asc` file as Windows-1252 bytes. LTspice writes Windows-1252, or on some
// systems UTF-16LE with or without the byte order mark FF FE; both import alike. A file is
// taken as UTF-16LE when it starts with FF FE, or when its first byte is not NUL and its second
// is (every schematic starts with an ASCII letter). FE FF marks UTF-16BE and EF BB BF UTF-8;
// those are decoded too. Characters the code page lacks become "?", and so does each maximal
// ill-formed part of UTF-8.
std::string decodeAscText(std::string_view bytes);

// True when decodeAscText would return the bytes unchanged.
bool isWindows1252AscText(std::string_view bytes);

}  // namespace ombrex
