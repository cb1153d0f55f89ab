#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_folders.h"

namespace ombrex {

struct LanguageNumber {
  int number = 1;
  std::string message;  // set when line 1 was unreadable and German was chosen
};

// The language number from line 1 of "menu.ini": its tenth character ("language=2"). A line
// whose tenth character is not a digit gives German and a message saying so.
LanguageNumber readLanguageNumber(std::string_view firstLine);

// Captions of the first four menus and their items, then the fifth menu's caption.
inline constexpr int kCaptionLines = 41;
// Hints of the tool buttons, in the order the file lists them.
inline constexpr int kHintLines = 17;
inline constexpr std::string_view kHintsHeader = "<SpeedButton.hints>";
// Captions of menu items added later, after the hints, so older files keep their line order:
// "Wiederholen (Redo)".
inline constexpr std::string_view kMoreCaptionsHeader = "<Menu.more>";

// What "menu.ini" holds for the running program.
struct LanguageFile {
  LanguageNumber language;
  // One entry per line whose third character is "=", in file order: the name between "=" and
  // the last character ("<2=English>" gives "English").
  std::vector<std::string> languageNames;
  // The caption lines of the chosen language's section. A caption the file does not hold
  // (no section for the language, or a section cut short) is missing, and the window keeps its
  // built-in caption for it instead of blanking it.
  std::vector<std::optional<std::string>> captions;
  // The 17 hints, when the section has a hint block.
  std::vector<std::optional<std::string>> hints;
  // The captions after kMoreCaptionsHeader, when the section has them.
  std::vector<std::optional<std::string>> moreCaptions;
};

LanguageFile parseLanguageFile(std::string_view bytes);

// "menu.ini" with line 1 replaced by "language=" and n; every other line kept, CR LF endings.
std::string withLanguageNumber(std::string_view bytes, int number);

// The text of the message shown when no data folder holds "menu.ini"; it names them all.
std::string missingLanguageFileMessage(const DataFolders& folders);

// The message shown when a language switch cannot be written: the reason, and that the choice
// holds only for this run.
std::string languageNotSavedMessage(std::string_view reason);

}  // namespace ombrex
