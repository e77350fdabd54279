// What the programs run under Xvfb share: a private home for the settings and data folders,
// the check that a top-level window is on screen, and the picture of the whole screen.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace xvfb {

// A fresh folder named after `prefix` and this process, holding the settings and data folders
// (XDG_CONFIG_HOME and XDG_DATA_HOME point into it); the caller removes it.
inline std::filesystem::path PrivateHome(const std::string& prefix) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::create_directories(home);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  return home;
}

// Whether a visible, exposed top-level window has the caption `title`; says which is missing.
inline bool Shown(const QString& title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == title && widget->isVisible() && widget->windowHandle() &&
        widget->windowHandle()->isExposed()) {
      return true;
    }
  }
  std::fprintf(stderr, "not shown: %s\n", qPrintable(title));
  return false;
}

// Saves the whole screen as <folder>/<name>.
inline void SaveScreen(const std::string& folder, const std::string& name) {
  QDir().mkpath(QString::fromStdString(folder));
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(folder + "/" + name));
}

}  // namespace xvfb
