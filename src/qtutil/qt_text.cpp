/*
 * Converts between QStrings and the Windows-1252 bytes the drawing stores, decodes UTF-8 message
 * text, and picks the drawing's fixed-pitch font.
 */
#include "qtutil/qt_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

#include "base/windows1252.h"

namespace ombrex {

QFont cellFont() {
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(11);
  // QFontInfo reports the face that was actually matched. If "Courier" resolves to a proportional
  // face, the system fixed font is used instead, again at 11 pixels.
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
  }
  return font;
}

QString toQString(std::string_view bytes, bool carriageReturnToNewline) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (carriageReturnToNewline && byte == '\r') {
      text += QChar('\n');
    } else {
      // Each byte becomes one QChar, so the text has as many characters as the input has bytes.
      text += QChar(static_cast<char16_t>(windows1252ToUnicode(byte)));
    }
  }
  return text;
}

QString messageText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).replace('\r', '\n');
}

std::string toBytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character outside the BMP becomes a single "?", not two.
  for (const char32_t cp : text.toUcs4()) {
    const auto byte = unicodeToWindows1252(cp);
    bytes += byte ? static_cast<char>(*byte) : '?';
  }
  return bytes;
}

}  // namespace ombrex
