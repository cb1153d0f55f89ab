#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/file_io.h"
#include "document/document.h"

namespace ombrex {

struct CircuitRead {
  bool ok = false;
  CommandList commands;
  std::string error;
};

// A circuit file is the command list, one command per line. Reading accepts CR LF, CR and LF;
// every line becomes one command unchanged, valid or not, but that a control byte in a `text`
// command's text (which an earlier release let in) becomes a blank. A file of more lines than a
// replay takes is refused, its error saying how many it has. A pipe is read only when `pipes`
// says so.
CircuitRead readCircuitFile(const std::filesystem::path& path, Pipes pipes = Pipes::Refuse);
CommandList parseCircuit(std::string_view bytes);

// Writes every command followed by CR LF, atomically. Returns the error text on failure.
std::optional<std::string> writeCircuitFile(const std::filesystem::path& path,
                                            const CommandList& commands);

}  // namespace ombrex
