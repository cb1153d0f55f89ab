#pragma once

#include <filesystem>
#include <functional>
#include <map>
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

// The numbered caption lines: each of the first four menus with its items, then the fifth
// menu's caption. Their number and order never change, so a file of any release reads alike;
// captions added since are named (below).
inline constexpr int kCaptionLines = 39;
// Hints of the tool buttons, in the order the file lists them.
inline constexpr int kHintLines = 17;
inline constexpr std::string_view kHintsHeader = "<SpeedButton.hints>";
// The block of named captions: one "name=caption" line each, up to the next line starting with
// "<".
inline constexpr std::string_view kMoreCaptionsHeader = "<Menu.more>";

// A caption found by name in the named block, with the texts shown when a file lacks it.
// A new menu item needs one row here and its name where the window builds it.
struct NamedCaption {
  std::string_view name;     // three characters or more: "ab=..." would be a language entry
  std::string_view german;   // UTF-8, as are the other two
  std::string_view english;  // every language number but 1 and 3
  std::string_view french;
};
inline constexpr NamedCaption kNamedCaptions[] = {
    {"Export", "&Exportieren...", "&Export...", "&Exporter..."},
    {"ImportFitted", "Import *.asc eingepasst (LTSpice)...", "Import *.asc fitted (LTspice)...",
     "Importer *.asc ajusté (LTspice)..."},
    {"Save", "Circuit &speichern", "&Save circuit", "&Enregistrer le circuit"},
    {"RecentFiles", "&Zuletzt geöffnet", "&Recent files", "Fichiers &récents"},
    {"ExportAsc", "LTspice-Schaltplan exportieren (.asc)...", "Export LTspice schematic (.asc)...",
     "Exporter le schéma LTspice (.asc)..."},
    {"Redo", "Wiederholen (Redo)", "Redo the step undone... (Redo)",
     "Rétablir l'étape annulée... (Redo)"},
    {"View", "&Ansicht", "&View", "&Affichage"},
    {"GridLines", "&Gitterlinien", "&Grid lines", "&Grille"},
    {"UnicodeLines", "&Unicode-Linien", "&Unicode lines", "Lignes &Unicode"},
    {"ZoomIn", "Ver&größern", "Zoom &in", "Zoom &avant"},
    {"ZoomOut", "Ver&kleinern", "Zoom &out", "Zoom a&rrière"},
    {"ZoomReset", "&Originalgröße", "&Actual size", "Taille &réelle"},
    {"FindSymbol", "Symbol suchen", "Find symbol", "Chercher un symbole"},
    {"Circuit", "&Schaltung", "Ci&rcuit", "Ci&rcuit"},
    {"CircuitCheck", "&Prüfen", "&Check", "&Vérifier"},
    {"CircuitNet", "&Netz unter der Maus zeigen", "Show &net under the mouse",
     "Montrer le &réseau sous la souris"},
    {"CircuitFindings", "Befunde", "Findings", "Constats"},
    {"CircuitNetlist", "Netzliste &exportieren...", "&Export netlist...",
     "&Exporter la netlist..."},
    {"ZoomFit", "An &Fenster anpassen", "&Fit to window", "&Ajuster à la fenêtre"},
    // Tooltips of the tool buttons the numbered hints leave out.
    {"HintDirectionLine", "Schräge Linie in jedem Winkel", "Sloping line at any angle",
     "Ligne inclinée sous tout angle"},
    {"HintSelection", "Bereich auswählen: verschieben, kopieren, löschen oder als Text kopieren",
     "Select a region: move, copy, delete or copy it as text",
     "Sélectionner une zone : déplacer, copier, supprimer ou copier en texte"},
    {"HintText", "Text: den Text aus dem Feld daneben setzen",
     "Text: place the text from the box beside it", "Texte : placer le texte de la case voisine"},
    {"HintCharacter", "Zeichen setzen:", "Write the character", "Écrire le caractère"},
    {"HintEraser", "Radierer", "Eraser", "Gomme"},
    {"HintCursor", "Mauszeiger über der Zeichnung", "Mouse pointer over the drawing",
     "Pointeur sur le dessin"},
};

// The built-in text of a named caption for a language number (UTF-8); empty for a name the
// table does not have.
std::string_view builtInCaption(std::string_view name, int languageNumber);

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
  // The named captions of the section, by name. Like every caption, Windows-1252 bytes.
  std::map<std::string, std::string, std::less<>> named;
  // The file's text for a named caption, or nothing when the section lacks it.
  std::optional<std::string_view> namedCaption(std::string_view name) const;
};

LanguageFile parseLanguageFile(std::string_view bytes);

// "menu.ini" with line 1 replaced by "language=" and n; every other line kept, CR LF endings.
std::string withLanguageNumber(std::string_view bytes, int number);

// The text of the message shown when no data folder holds "menu.ini"; it names them all.
std::string missingLanguageFileMessage(const DataFolders& folders);

// "menu.ini" as both programs load it at start: the first copy the data folders hold.
struct LanguageLoad {
  std::optional<LanguageFile> file;  // nothing when no data folder holds a readable copy
  std::string missingMessage;        // set when there is no file: names the folders searched
  // The language the file names; German without a file.
  int languageNumber() const { return file ? file->language.number : 1; }
};
LanguageLoad loadLanguageFile(const DataFolders& folders);

// The message shown when a language switch cannot be written: the reason, and that the choice
// holds only for this run.
std::string languageNotSavedMessage(std::string_view reason);

}  // namespace ombrex
