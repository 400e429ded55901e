#pragma once

/// \file
/// The configuration tool. It has no executable of its own: a launcher loads the library and
/// calls `xmain` with "-auxtool" and the tool's switch.

#include <crux/export.h>

/// Runs the tool and returns the process's exit code.
///
/// `launcher -auxtool -version` prints the suite's version and needs no display.
///
/// Call it once, on the main thread of a process that has no application object.
extern "C" CRUX_EXPORT int xmain(int argc, char** argv);
