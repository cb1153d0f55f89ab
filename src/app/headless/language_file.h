#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrex {

struct LanguageNumber {
  int number = 1;
  std::string message;  // set when line 1 was unreadable and German was chosen
};

// The language number from line 1 of "menu.ini": its tenth character ("language=2"). A line
// whose tenth character is not a digit gives German and a message saying so.
LanguageNumber readLanguageNumber(std::string_view firstLine);

// The text of the message shown when "menu.ini" is missing from the program folder.
std::string missingLanguageFileMessage(const std::filesystem::path& folder);

// The folder that holds the running executable, where the data files are.
std::filesystem::path programFolder();

// The program folder as message text, with its trailing separator.
std::string folderText(const std::filesystem::path& folder);

}  // namespace ombrex
