#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/asc_fit.h"
#include "import/asc_layout.h"

namespace ombrex::ascfit {

// Writes the layout, moved by `shift`, into the drawing of the size `out` holds and says what
// does not fit: `unknown` parts the library lacks, named by `unknownNames`.
void emitLayout(AscFitted& out, const Layout& layout, Point shift, std::size_t unknown,
                const std::vector<std::string>& unknownNames);

}  // namespace ombrex::ascfit
