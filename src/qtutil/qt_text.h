#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace ombrex {

// Windows-1252 bytes to a QString; "\r" (the line break of message texts) becomes "\n" when
// asked.
QString toQString(std::string_view bytes, bool carriageReturnToNewline = false);
// A message, caption or path (UTF-8 text) for Qt; "\r", the line break of messages, becomes
// "\n".
QString messageText(std::string_view utf8);
// A QString to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string toBytes(const QString& text);

// The drawing's font: "Courier" at 11 pixels, or the nearest fixed-pitch face fontconfig gives.
QFont cellFont();

}  // namespace ombrex
