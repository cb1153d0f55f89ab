#pragma once

#include <string>
#include <string_view>

// Fixed texts the program shows. Like every text of the core they are Windows-1252 bytes; the
// window converts them when it shows them. German first, then "\r", then English.
namespace ombrex::messages {

inline constexpr std::string_view kMissingFilePrefix =
    "Fehlende Datei im Verzeichnis : \rMissing file path:\r";
inline constexpr std::string_view kProgramTerminates =
    "Programm wird geschlossen. Program terminates.";

}  // namespace ombrex::messages
