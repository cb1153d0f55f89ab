#include "document/circuit_file.h"

#include "document/file_io.h"

namespace ombrex {

CommandList parseCircuit(std::string_view bytes) { return CommandList::fromText(bytes); }

CircuitRead readCircuitFile(const std::filesystem::path& path) {
  CircuitRead result;
  FileRead file = readFile(path);
  if (!file.ok) {
    result.error = std::move(file.error);
    return result;
  }
  result.commands = parseCircuit(file.bytes);
  result.ok = true;
  return result;
}

std::optional<std::string> writeCircuitFile(const std::filesystem::path& path,
                                            const CommandList& commands) {
  return writeFileAtomically(path, commands.toText());
}

}  // namespace ombrex
