#pragma once

namespace ombrex {

// Starts the editor window; returns the process exit status.
int runEditor(int argc, char** argv);

}  // namespace ombrex
