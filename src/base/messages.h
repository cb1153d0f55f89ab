#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The program's own texts. Messages carry both languages, German first; status texts and a few
// captions follow the language number instead. Like every message they are UTF-8 text whose
// lines are separated by "\r"; the window and the terminal show that as a line break.
namespace ombrex {

// A text the program has in German and in English.
struct Bilingual {
  std::string_view german;
  std::string_view english;
};

// Message lines joined with "\r".
std::string messageLines(std::initializer_list<std::string_view> lines);

// A message in both languages: the German text, a line break, the English text.
inline std::string bilingual(std::string_view german, std::string_view english) {
  return messageLines({german, english});
}
inline std::string bilingual(const Bilingual& text) {
  return bilingual(text.german, text.english);
}
// Both languages on one line, as the status bar shows a note: "German / English".
inline std::string statusNote(const Bilingual& text) {
  return std::string(text.german) + " / " + std::string(text.english);
}

// A message as `bilingual` makes it, cut at its first line break; nothing for a message of one
// line.
std::optional<Bilingual> splitBilingual(std::string_view message);

// The language a language number (the digit in menu.ini's first line) names. The built-in texts
// are German and English, the view menu's French too; a number without texts of its own shows
// the English ones.
enum class Language : std::uint8_t { German, English, French, Other };

constexpr Language languageOf(int languageNumber) {
  switch (languageNumber) {
    case 1:
      return Language::German;
    case 2:
      return Language::English;
    case 3:
      return Language::French;
    default:
      return Language::Other;
  }
}

// A status text or caption in the language the number names: German or, for every other
// language, English.
constexpr std::string_view inLanguage(int languageNumber, std::string_view german,
                                      std::string_view english) {
  return languageOf(languageNumber) == Language::German ? german : english;
}

namespace messages {

// The start of every missing-file message; the searched folders follow on the next line.
inline constexpr Bilingual kMissingFile{"Fehlende Datei im Verzeichnis : ", "Missing file path:"};
inline constexpr std::string_view kProgramTerminates =
    "Programm wird geschlossen. Program terminates.";

inline constexpr Bilingual kNoLanguageNumber{
    "menu.ini: Zeile 1 nennt keine Sprachnummer (\"language=\" und eine Ziffer); "
    "Deutsch wird verwendet.",
    "menu.ini: line 1 names no language number (\"language=\" and a digit); German is used."};
inline constexpr Bilingual kLanguageFileMissing{"Menüdatei menu.ini nicht gefunden...",
                                                "File menu.ini not found..."};
inline constexpr Bilingual kRestartForLanguage{"Programm neu starten um Änderungen zu aktivieren!",
                                               "Please restart program to apply changes"};

// The three-way question before unsaved changes would be lost; %1 is the file's name.
inline constexpr Bilingual kSaveChangesQuestion{"Ungespeicherte Änderungen an %1 speichern?",
                                                "Save the unsaved changes to %1?"};
inline constexpr Bilingual kChangedOnDisk{
    "%1 wurde seit dem Öffnen oder Speichern von anderer Seite geändert. Trotzdem überschreiben?",
    "%1 was changed on disk since it was opened or saved. Overwrite it all the same?"};
// Save could not write %1; the reason follows on a line of its own.
inline constexpr Bilingual kNotSaved{
    "%1 kann nicht gespeichert werden. Unter einem anderen Namen speichern?",
    "%1 cannot be saved. Save it under another name?"};
inline constexpr Bilingual kRecentFileGone{"%1 gibt es nicht mehr; aus der Liste entfernt.",
                                           "%1 no longer exists; removed from the list."};
inline constexpr Bilingual kClearQuestion{"Wirklich ALLES löschen?", "Delete ALL?"};
inline constexpr Bilingual kOverwriteQuestion{"Vorhandene Datei überschreiben?",
                                              "Overwrite existing file?"};
inline constexpr Bilingual kRecoveryQuestion{
    "Ombrex wurde nicht ordnungsgemäß beendet. Die Zeichnung dieses Laufs wiederherstellen?",
    "Ombrex did not end cleanly. Restore the drawing it left?"};
inline constexpr Bilingual kRecoveryDiscardForGood{
    "Die gefundene Zeichnung endgültig verwerfen? Sie lässt sich danach nicht zurückholen.",
    "Discard the found drawing for good? It cannot be brought back afterwards."};
inline constexpr Bilingual kRecoveryUnreadable{
    "Die Wiederherstellungsdatei eines früheren Laufs kann nicht gelesen werden. Sie bleibt "
    "erhalten:",
    "The recovery file an earlier run left cannot be read. It is kept:"};
inline constexpr Bilingual kRecoveryNotWritten{"Keine Wiederherstellungsdatei möglich",
                                               "No recovery file can be written"};
// Opening a drawing that reaches beyond the active size: %1 x %2 is the size chosen.
inline constexpr Bilingual kSizeSwitched{"Die Zeichnung braucht %1 x %2: Größe umgestellt",
                                         "The drawing needs %1 x %2: size switched"};
inline constexpr Bilingual kDrawingTooLarge{
    "Die Zeichnung reicht über 200 x 70 hinaus: was außerhalb liegt, wird nicht gezeigt.",
    "The drawing reaches beyond 200 x 70: what lies outside is not shown."};
inline constexpr Bilingual kPrintFailed{"Druckauftrag konnte nicht gestartet werden.",
                                        "The print job could not be started."};

inline constexpr Bilingual kListFull{
    "Die Zeichnung hat schon 65536 Zeilen: es kann nichts mehr hinzugefügt werden.",
    "The drawing already holds 65536 lines: nothing more can be added."};
inline constexpr Bilingual kTooLongToReplay{
    "Mehr als 65536 Zeilen: die Zeichnung wird nicht neu gezeichnet.",
    "More than 65536 lines: the drawing is not replayed."};
inline constexpr Bilingual kSelectionOffTheGrid{
    "Die Auswahl kann nicht dorthin verschoben oder kopiert werden: ein Punkt läge jenseits "
    "von Spalte oder Zeile 255. Die Zeichnung bleibt unverändert.",
    "The selection cannot be moved or copied there: a point would lie beyond column or row 255. "
    "The drawing is unchanged."};
inline constexpr Bilingual kLibraryFull{
    "Die Bibliothek hat bereits 60 Symbole, es kann keines mehr hinzugefügt werden.",
    "The library already holds 60 symbols; no more can be added."};
inline constexpr Bilingual kCommentEndsEarly{
    "Die Zeichnung enthält \"*/\", das den C-Kommentar vorzeitig beendet.",
    "The drawing holds \"*/\", which ends the C comment early."};

// The notice the exact LTspice import shows the first time in a program run; English only.
inline constexpr std::string_view kAscImportNotice =
    "This feature is new and not completed.\r"
    "Ombrex looks up for a corresponding substring in the\r"
    "component.ini symbol header. If the Symbol appears shifted,\r"
    "you can edit the \"pickpoints\" in the symbol editor and check the\r"
    "result with \"reload ASC\".";

}  // namespace messages

// A missing-file message: its first two lines, the searched folders, then `more`, line by line.
std::string missingFileMessage(std::string_view searched,
                               std::initializer_list<std::string_view> more);

}  // namespace ombrex
