#pragma once

/// \file
/// The configuration tool. It has no executable of its own: a launcher loads the library and
/// calls `xmain` with "-auxtool" and the tool's switch.
///
///     launcher -auxtool -showallinone
///
/// The dialogs need a display and Qt's SVG image plug-in. They take their translations from
/// "auxtool.qm" in the language packs.

#include <crux/export.h>

/// Runs the tool and returns the process's exit code: -1 when there is no known switch.
///
/// - "-version", as the last of exactly three arguments, prints the suite's version and returns 0.
///   It needs no display.
/// - "-showallinone" offers the all-in-one window or one window per component.
/// - "-showswitchtoclassicinterface" offers the classic interface.
/// - "-zilprint_warning" shows the print-limit warning, and returns 1 for OK and otherwise 0.
///
/// The last three may stand anywhere, and the first in this list wins. The two offers return 0
/// whether the user takes them or not. They return -1 when the same offer is open in another
/// process, and, with a warning in Qt's log, when the new mode cannot be stored.
///
/// Call it once, on the main thread of a process that has no application object. It makes one that
/// is never destroyed, so `argv` must last as long as the process. `argv[0]` is replaced, and Qt
/// removes its own options.
extern "C" CRUX_EXPORT int xmain(int argc, char** argv);
