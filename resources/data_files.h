// The data files the program copies into its data folder: the new-ensemble template and the
// help pages, embedded from resources/ (each named by its path below it).
#pragma once

#include <span>

#include "base/embedded_file.h"

// "new.ens" and the pages under "help/".
std::span<const TEmbeddedFile> DataFiles();
