#include "base/language_file.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <system_error>

#include "base/file_io.h"
#include "base/messages.h"

namespace ombrex {

LanguageNumber readLanguageNumber(std::string_view firstLine) {
  // In "language=2" the digit sits at index 9; a "0" there gives number 0, which languageOf maps
  // to Other.
  if (firstLine.size() >= 10 && firstLine[9] >= '0' && firstLine[9] <= '9') {
    return {firstLine[9] - '0', {}};
  }
  return {1, bilingual(messages::kNoLanguageNumber)};
}

namespace {

// The numbered lines that are separators ("-").
constexpr int kSeparatorLines[] = {2, 5, 8, 10, 13, 17, 22, 26, 31, 33};

// Being constexpr, this lets the static_assert below check the table at compile time;
// parseLanguageFile takes any line whose third character is "=" as a language name.
constexpr bool namesAreLongEnough() {
  for (const NamedCaption& caption : kNamedCaptions) {
    if (caption.name.size() < 3) return false;
  }
  return true;
}
static_assert(namesAreLongEnough(), "a name of two characters reads as a language entry");

// The numbers are positions among the numbered captions, not file lines; sectionSlots maps them to
// lines through a layout's slots.
bool isSeparatorLine(int numbered) {
  return std::find(std::begin(kSeparatorLines), std::end(kSeparatorLines), numbered) !=
         std::end(kSeparatorLines);
}

// Two earlier releases put File items among the numbered lines, and their files live on as
// users' own copies (a language switch writes one). Each layout names the items it put in and
// the section line each took; the separators after them tell the layouts apart.
struct Inserted {
  int line;
  std::string_view name;
};
struct Layout {
  std::array<Inserted, 2> inserted;
  std::size_t count;
};
constexpr Layout kLayouts[] = {
    {{}, 0},  // the numbered lines alone, as every file is written now
    {{{{8, "Export"}, {11, "ImportFitted"}}}, 2},
    {{{{8, "Export"}}}, 1},
};

// What one line of a section holds in a layout: numbered caption k, or a named one.
struct Slot {
  int numbered = -1;
  std::string_view name;
};

std::vector<Slot> slotsOf(const Layout& layout) {
  std::vector<Slot> slots;
  std::size_t next = 0;
  // Runs until all 39 numbered captions and every inserted name have a slot. For the two-item
  // layout: slots 0..7 take captions 0..7, slot 8 Export, slots 9 and 10 captions 8 and 9, slot 11
  // ImportFitted, then captions 10..38, 41 slots in all.
  for (int k = 0; k < kCaptionLines || next < layout.count;) {
    // An inserted item's line is its slot index, so it goes in once the vector has reached that
    // length.
    if (next < layout.count && layout.inserted[next].line == static_cast<int>(slots.size())) {
      slots.push_back({-1, layout.inserted[next++].name});
    } else {
      slots.push_back({k++, {}});
    }
  }
  return slots;
}

// The layout whose separators stand where the section has its "-" lines; the numbered lines
// alone when none fits.
std::vector<Slot> sectionSlots(const std::vector<std::string>& lines, std::size_t first) {
  for (const Layout& layout : kLayouts) {
    std::vector<Slot> slots = slotsOf(layout);
    bool fits = true;
    // Only lines the file holds are compared, so a section cut short can fit a layout its missing
    // lines would rule out.
    for (std::size_t j = 0; fits && j < slots.size() && first + j < lines.size(); ++j) {
      const bool separator = slots[j].numbered >= 0 && isSeparatorLine(slots[j].numbered);
      fits = (lines[first + j] == "-") == separator;
    }
    if (fits) return slots;
  }
  return slotsOf(kLayouts[0]);
}

// One release wrote the named block without names: Redo's caption alone.
constexpr std::string_view kUnnamedMoreCaptions[] = {"Redo"};

bool isCaptionName(std::string_view text) {
  // A line in the named block whose text before its first "=" has any other character, a space
  // say, counts as an unnamed caption.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
  });
}

}  // namespace

std::string_view builtInCaption(std::string_view name, int languageNumber) {
  for (const NamedCaption& caption : kNamedCaptions) {
    if (caption.name != name) continue;
    // Only German and French have columns of their own; number 2 and every number without texts
    // read the English one.
    switch (languageOf(languageNumber)) {
      case Language::German:
        return caption.german;
      case Language::French:
        return caption.french;
      case Language::English:
      case Language::Other:
        return caption.english;
    }
  }
  return {};
}

std::optional<std::string_view> LanguageFile::namedCaption(std::string_view name) const {
  const auto found = named.find(name);
  if (found == named.end()) return std::nullopt;
  return found->second;
}

LanguageFile parseLanguageFile(std::string_view bytes) {
  LanguageFile file;
  const std::vector<std::string> lines = splitLines(bytes);
  // An empty file still gives German together with the no-number message.
  file.language = readLanguageNumber(lines.empty() ? std::string_view() : lines.front());
  for (const auto& line : lines) {
    // Every line with "=" as its third character counts, section headers included: "<2=English>"
    // loses its first three and its last character.
    if (line.size() >= 4 && line[2] == '=') {
      file.languageNames.push_back(line.substr(3, line.size() - 4));
    }
  }
  // All captions start missing, so the window keeps its built-in text for any the file lacks.
  file.captions.assign(kCaptionLines, std::nullopt);
  std::size_t i = 0;
  // The section header is "<", the language digit, then "="; with no such header every caption
  // stays missing.
  const char digit = static_cast<char>('0' + file.language.number);
  while (i < lines.size() && !(lines[i].size() >= 3 && lines[i][0] == '<' && lines[i][1] == digit &&
                               lines[i][2] == '=')) {
    ++i;
  }
  if (i == lines.size()) return file;
  ++i;
  for (const Slot& slot : sectionSlots(lines, i)) {
    if (i == lines.size()) break;
    if (slot.numbered >= 0) {
      file.captions[slot.numbered] = lines[i];
    } else {
      // map::emplace keeps the first entry, so the same name met later in the named block does not
      // replace it.
      file.named.emplace(slot.name, lines[i]);
    }
    ++i;
  }
  // The hint block and the named block, in either order.
  while (i < lines.size()) {
    // Only the first hint block is read; a second one reaches the break and ends parsing. Hints
    // past the file's end stay missing.
    if (lines[i] == kHintsHeader && file.hints.empty()) {
      ++i;
      file.hints.assign(kHintLines, std::nullopt);
      for (int k = 0; k < kHintLines && i < lines.size(); ++k, ++i) file.hints[k] = lines[i];
    } else if (lines[i] == kMoreCaptionsHeader) {
      ++i;
      std::size_t unnamed = 0;
      // The block ends at the next line starting with "<", which may be the hint header, and the
      // outer loop goes on from there.
      for (; i < lines.size() && !lines[i].starts_with('<'); ++i) {
        const std::string& line = lines[i];
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos &&
            isCaptionName(std::string_view(line).substr(0, equals))) {
          file.named.emplace(line.substr(0, equals), line.substr(equals + 1));
        } else if (unnamed < std::size(kUnnamedMoreCaptions)) {
          file.named.emplace(kUnnamedMoreCaptions[unnamed++], line);
        }
      }
    } else {
      break;
    }
  }
  return file;
}

std::string withLanguageNumber(std::string_view bytes, int number) {
  std::vector<std::string> lines = splitLines(bytes);
  const std::string first = "language=" + std::to_string(number);
  if (lines.empty()) {
    lines.push_back(first);
  } else {
    lines.front() = first;
  }
  return joinLinesCrLf(lines);
}

std::string missingLanguageFileMessage(const DataFolders& folders) {
  return missingFileMessage(folders.searchedText(),
                            {messages::kLanguageFileMissing.german,
                             messages::kLanguageFileMissing.english, messages::kProgramTerminates});
}

std::string languageNotSavedMessage(std::string_view reason) {
  const std::string why(reason);
  return messageLines({"Die Sprachwahl konnte nicht gespeichert werden: " + why,
                       "Sie gilt nur bis zum Programmende.",
                       "The language choice could not be saved: " + why,
                       "It holds only until the program ends."});
}

LanguageLoad loadLanguageFile(const DataFolders& folders) {
  LanguageLoad load;
  const std::optional<std::filesystem::path> found = folders.find("menu.ini");
  const FileRead read = found ? readFile(*found) : FileRead{};
  // When the read fails, file stays empty and the message names the folders searched.
  if (read.ok) {
    load.file = parseLanguageFile(read.bytes);
  } else {
    load.missingMessage = missingLanguageFileMessage(folders);
  }
  return load;
}

}  // namespace ombrex
