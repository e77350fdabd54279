// The application object and the process's one toolkit application.
//
// InitToolkit creates the toolkit application (QApplication) on the calling thread, which
// from then on is the user-interface thread of the process; it is never destroyed while the
// process goes on, because the toolkit does not survive being torn down and set up again in
// one process (the plug-in ends it at the process's exit: EndToolkit). A TApplication
// is the program's own application object: Run makes its main window (InitMainWindow), shows
// it and runs the message loop until the main window's handle is destroyed. Another
// TApplication may Run again later on the same thread: the plug-in keeps one persistent
// thread for its user interface and builds a new application object each time the host opens
// its window.
//
// The application is the last stop of command routing: commands and enablers that no window
// handles reach its response table (the standard Exit command closes the main window).
#pragma once

#include "base/str.h"
#include "platform/ui/response.h"

class TWindow;

// The standard Exit command.
inline constexpr int CM_EXIT = 24310;

class TApplication : public TEventHandler {
 public:
  explicit TApplication(const TStr& name);
  // Deletes the main window object (its handle is gone once Run has returned).
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates the toolkit application on the calling thread when there is none yet. Every call
  // after the first, on any thread, changes nothing; the toolkit must then only be used from
  // the thread of the first call. Standalone runs use the X11 platform unless
  // QT_QPA_PLATFORM names another.
  static void InitToolkit();
  // Ends the toolkit application InitToolkit made, on its own thread: its timers stop and its
  // objects go (the pixmap cache, the fonts, the platform's connection), so that the process's
  // exit handlers find nothing of it to tear down from another thread. The plug-in's last step
  // at the process's exit; the toolkit is not started again. User-interface thread, with no
  // application running.
  static void EndToolkit();
  // For the next InitToolkit: when the toolkit cannot start (no display it can reach), print
  // `message` and a newline on stderr and end the process with `status`, instead of aborting.
  static void SetStartFailure(const char* message, int status);
  // Whether the calling thread is the user-interface thread.
  static bool IsUiThread();
  // Whether the process runs a toolkit application that InitToolkit did not make (a host
  // program with a user interface of its own on the same toolkit). Any thread.
  static bool ToolkitRunsElsewhere();
  // Whether a modal loop (a dialog, a message box) runs above the application's message loop
  // on the user-interface thread.
  static bool InModalLoop();
  // Asks every open modal dialog and box to close as its close box would (Cancel where it has
  // one); their loops end once control returns to them. User-interface thread.
  static void CancelModalWindows();

  // Runs the application on the user-interface thread: InitMainWindow, creation and showing
  // of the main window, then the message loop until the main window's handle is destroyed or
  // Quit is called. Returns the status given to Quit (0 when the main window closed). Only one
  // application runs at a time.
  int Run();
  // Ends the message loop of Run with `status`.
  void Quit(int status);

  // Makes the main window; the default makes none, and Run then returns -1 at once.
  virtual void InitMainWindow() {}
  // The application takes ownership of `window`, replacing (and deleting) any earlier one.
  void SetMainWindow(TWindow* window);
  TWindow* GetMainWindow() const { return mainWindow; }
  const TStr& GetName() const { return name; }

  // The show command for the main window: 1 normal, 0 hidden.
  int nCmdShow = 1;

  // The application whose Run is active; null between runs.
  static TApplication* Current();

  bool Find(TEventInfo& info) override;

 protected:
  void CmExit();

 private:
  friend class TWindow;
  // Called by the window framework when the main window's handle is destroyed.
  void MainWindowDestroyed();

  TStr name;
  TWindow* mainWindow = nullptr;
  struct TLoop;
  TLoop* loop = nullptr;  // the running message loop; null outside Run
  int status = 0;

  static const TResponseTable<TApplication>::TEntry Table[];
};
