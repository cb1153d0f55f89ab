// The floor of `ombrex render --size 4 FILE`: read the MagLine table, the symbol library and the
// circuit, parse, draw at 200 x 70 and print the rows as the text export does, in one write.
// Linked statically, so it also pays no dynamic linking: what is left of a render's time beyond
// this one is the program's own.
//
//   ombrex_floor_render FILE [AUTOLINE LIBRARY]   (the data files default to those beside it)
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/version.h"
#include "floor/floor.h"

namespace {

// Calls take(line) for each line, split at LF with a CR before it dropped.
template <class Take>
void eachLine(std::string_view bytes, Take take) {
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    take(line);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
}

void readMagLines(const std::string& path, drawfloor::Tables& tables) {
  eachLine(drawfloor::readWhole(path.c_str()), [&](std::string_view line) {
    if (line.size() != 11 || line[9] < '0' || line[9] > '9') return;
    tables.addMagLineEntry(reinterpret_cast<const std::uint8_t*>(line.data()), line[9] - '0',
                           static_cast<std::uint8_t>(line[10]));
  });
}

void readLibrary(const std::string& path, drawfloor::Tables& tables) {
  int symbol = 0, orientation = 0, row = 0;
  std::uint8_t block[drawfloor::kBlockColumns * drawfloor::kBlockRows] = {};
  const auto keep = [&] {
    if (symbol >= 1 && symbol <= drawfloor::kSymbols && orientation >= 1 && orientation <= 4) {
      tables.setSymbolBlock(symbol, orientation, block);
    }
    std::memset(block, 0, sizeof block);
    row = 0;
  };
  eachLine(drawfloor::readWhole(path.c_str()), [&](std::string_view line) {
    if (orientation == 0) {
      // Between entries only a header counts; inside one a "<" may be a cell.
      if (line.starts_with("<")) {
        ++symbol;
        orientation = 1;
      }
    } else if (line.starts_with("</>")) {
      keep();
      orientation = 0;
    } else if (line.starts_with("<R>")) {
      keep();
      ++orientation;
    } else if (row < drawfloor::kBlockRows) {
      std::memcpy(block + row * drawfloor::kBlockColumns, line.data(),
                  std::min<std::size_t>(line.size(), drawfloor::kBlockColumns));
      ++row;
    }
  });
  keep();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) return 2;
  std::string folder = argv[0];
  folder.erase(folder.find_last_of('/') + 1);
  drawfloor::Tables tables;
  readMagLines(argc == 4 ? argv[2] : folder + "autoline.ini", tables);
  readLibrary(argc == 4 ? argv[3] : folder + "component1.ini", tables);
  const std::string file = drawfloor::readWhole(argv[1]);
  drawfloor::Drawing drawing;
  drawfloor::draw(drawfloor::parse(file), file, tables, drawing);

  std::string out;
  out.reserve(drawfloor::kRows * (drawfloor::kColumns + 2) + 80);
  for (int r = 0; r < drawing.rows; ++r) {
    const std::size_t start = out.size();
    std::size_t length = 0;
    for (int c = 0; c < drawing.columns; ++c) {
      const std::uint8_t ch = drawing.cells[static_cast<std::size_t>(c * drawfloor::kRows + r)];
      const bool blank = ch == 0 || ch == ' ';
      out += blank ? ' ' : static_cast<char>(ch);
      if (!blank) length = out.size() - start;
    }
    out.resize(start + length);
    out += "\r\n";
  }
  out += "(created by ";
  out += ombrex::kDatedName;
  out += " https://ombrex.org)\r\n";
  return ::write(1, out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 1;
}
