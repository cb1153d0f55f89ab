#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "document/document.h"

namespace ombrex {

struct CircuitRead {
  bool ok = false;
  CommandList commands;
  std::string error;
};

// A circuit file is the command list, one command per line. Reading accepts CR LF, CR and LF;
// every line becomes one command unchanged, valid or not.
CircuitRead readCircuitFile(const std::filesystem::path& path);
CommandList parseCircuit(std::string_view bytes);

// Writes every command followed by CR LF, atomically. Returns the error text on failure.
std::optional<std::string> writeCircuitFile(const std::filesystem::path& path,
                                            const CommandList& commands);

}  // namespace ombrex
