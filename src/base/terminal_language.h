#pragma once

#include <string>
#include <string_view>

#include "base/messages.h"

// The command line shows its messages in one language, where the window shows both.
namespace ombrex {

// German when the locale (LC_ALL, LC_MESSAGES, LANG, the first of them that is set and not
// empty) starts with "de", English otherwise.
Language terminalLanguage(const char* lcAll, const char* lcMessages, const char* lang);
Language terminalLanguage();  // from the environment

// A message in one language, German for Language::German and English for every other: a message
// of a German and an English line gives one of them; a missing-file message its first line in
// that language, the searched folders, then its lines in that language. Any other message, such
// as one line that holds both languages, comes back unchanged.
std::string oneLanguage(std::string_view message, Language language);

}  // namespace ombrex
