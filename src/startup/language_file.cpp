#include "startup/language_file.h"

#include <system_error>

#include "base/file_io.h"
#include "base/messages.h"

namespace ombrex {

LanguageNumber readLanguageNumber(std::string_view firstLine) {
  // Only one digit is read. "language=2" has it at index 9, so "language=12" gives 1.
  if (firstLine.size() >= 10 && firstLine[9] >= '0' && firstLine[9] <= '9') {
    return {firstLine[9] - '0', {}};
  }
  // A line shorter than ten characters, or without a digit at index 9, gives German (1).
  return {1, bilingual(messages::kNoLanguageNumber)};
}

LanguageFile parseLanguageFile(std::string_view bytes) {
  LanguageFile file;
  const std::vector<std::string> lines = splitLines(bytes);
  file.language = readLanguageNumber(lines.empty() ? std::string_view() : lines.front());
  for (const auto& line : lines) {
    if (line.size() >= 4 && line[2] == '=') {
      // The first three characters and the last are dropped: "<2=English>" (11 characters) gives
      // substr(3, 7), which is "English".
      file.languageNames.push_back(line.substr(3, line.size() - 4));
    }
  }
  file.captions.assign(kCaptionLines, std::nullopt);
  std::size_t i = 0;
  // The number comes from a single digit, so the section marker is always one character, for
  // example "<2=".
  const char digit = static_cast<char>('0' + file.language.number);
  while (i < lines.size() && !(lines[i].size() >= 3 && lines[i][0] == '<' && lines[i][1] == digit &&
                               lines[i][2] == '=')) {
    ++i;
  }
  // Without a section for this language, all 41 captions stay missing and the hints and later
  // captions stay empty.
  if (i == lines.size()) return file;
  ++i;
  // A file that ends before 41 lines leaves the remaining captions missing and stops the later
  // blocks from being read.
  for (int k = 0; k < kCaptionLines && i < lines.size(); ++k, ++i) file.captions[k] = lines[i];
  // The hint header must be the line right after the 41st caption. Otherwise the hints stay empty,
  // and only the later-captions header is looked for at that position.
  if (i < lines.size() && lines[i] == kHintsHeader) {
    ++i;
    file.hints.assign(kHintLines, std::nullopt);
    for (int k = 0; k < kHintLines && i < lines.size(); ++k, ++i) file.hints[k] = lines[i];
  }
  if (i < lines.size() && lines[i] == kMoreCaptionsHeader) {
    ++i;
    // Up to the next section or block.
    while (i < lines.size() && !(lines[i].size() >= 1 && lines[i][0] == '<')) {
      // Empty lines are kept as captions; only a line starting with "<" ends the block.
      file.moreCaptions.push_back(lines[i++]);
    }
  }
  return file;
}

std::string withLanguageNumber(std::string_view bytes, int number) {
  std::vector<std::string> lines = splitLines(bytes);
  const std::string first = "language=" + std::to_string(number);
  // An empty file becomes just the language line.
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

}  // namespace ombrex
