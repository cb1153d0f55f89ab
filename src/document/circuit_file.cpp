#include "document/circuit_file.h"

#include "base/file_io.h"

#include <cstring>

namespace ombrex {

CommandList parseCircuit(std::string_view bytes) {
  return CommandList::fromText(bytes);
}

CircuitRead readCircuitFile(const std::filesystem::path& path) {
  CircuitRead result;
  InputFile in(path);
  if (!in.ok()) {
    result.error = in.error();
    return result;
  }
  // One line past what a replay takes, so the replay still says the list is too long; the
  // rest of a huge file is never read.
  // Command lines are text; a NUL comes only from a binary file or UTF-16 text.
  bool binary = false;
  const auto end = result.commands.readLines(
      [&in, &binary](char* to, std::size_t room) {
        const std::ptrdiff_t n = in.read(to, room);
        if (n > 0 && std::memchr(to, 0, static_cast<std::size_t>(n))) binary = true;
        return binary ? std::ptrdiff_t{0} : n;
      },
      kMaxReplayLines + 1, kMaxFileBytes, in.size() ? static_cast<std::size_t>(*in.size()) : 0);
  if (end == CommandList::ReadEnd::ByteLimit) in.setTooLarge(kMaxFileBytes);
  if (end == CommandList::ReadEnd::Error || end == CommandList::ReadEnd::ByteLimit) {
    result.commands.clear();
    result.error = in.error();
    return result;
  }
  if (binary) {
    result.commands.clear();
    result.error = pathText(path) + ": is not a circuit file (it holds binary data or UTF-16 text)";
    return result;
  }
  result.ok = true;
  return result;
}

std::optional<std::string> writeCircuitFile(const std::filesystem::path& path,
                                            const CommandList& commands) {
  return writeFileAtomically(path, commands.toText());
}

}  // namespace ombrex
