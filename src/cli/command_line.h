#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/grid.h"
#include "textio/export_options.h"

namespace ombrex {

// True for the arguments that select headless work (`render`, `--help`, ...), and for a word
// that could be a subcommand but is none and names no file either: runHeadless refuses it with
// the usage. Anything else is for the window: a file to open (existing or not, as long as it
// does not look like a subcommand), or one of the toolkit's options.
bool isHeadlessCommand(std::string_view firstArgument);

// False when the window would find no display to show itself on: neither X11 nor Wayland named
// in the environment, and no platform chosen (QT_QPA_PLATFORM, -platform) or X11 display given
// (-display). Without a display the toolkit aborts the program.
bool windowHasDisplay(int argc, char** argv);

// What the window program says, on one line, before it gives up for want of a display.
inline constexpr std::string_view kNoDisplay =
    "no display: the window needs X11 or Wayland; `ombrex render` works without one";

// The drawing as the bytes of a PNG file, drawn as the editor's surface draws it; empty when it
// cannot be made. Only a build with the editor has one: the text and SVG paths need no toolkit.
// With the Unicode lines character set the cells show as the look says.
using PngRenderer = std::function<std::string(const Grid&, const ExportOptions&, const CellLook&)>;

// True for a headless command that needs Qt to do its work: `render --format png`. The Qt-free
// `ombrex` front hands such a command to the window program, which runs it with its renderer.
bool headlessNeedsQt(int argc, char** argv);

// The window program beside the running executable.
std::filesystem::path windowProgram();

// Runs a headless subcommand; returns the process exit status.
int runHeadless(int argc, char** argv, std::ostream& out, std::ostream& err,
                const PngRenderer& png = {});

}  // namespace ombrex
