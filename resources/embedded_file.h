// Files shipped inside the program: the data files (the new-ensemble template, the help
// pages) that the program copies into its data folder. The build embeds them from resources/
// (cmake/ZanEmbed.cmake); each is named by its path below resources/.
#pragma once

#include <span>

struct TEmbeddedFile {
  const char* name;  // e.g. "new.ens", "help/index.html"
  std::span<const unsigned char> bytes;
};

// The data files: "new.ens" and the pages under "help/".
std::span<const TEmbeddedFile> DataFiles();
