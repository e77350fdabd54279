// What the programs run under Xvfb share: a private home for the settings and data folders,
// the check that a top-level window is on screen, the picture of the whole screen, and the
// calls through which a second thread (the user's) reads the program on its own thread.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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

// Whether a check of the run failed.
inline bool& Failed() {
  static bool failed = false;
  return failed;
}

// A check of the run: when not `ok`, says on stderr that `what` failed and marks the run.
inline bool Check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    Failed() = true;
  }
  return ok;
}

// Runs `read` on the user-interface thread and waits for it (from another thread).
inline void OnUi(const std::function<void()>& read) {
  QMetaObject::invokeMethod(qApp, read, Qt::BlockingQueuedConnection);
}

// Asks `read` on the user-interface thread until it is true, for at most `seconds`.
inline bool WaitFor(const std::function<bool()>& read, double seconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    bool done = false;
    OnUi([&] { done = read(); });
    if (done) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace xvfb
