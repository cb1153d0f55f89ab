#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/grid.h"
#include "textio/export_options.h"

namespace ombrex {

// True for the arguments that select headless work (`render`, `--help`, ...).
bool isHeadlessCommand(std::string_view firstArgument);

// The drawing as the bytes of a PNG file, drawn as the editor's surface draws it; empty when it
// cannot be made. Only a build with the editor has one: the text and SVG paths need no toolkit.
using PngRenderer = std::function<std::string(const Grid&, const ExportOptions&)>;

// True for a headless command that needs Qt to do its work: `render --format png`. The Qt-free
// `ombrex` front hands such a command to the window program, which runs it with its renderer.
bool headlessNeedsQt(int argc, char** argv);

// The window program beside the running executable.
std::filesystem::path windowProgram();

// Runs a headless subcommand; returns the process exit status.
int runHeadless(int argc, char** argv, std::ostream& out, std::ostream& err,
                const PngRenderer& png = {});

}  // namespace ombrex
