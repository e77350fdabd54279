// The standalone program's entry: the command line, the settings key, the toolkit, the start
// dialog, the application and its run.
//
// The file named on the command line is opened at start-up: the words after the program's
// name are joined with single blanks (a path with blanks split by the shell comes back whole),
// and a relative name is taken from the folder the program was started in. Without a display
// the program says how to start it and ends with status 2 before the toolkit starts; a display
// that nobody serves ends the same way. An exception that escapes the run shows its text in a
// box captioned "Exception" and the program ends with -1.
#pragma once

#include "base/str.h"

inline constexpr const char* kNoDisplayMessage =
    "zandori: no X display (DISPLAY is not set). Start it from a desktop session, or under "
    "Xvfb: xvfb-run -a ./run";
inline constexpr int kNoDisplayStatus = 2;

// The start-up file of the command line's words argv[1] .. argv[argc - 1] (empty: none),
// absolute.
TStr StartupFileOf(int argc, char* argv[]);
// Whether the toolkit has a display to start on: QT_QPA_PLATFORM names a platform, or DISPLAY
// or WAYLAND_DISPLAY is set.
bool HasDisplay();

int StandaloneMain(int argc, char* argv[]);
