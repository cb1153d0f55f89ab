#pragma once

#include "base/keys.h"

namespace ombrex {

// The editor key of a Qt key code (`Qt::Key`); both Return keys are Return.
Key keyOf(int qtKey);

}  // namespace ombrex
