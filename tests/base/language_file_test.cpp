/*
 * Tests the language file parser. The first line picks a language number, and sections headed
 * "<n=Name>" hold numbered captions, an optional hints block and a "<Menu.more>" block of named
 * captions. Parts that are absent leave captions unset, so the built-in texts apply. Also checks
 * rewriting line one and the missing-file message.
 */
#include "base/language_file.h"

#include <gtest/gtest.h>

#include <map>

#include "base/file_io.h"

namespace ombrex {
namespace {

// Each caption is prefixed with the single character after '<', so "<2=English>" yields "2c0",
// "2c1" and so on. This shows which section a caption came from.
std::string section(const std::string& header, int captions, bool hints) {
  std::string text = header + "\r\n";
  for (int i = 0; i < captions; ++i) text += header.substr(1, 1) + "c" + std::to_string(i) + "\r\n";
  if (hints) {
    text += "<SpeedButton.hints>\r\n";
    for (int i = 0; i < kHintLines; ++i) text += "h" + std::to_string(i) + "\r\n";
  }
  return text;
}

TEST(LanguageFile, ReadsTheChosenSectionCaptionsAndHints) {
  const std::string text = "language=2\r\n" + section("<1=Deutsch>", kCaptionLines, true) +
                           section("<2=English>", kCaptionLines, true) +
                           section("<3=Dansk>", kCaptionLines, false);
  // language=2 takes the second section's captions, while all three section names are collected.
  const LanguageFile file = parseLanguageFile(text);
  EXPECT_EQ(file.language.number, 2);
  EXPECT_EQ(file.languageNames, (std::vector<std::string>{"Deutsch", "English", "Dansk"}));
  ASSERT_EQ(file.captions.size(), static_cast<std::size_t>(kCaptionLines));
  EXPECT_EQ(file.captions[0], "2c0");
  EXPECT_EQ(file.captions[kCaptionLines - 1], "2c" + std::to_string(kCaptionLines - 1));
  // The chosen section's hints are read; this pins their count at 17.
  ASSERT_EQ(file.hints.size(), 17u);
  EXPECT_EQ(file.hints[16], "h16");
}

TEST(LanguageFile, MissingSectionOrHintsKeepTheBuiltInTexts) {
  // No section 3 exists, so the captions keep their full length with every entry unset, and there
  // are no hints.
  LanguageFile file =
      parseLanguageFile("language=3\r\n" + section("<1=Deutsch>", kCaptionLines, true));
  EXPECT_EQ(file.captions.size(), static_cast<std::size_t>(kCaptionLines));
  for (const auto& caption : file.captions) EXPECT_FALSE(caption.has_value());
  EXPECT_TRUE(file.hints.empty());

  file = parseLanguageFile("language=1\n" + section("<1=Deutsch>", kCaptionLines, false));
  EXPECT_TRUE(file.hints.empty());
  EXPECT_EQ(file.captions[5], "1c5");

  // A section cut short after one line sets only the first caption.
  file = parseLanguageFile("language=1\n<1=Deutsch>\nonly\n");  // cut short
  EXPECT_EQ(file.captions[0], "only");
  EXPECT_FALSE(file.captions[1].has_value());
}

// Files written by earlier releases, all still read as users' own copies: the numbered lines
// alone; Export among them; Export and the fitted import among them, with Redo unnamed in the
// named block.
TEST(LanguageFile, EveryReleasesFileGivesTheSameCaptionsAndHints) {
  // Switches the fixture's first line to the wanted language before parsing, so each release's
  // file is compared in both German and English.
  auto fixture = [](const char* name, int language) {
    const FileRead read = readFile(std::filesystem::path(OMBREX_FIXTURES) / "language" / name);
    EXPECT_TRUE(read.ok) << name << ": " << read.error;
    return parseLanguageFile(withLanguageNumber(read.bytes, language));
  };
  struct Case {
    const char* file;
    bool export_, fitted, redo;
  };
  const Case cases[] = {{"menu-numbered.ini", false, false, false},
                        {"menu-export-numbered.ini", true, false, false},
                        {"menu-export-fitted-numbered.ini", true, true, true}};
  // Expected named captions per language; a case expects only those its flags say the file
  // carries.
  const std::map<int, std::map<std::string, std::string>> named = {
      {1,
       {{"Export", "&Exportieren..."},
        {"ImportFitted", "Import *.asc eingepasst (LTSpice)..."},
        {"Redo", "Wiederholen (Redo)"}}},
      {2,
       {{"Export", "&Export..."},
        {"ImportFitted", "Import *.asc fitted (LTspice)..."},
        {"Redo", "Redo the step undone... (Redo)"}}},
  };
  for (const auto& [language, texts] : named) {
    const LanguageFile reference = fixture("menu-numbered.ini", language);
    // Numbered captions 14 and 11 must come out in the chosen language.
    EXPECT_EQ(reference.captions[14], language == 1 ? "&Beenden" : "E&xit");
    EXPECT_EQ(reference.captions[11], language == 1 ? "Drucken..." : "Print...");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " language " + std::to_string(language));
      const LanguageFile file = fixture(c.file, language);
      EXPECT_EQ(file.captions, reference.captions);
      ASSERT_EQ(file.hints.size(), static_cast<std::size_t>(kHintLines));
      EXPECT_EQ(file.hints, reference.hints);
      std::map<std::string, std::string> expected;
      if (c.export_) expected.insert(*texts.find("Export"));
      if (c.fitted) expected.insert(*texts.find("ImportFitted"));
      if (c.redo) expected.insert(*texts.find("Redo"));
      EXPECT_EQ(file.named, (std::map<std::string, std::string, std::less<>>(expected.begin(),
                                                                             expected.end())));
    }
  }
}

TEST(LanguageFile, NamedCaptionsAreFoundByName) {
  // Empty lines fill every numbered caption, so the block appended after them is read as the named
  // block.
  const std::string section = "language=1\r\n<1=Deutsch>\r\n" + std::string(kCaptionLines, '\n');
  struct Case {
    std::string block;
    std::map<std::string, std::string, std::less<>> named;
  };
  const Case cases[] = {
      {"<Menu.more>\nRedo=R\nExport=E=x\n", {{"Redo", "R"}, {"Export", "E=x"}}},
      // Unnamed, as one release wrote it: Redo's caption.
      {"<Menu.more>\nWiederholen (Redo)\nSave=S\n",
       {{"Redo", "Wiederholen (Redo)"}, {"Save", "S"}}},
      // A name this build does not know is not taken for the unnamed Redo.
      {"<Menu.more>\nSave=S\nRedo=R\n", {{"Save", "S"}, {"Redo", "R"}}},
      // Before the hints as after them; the block ends at the next section.
      {"<Menu.more>\nView=V\n<SpeedButton.hints>\n" + std::string(kHintLines, '\n') +
           "<2=English>\nZoomIn=Z\n",
       {{"View", "V"}}},
  };
  for (const Case& c : cases) {
    const LanguageFile file = parseLanguageFile(section + c.block);
    EXPECT_EQ(file.named, c.named) << c.block;
  }
  // Re-parses the fourth case: its hints follow the named block, and "<2=English>" is still a
  // second language.
  const LanguageFile file = parseLanguageFile(section + cases[3].block);
  EXPECT_EQ(file.hints.size(), static_cast<std::size_t>(kHintLines));
  EXPECT_EQ(file.languageNames.size(), 2u);  // a name line is never a language entry
  // Built-in captions are looked up by name and language number; language 7 here gives the English
  // text.
  EXPECT_EQ(builtInCaption("View", 1), "&Ansicht");
  EXPECT_EQ(builtInCaption("View", 7), "&View");
  EXPECT_EQ(builtInCaption("Redo", 3), "Rétablir l'étape annulée... (Redo)");
}

TEST(LanguageFile, UnreadableNumberGivesGermanAndAMessage) {
  // Anything but "language=" followed by a number falls back to 1 with a message.
  for (const char* first : {"language=x", "lang=2", "", "language="}) {
    const LanguageNumber number = readLanguageNumber(first);
    EXPECT_EQ(number.number, 1) << first;
    EXPECT_FALSE(number.message.empty()) << first;
  }
  EXPECT_EQ(readLanguageNumber("language=7").number, 7);
  EXPECT_TRUE(readLanguageNumber("language=7").message.empty());
}

TEST(LanguageFile, SwitchRewritesOnlyLineOneWithCrLf) {
  std::string text = "language=1\n<1=Deutsch>\r\n";
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r";
  // Only the number on line one changes, but every line end comes out as CR LF: the lone LF after
  // line one and the lone CR after each of the 300 lines.
  const std::string rewritten = withLanguageNumber(text, 2);
  std::string expected = "language=2\r\n<1=Deutsch>\r\n";
  for (int i = 0; i < 300; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(rewritten, expected);
}

TEST(LanguageFile, TheMissingFileMessageIsUtf8WithThePathAsItIs) {
  // A folder outside Windows-1252 must reach the message box letter for letter.
  const std::string message = missingLanguageFileMessage(DataFolders("/home/юрий/ombrex"));
  EXPECT_NE(message.find("/home/юрий/ombrex/\r"), std::string::npos) << message;
  EXPECT_NE(message.find("Menüdatei menu.ini nicht gefunden"), std::string::npos) << message;
}

}  // namespace
}  // namespace ombrex
