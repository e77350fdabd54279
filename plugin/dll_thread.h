// TDllThread: one run of the plug-in's user interface, and the thread that runs them.
//
// The plug-in's user interface lives in the host's process on a thread of its own: one
// persistent thread, started by the first window, that starts the toolkit once and then runs
// each window's TDllThread (application object, main window, message loop) and parks after
// each run (a toolkit's user-interface thread must never end while the process lives).
//
// At the process's exit the library ends the toolkit on that thread (EndToolkit), so that
// the exit handlers that follow, on the exiting thread, find none of its objects and timers
// left; the thread then stays parked as before, and no window starts again.
//
// A TDllThread is made by CreateZandorineWindow for one window. Its start-up event
// ("PLUGIN_EVENT", manual reset) is set by the main window's start-up once the start-up
// ensemble is open, or by the run's end when the application ended before; its ended event
// when the run is over. Host threads reach the window through queued calls: a call is posted
// to the main window through the UI mailbox (drained in modal loops too), carried out on the
// user-interface thread, and its caller waits for its result; a call whose window is gone, or
// whose run ends before it is carried out, is answered 0.
//
// Threads: the constructor, Call and the waits on host threads; Run and the window's hooks on
// the user-interface thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

#include "app/app_setup.h"
#include "platform/ui/handles.h"

class TEnsembleWindow;
class zandoriApp;

// A manual-reset event of this process: once set, every wait returns until the event goes.
class TManualEvent {
 public:
  void Set();
  void Wait();

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool set = false;
};

class TDllThread {
 public:
  using TCallFn = std::function<int(TEnsembleWindow& window)>;

  TDllThread();
  TDllThread(const TDllThread&) = delete;
  TDllThread& operator=(const TDllThread&) = delete;

  // Hands the run to the user-interface thread (started on first use). Host thread.
  void Start();
  // "PLUGIN_EVENT": the window is up, or the run ended before it was.
  TManualEvent& StartupEvent() { return startup; }
  // Waits for the run's end (the window closed and the application gone).
  void WaitEnded() { ended.Wait(); }
  // Carries out `fn` on the user-interface thread with the main window and returns its
  // result; 0 when the window is gone or the run ends first. Host thread, never the
  // user-interface thread.
  int Call(TCallFn fn);

  // The application object while its run goes on, else null. Any thread.
  static zandoriApp* RunningApp();
  // Whether the user-interface thread runs in this process and the caller is another thread:
  // false before the first Start, in a child the host forked (which has no such thread) and
  // on the user-interface thread itself. Any thread.
  static bool UiThreadHere();
  // Ends the toolkit on the user-interface thread, which must run no window, and waits until
  // it has; from then on ToolkitEnding is true and no run may start. At once when the thread
  // never started. A host thread for which UiThreadHere is true.
  static void EndToolkit();
  static bool ToolkitEnding();
  // The setup the application runs with (the plug-in's).
  const TAppSetup& GetSetup() const { return setup; }

 private:
  struct TCall {
    TCallFn fn;
    int result = 0;
    bool done = false;
  };

  void Run();
  void Started(TEnsembleWindow& window);
  void HostMessage(TEnsembleWindow& window, const TMsg& msg);
  void Deliver(TEnsembleWindow& window, TCall* call);
  void FailPendingCalls();
  static void UiThreadBody();

  TAppSetup setup;
  TManualEvent startup;
  TManualEvent ended;
  std::atomic<THandle> window{0};
  std::mutex callMutex;
  std::condition_variable callDone;
  std::set<TCall*> pending;  // posted, not yet taken by the user-interface thread
  bool runEnded = false;
};

// Carries out `fn` on the user-interface thread with the open window's main window (as
// SetAudioFormat does its work); 0 when no window is open. Host thread.
int CallOpenWindow(TDllThread::TCallFn fn);

// The plug-in's close, posted by the close request: once no modal loop runs any more (each
// pass cancels what is open and comes again), the main window closes; the host allowed it.
void CloseForHost(TEnsembleWindow& window);
