/*
 * Tests reading of the language file: the first line gives the chosen language number, and each
 * section starts with a "<N=Name>" header, then caption lines, then optionally a
 * "<SpeedButton.hints>" marker with hint lines. parseLanguageFile collects every language name and
 * the captions and hints of the chosen section only. readLanguageNumber, withLanguageNumber and
 * missingLanguageFileMessage are tested on their own.
 */
#include "startup/language_file.h"

#include <gtest/gtest.h>

namespace ombrex {
namespace {

// Each caption is the header's digit, "c" and its index, so "<2=English>" gives "2c0", "2c1" and
// so on, which shows which section a caption was taken from.
std::string section(const std::string& header, int captions, bool hints) {
  std::string text = header + "\r\n";
  for (int i = 0; i < captions; ++i) text += header.substr(1, 1) + "c" + std::to_string(i) + "\r\n";
  if (hints) {
    text += "<SpeedButton.hints>\r\n";
    for (int i = 0; i < kHintLines; ++i) text += "h" + std::to_string(i) + "\r\n";
  }
  return text;
}

// Language 2 is chosen, so the captions come from the English section while the names of all three
// sections are kept.
TEST(LanguageFile, ReadsTheChosenSectionCaptionsAndHints) {
  const std::string text = "language=2\r\n" + section("<1=Deutsch>", kCaptionLines, true) +
                           section("<2=English>", kCaptionLines, true) +
                           section("<3=Dansk>", kCaptionLines, false);
  const LanguageFile file = parseLanguageFile(text);
  EXPECT_EQ(file.language.number, 2);
  EXPECT_EQ(file.languageNames, (std::vector<std::string>{"Deutsch", "English", "Dansk"}));
  ASSERT_EQ(file.captions.size(), static_cast<std::size_t>(kCaptionLines));
  EXPECT_EQ(file.captions[0], "2c0");
  EXPECT_EQ(file.captions[kCaptionLines - 1], "2c" + std::to_string(kCaptionLines - 1));
  // Seventeen hints are read, the last being "h16".
  ASSERT_EQ(file.hints.size(), 17u);
  EXPECT_EQ(file.hints[16], "h16");
}

// The captions are always sized kCaptionLines; an entry left nullopt means the built-in text is
// kept.
TEST(LanguageFile, MissingSectionOrHintsKeepTheBuiltInTexts) {
  LanguageFile file =
      parseLanguageFile("language=3\r\n" + section("<1=Deutsch>", kCaptionLines, true));
  EXPECT_EQ(file.captions.size(), static_cast<std::size_t>(kCaptionLines));
  for (const auto& caption : file.captions) EXPECT_FALSE(caption.has_value());
  EXPECT_TRUE(file.hints.empty());

  file = parseLanguageFile("language=1\n" + section("<1=Deutsch>", kCaptionLines, false));
  EXPECT_TRUE(file.hints.empty());
  EXPECT_EQ(file.captions[5], "1c5");

  // A section cut short after one line fills only caption 0.
  file = parseLanguageFile("language=1\n<1=Deutsch>\nonly\n");  // cut short
  EXPECT_EQ(file.captions[0], "only");
  EXPECT_FALSE(file.captions[1].has_value());
}

TEST(LanguageFile, UnreadableNumberGivesGermanAndAMessage) {
  // Each of these first lines falls back to language 1 and leaves a message.
  for (const char* first : {"language=x", "lang=2", "", "language="}) {
    const LanguageNumber number = readLanguageNumber(first);
    EXPECT_EQ(number.number, 1) << first;
    EXPECT_FALSE(number.message.empty()) << first;
  }
  EXPECT_EQ(readLanguageNumber("language=7").number, 7);
  EXPECT_TRUE(readLanguageNumber("language=7").message.empty());
}

// The first line is replaced, and every line ending, whether LF alone or CR alone, is written back
// as CR LF.
TEST(LanguageFile, SwitchRewritesOnlyLineOneWithCrLf) {
  std::string text = "language=1\n<1=Deutsch>\r\n";
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r";
  const std::string rewritten = withLanguageNumber(text, 2);
  std::string expected = "language=2\r\n<1=Deutsch>\r\n";
  for (int i = 0; i < 300; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(rewritten, expected);
}

TEST(LanguageFile, TheMissingFileMessageIsUtf8WithThePathAsItIs) {
  // A folder outside Windows-1252 must reach the message box letter for letter.
  const std::string message = missingLanguageFileMessage(DataFolders("/home/юрий/ombrex"));
  // The path is followed by a slash and a carriage return in the message.
  EXPECT_NE(message.find("/home/юрий/ombrex/\r"), std::string::npos) << message;
  EXPECT_NE(message.find("Menüdatei menu.ini nicht gefunden"), std::string::npos) << message;
}

}  // namespace
}  // namespace ombrex
