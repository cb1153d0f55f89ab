/*
 * Chooses the command line's language from the locale variables and cuts messages that carry both
 * languages, whose lines are separated by '\r', down to one language. terminalLanguage reads
 * LC_ALL, LC_MESSAGES and LANG in that order. oneLanguage splits a message into lines and
 * recognises two shapes: a German line followed by an English line, and the missing-file message
 * that opens with both lines of messages::kMissingFile.
 */
#include "base/terminal_language.h"

#include <cstdlib>
#include <vector>

namespace ombrex {

Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first set, non-empty variable decides on its own: LC_ALL="C" with LANG="de_DE" gives
  // English.
  for (const char* locale : {lcAll, lcMessages, lang}) {
    if (locale == nullptr || *locale == '\0') continue;
    return std::string_view(locale).starts_with("de") ? Language::German : Language::English;
  }
  return Language::English;
}

Language terminalLanguage() {
  return terminalLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string oneLanguage(std::string_view message, Language language) {
  const bool german = language == Language::German;
  auto pick = [german](std::string_view g, std::string_view e) { return german ? g : e; };
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    // When no '\r' follows, end is npos and substr takes the rest, so "a\rb" gives "a" and "b",
    // and a message without '\r' gives one line.
    const std::size_t end = message.find('\r', start);
    lines.push_back(message.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (lines.size() == 2) return std::string(pick(lines[0], lines[1]));

  // Three or more lines that do not open the missing-file message, and single lines, come back as
  // they are.
  if (lines.size() < 3 || lines[0] != messages::kMissingFile.german ||
      lines[1] != messages::kMissingFile.english) {
    return std::string(message);
  }
  std::vector<std::string_view> shown{pick(lines[0], lines[1])};
  std::size_t i = 2;
  // The searched folders, each ending in its separator.
  for (; i < lines.size() && lines[i].ends_with('/'); ++i) shown.push_back(lines[i]);
  // The rest: German and English pairs, and the closing "Programm wird geschlossen. Program
  // terminates." on one line.
  std::size_t end = lines.size();
  // The closing line is looked for only when lines remain after the folders.
  const bool terminates = i < end && lines.back() == messages::kProgramTerminates;
  if (terminates) --end;
  // An even remainder is read as German and English pairs; an odd one cannot be paired, so every
  // line is kept.
  if ((end - i) % 2 == 0) {
    for (; i < end; i += 2) shown.push_back(pick(lines[i], lines[i + 1]));
  } else {
    // A line in one language only: shown as it is.
    for (; i < end; ++i) shown.push_back(lines[i]);
  }
  if (terminates) shown.push_back(pick("Programm wird geschlossen.", "Program terminates."));
  std::string text;
  // The chosen lines are joined again with '\r', the separator the message came in with.
  for (std::size_t n = 0; n < shown.size(); ++n) {
    if (n > 0) text += '\r';
    text += shown[n];
  }
  return text;
}

}  // namespace ombrex
