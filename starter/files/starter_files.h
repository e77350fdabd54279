// The starter library as the program ships it: the instrument and macro files the generator
// wrote at build time (starter/generator/), embedded in the program, and their installation
// into the user's library folders.
#pragma once

#include <span>

#include "base/embedded_file.h"
#include "base/str.h"

// The files, named "instruments/<name>.ism" and "macros/<name>.mdl".
std::span<const TEmbeddedFile> StarterFiles();

// Writes each starter instrument into `instrumentFolder` and each macro into `macroFolder`
// (folders made when missing), but only where no entry of its name exists: a starter the user
// edited, saved over or replaced by a link stays as it is. A new file is written beside the
// name and renamed onto it. A folder that is not an absolute path gets no files. False when a
// file could not be written; the others are still tried. User-interface thread.
bool InstallStarterLibrary(const TStr& instrumentFolder, const TStr& macroFolder);
