/*
 * Checks the message helpers. They join lines with a carriage return and pair a German half with
 * an English half. It also checks how a language number maps to a language and to German or
 * English text.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

namespace ombrex {
namespace {

TEST(Messages, JoinAndSplitAtTheFirstLineBreak) {
  EXPECT_EQ(messageLines({}), "");
  EXPECT_EQ(messageLines({"one"}), "one");
  // An empty English half still leaves the separator, so the result ends in \r.
  EXPECT_EQ(bilingual("Ja", ""), "Ja\r");
  // The path keeps its own line break; the German heading, English heading, path and then each
  // given line follow in that order.
  EXPECT_EQ(missingFileMessage("/a/\r/b/", {"x", "y"}),
            "Fehlende Datei im Verzeichnis : \rMissing file path:\r/a/\r/b/\rx\ry");

  EXPECT_FALSE(splitBilingual("only one line"));
  // A message whose English half has lines of its own keeps them there.
  const std::string message = bilingual("Zeile", messageLines({"line", "more"}));
  const auto halves = splitBilingual(message);
  ASSERT_TRUE(halves);
  EXPECT_EQ(halves->german, "Zeile");
  EXPECT_EQ(halves->english, "line\rmore");
}

TEST(Messages, OnlyLanguageOneIsGermanAndEveryOtherNumberGetsEnglish) {
  struct Case {
    int number;
    Language language;
    std::string_view text;
  };
  const Case cases[] = {{1, Language::German, "de"}, {2, Language::English, "en"},
                        {3, Language::French, "en"}, {0, Language::Other, "en"},
                        {9, Language::Other, "en"},  {-1, Language::Other, "en"}};
  for (const Case& c : cases) {
    EXPECT_EQ(languageOf(c.number), c.language) << c.number;
    EXPECT_EQ(inLanguage(c.number, "de", "en"), c.text) << c.number;
  }
}

}  // namespace
}  // namespace ombrex
