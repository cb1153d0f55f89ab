// Arbitrary bytes read as a circuit file is read, in pieces whose sizes come from the first
// byte: the lines must be those of the whole text split at once, whichever way the pieces cut
// a line or a CR LF.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "document/command_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t at = 0;
  ombrex::CommandList read;
  const auto end = read.readLines(
      [&](char* to, std::size_t room) {
        const std::size_t n = std::min({piece, room, text.size() - at});
        std::memcpy(to, text.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      1000, 1 << 20, 0);
  ombrex::CommandList whole = ombrex::CommandList::fromText(text);
  if (end == ombrex::CommandList::ReadEnd::End && !(read == whole)) std::abort();
  if (end == ombrex::CommandList::ReadEnd::LineLimit) {
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (read[i] != whole[i]) std::abort();
    }
  }
  return 0;
}
