#include "document/circuit_file.h"

#include "base/file_io.h"

#include <cstring>
#include <optional>
#include <string>

namespace ombrex {

CommandList parseCircuit(std::string_view bytes) {
  return CommandList::fromText(bytes);
}

namespace {

bool isControlByte(unsigned char c) {
  return (c < 0x20 && c != '\r' && c != '\n') || c == 0x7f;
}

// Whether the bytes hold a control byte other than a line end; one pass the compiler widens.
bool anyControlByte(const char* bytes, std::size_t n) {
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) any |= isControlByte(static_cast<unsigned char>(bytes[i]));
  return any;
}

// Follows the first bytes of the line being read across the reader's pieces, so a control
// byte can be told to be inside a `text` command's text. An earlier release wrote such bytes
// into texts: they become blanks, as the drawing showed them. A NUL anywhere else is a binary
// file or UTF-16 text.
class ControlBytes {
 public:
  // Returns false for a binary file.
  bool take(char* bytes, std::size_t n) {
    if (!anyControlByte(bytes, n)) {
      follow(bytes, n);
      return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const char c = bytes[i];
      if (c == '\r' || c == '\n') {
        headLength_ = 0;
        continue;
      }
      if (isControlByte(static_cast<unsigned char>(c)) && inText()) {
        bytes[i] = ' ';
        continue;
      }
      if (c == '\0') return false;
      if (headLength_ < kHead.size()) head_[headLength_++] = c;
    }
    return true;
  }

 private:
  static constexpr std::string_view kHead = "text:";
  bool inText() const { return std::string_view(head_, headLength_) == kHead; }
  // Keeps the first bytes of the last line the piece begins or continues.
  void follow(const char* bytes, std::size_t n) {
    std::size_t from = 0;
    for (std::size_t i = n; i > 0; --i) {
      if (bytes[i - 1] == '\r' || bytes[i - 1] == '\n') {
        from = i;
        headLength_ = 0;
        break;
      }
    }
    for (std::size_t i = from; i < n && headLength_ < kHead.size(); ++i) {
      head_[headLength_++] = bytes[i];
    }
  }
  char head_[5] = {};
  std::size_t headLength_ = 0;
};

// Counts lines as CommandList::fromText splits them: CR LF, lone CR and lone LF end a line, and
// a line end after the last line makes no extra line.
class LineCounter {
 public:
  void take(const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = bytes[i];
      if (c == '\n') {
        if (!afterCr_) ++ends_;
        afterCr_ = false;
        open_ = false;
      } else if (c == '\r') {
        ++ends_;
        afterCr_ = true;
        open_ = false;
      } else {
        afterCr_ = false;
        open_ = true;
      }
    }
  }
  std::size_t lines() const { return ends_ + (open_ ? 1 : 0); }

 private:
  std::size_t ends_ = 0;
  bool afterCr_ = false;
  bool open_ = false;
};

// How many lines a file holds; nothing when it cannot be read again (a pipe is read once).
std::optional<std::size_t> countLines(const std::filesystem::path& path) {
  InputFile in(path);
  if (!in.ok()) return std::nullopt;
  LineCounter counter;
  std::string piece(std::size_t{1} << 16, '\0');
  for (;;) {
    const std::ptrdiff_t n = in.read(piece.data(), piece.size());
    if (n < 0) return std::nullopt;
    if (n == 0) return counter.lines();
    counter.take(piece.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace

CircuitRead readCircuitFile(const std::filesystem::path& path, Pipes pipes) {
  CircuitRead result;
  InputFile in(path, pipes);
  // The size is told before anything is read, so a huge file gets the same message from every
  // reader whatever it holds.
  if (in.ok() && in.size() && *in.size() > kMaxFileBytes) in.setTooLarge(kMaxFileBytes);
  if (!in.ok()) {
    result.error = in.error();
    return result;
  }
  // One line past what a replay takes is enough to refuse the file; the rest is only counted.
  ControlBytes control;
  bool binary = false;
  const auto end = result.commands.readLines(
      [&in, &binary, &control](char* to, std::size_t room) {
        const std::ptrdiff_t n = in.read(to, room);
        if (n > 0 && !control.take(to, static_cast<std::size_t>(n))) binary = true;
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
  if (result.commands.size() > kMaxReplayLines) {
    // A drawing cut to its first lines would be saved over the whole file, so none is made.
    result.commands.clear();
    const std::optional<std::size_t> lines = in.size() ? countLines(path) : std::nullopt;
    result.error =
        pathText(path) + ": has " +
        (lines ? std::to_string(*lines) : "more than " + std::to_string(kMaxReplayLines)) +
        " lines; a drawing holds at most " + std::to_string(kMaxReplayLines) +
        ", so the file is not read";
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
