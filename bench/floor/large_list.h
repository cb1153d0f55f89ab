// The 65,536-line list the replay benchmarks and the floor's test share, the documents it is
// replayed into, and the floor's tables made from a document's.
#pragma once

#include <filesystem>

#include "document/document.h"
#include "floor/floor.h"

namespace ombrex::bench {

// A mixed list like a large drawing, written once to a temporary file.
const std::filesystem::path& largeListFile();

enum class MagLines {
  Shipped,  // the 20 entries of the shipped autoline.ini
  AnyCell,  // two entries whose cells are all 'x': every MagLine end inside the border matches
};

// 200 x 70, three symbols, the MagLine table chosen.
Document largeListDocument(MagLines magLines);

// The floor's tables from a document's symbols and MagLine table, cell size 7 x 13.
drawfloor::Tables floorTables(const Document& document);

}  // namespace ombrex::bench
