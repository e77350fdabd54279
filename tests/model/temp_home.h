// TempHome: a private home for tests of files: the settings and data folders in a fresh
// temporary folder, removed again with the fixture.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/str.h"
#include "model/settings.h"

namespace fs = std::filesystem;

// XDG_CONFIG_HOME and XDG_DATA_HOME point at a fresh folder, and the settings key is open, for
// as long as it lives.
class TempHome {
 public:
  TempHome() {
    static int serial = 0;
    root = fs::temp_directory_path() /
           ("zan_files_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::remove_all(root);
    fs::create_directories(root / "config");
    fs::create_directories(root / "data");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    OpenAppRegKey("Software\\Velloran\\Zandorine15");
  }
  ~TempHome() {
    CloseAppRegKey();
    fs::remove_all(root);
  }
  fs::path DataPath() const { return root / "data" / "Zandorine15"; }
  TStr PathOf(const std::string& name) const { return (root / name).c_str(); }

  fs::path root;
};
