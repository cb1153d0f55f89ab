// The command line's messages in one language.
#include "base/terminal_language.h"

#include <gtest/gtest.h>

#include <string>

namespace ombrex {
namespace {

// terminalLanguage reads its three arguments in the order lcAll, lcMessages, lang and decides by
// the first one that is neither null nor empty; with none of them set the answer is English.
TEST(TerminalLanguage, TheTerminalLanguageIsTheFirstLocaleVariableThatIsSet) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language language;
  };
  // In these cases only values beginning with de give German, while C, C.UTF-8, en and fr values
  // give English, and a later variable never overrides an earlier one that is set.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::English},
      {nullptr, nullptr, "de_DE.UTF-8", Language::German},
      {nullptr, nullptr, "de", Language::German},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "C", Language::English},
      {nullptr, nullptr, "fr_FR.UTF-8", Language::English},
      {nullptr, "de_AT.UTF-8", "en_GB.UTF-8", Language::German},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", Language::English},
      {"C.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", Language::English},
      {"de_CH.UTF-8", "en_US.UTF-8", nullptr, Language::German},
      // Set but empty is as if not set.
      {"", "", "de_DE.UTF-8", Language::German},
      {"", "en_US.UTF-8", "de_DE.UTF-8", Language::English},
      {"", "", "", Language::English},
  };
  for (const Case& c : cases) {
    // A null input prints as -, so each failure names all three inputs.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") +
                 " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(terminalLanguage(c.lcAll, c.lcMessages, c.lang), c.language);
  }
}

TEST(TerminalLanguage, OneLanguageKeepsTheLinesOfThatLanguage) {
  // The lines come as German, English pairs, and the path holds a line break of its own that must
  // stay whole in both results.
  const std::string missing =
      missingFileMessage("/a/\r/b/", {"Symboldatei nicht gefunden...", "Symbolfile not found...",
                                      "Deutsch geladen...", "German loaded"});
  // kProgramTerminates is itself a pair, so it splits into its German and English line just like
  // the entries before it.
  const std::string terminates = missingFileMessage(
      "/a/", {"Menüdatei fehlt...", "File menu.ini not found...", messages::kProgramTerminates});
  // A single line has no partner, so both languages keep it under their own heading.
  const std::string englishOnly = missingFileMessage("/a/", {"Data for autoline not found..."});
  const struct {
    std::string message;
    std::string german;
    std::string english;
  } cases[] = {
      {bilingual(messages::kClearQuestion), "Wirklich ALLES löschen?", "Delete ALL?"},
      {missing,
       "Fehlende Datei im Verzeichnis : \r/a/\r/b/\rSymboldatei nicht gefunden...\rDeutsch "
       "geladen...",
       "Missing file path:\r/a/\r/b/\rSymbolfile not found...\rGerman loaded"},
      {terminates,
       "Fehlende Datei im Verzeichnis : \r/a/\rMenüdatei fehlt...\rProgramm wird geschlossen.",
       "Missing file path:\r/a/\rFile menu.ini not found...\rProgram terminates."},
      {englishOnly, "Fehlende Datei im Verzeichnis : \r/a/\rData for autoline not found...",
       "Missing file path:\r/a/\rData for autoline not found..."},
      // One line, or lines that are no German and English pair, are left as they are.
      {"x ist kein gültiges *.asc Kommando... / is not a valid *.asc line",
       "x ist kein gültiges *.asc Kommando... / is not a valid *.asc line",
       "x ist kein gültiges *.asc Kommando... / is not a valid *.asc line"},
      {"a\rb\rc", "a\rb\rc", "a\rb\rc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(oneLanguage(c.message, Language::German), c.german);
    EXPECT_EQ(oneLanguage(c.message, Language::English), c.english);
    // Any language other than German gets the English lines, French included.
    EXPECT_EQ(oneLanguage(c.message, Language::French), c.english);
  }
}

}  // namespace
}  // namespace ombrex
