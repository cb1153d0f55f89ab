/*
 * Builds message texts by joining lines with "\r", and splits a two-language message at its first
 * break.
 */
#include "base/messages.h"

namespace ombrex {

std::string messageLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view& line : lines) {
    // Comparing addresses finds the first element, so "\r" goes only between lines and an empty
    // list gives an empty text.
    if (&line != lines.begin()) text += '\r';
    text += line;
  }
  return text;
}

std::optional<Bilingual> splitBilingual(std::string_view message) {
  const std::size_t split = message.find('\r');
  if (split == std::string_view::npos) return std::nullopt;
  // The English part keeps any later "\r", so a third line stays in it.
  return Bilingual{message.substr(0, split), message.substr(split + 1)};
}

std::string missingFileMessage(std::string_view searched,
                               std::initializer_list<std::string_view> more) {
  std::string text =
      messageLines({messages::kMissingFile.german, messages::kMissingFile.english, searched});
  for (const std::string_view line : more) {
    text += '\r';
    text += line;
  }
  return text;
}

}  // namespace ombrex
