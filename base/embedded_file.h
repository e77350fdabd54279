// A file shipped inside the program, as the build embeds it (cmake/ZanEmbed.cmake): its name,
// the path below the folder it was embedded from, and its bytes. The data files of resources/
// (resources/data_files.h) and the starter library (starter/files/starter_files.h) are lists
// of them.
#pragma once

#include <span>

struct TEmbeddedFile {
  const char* name;  // e.g. "new.ens", "help/index.html"
  std::span<const unsigned char> bytes;
};
