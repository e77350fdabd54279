// The four functions of platform/host/zanx.h and the library's entry and exit.
//
// CreateZandorineWindow and DestroyZandorineWindow hold one lock for their whole run, so they
// never overlap; SetAudioFormat takes it too, which holds it back while a window is being
// opened. AudioTransform takes no lock of these: it reaches the port through the host-port
// slot (active_movie.h) and waits only for the engine lock.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "app/ensemble_window.h"
#include "model/ensemble.h"
#include "model/settings.h"
#include "panels/ctrl_box.h"
#include "platform/host/zanx.h"
#include "platform/ui/application.h"
#include "plugin/active_movie.h"
#include "plugin/dll_thread.h"

namespace {

constexpr const char* kAppKey = "Software\\Velloran\\Zandorine15";

std::mutex& LifeMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// The window's run while a window is open (Create .. Destroy). A plain pointer: nothing may
// delete it behind Destroy's back at the process's end.
TDllThread* current = nullptr;

bool IsSet(const char* value) {
  return value && value[0];
}

// Whether the X server DISPLAY names answers a connection: the toolkit would abort the host
// when it cannot reach it.
bool XServerAnswers(const char* display) {
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using TConnect = void* (*)(const char*, int*);
  using THasError = int (*)(void*);
  using TDisconnect = void (*)(void*);
  auto connect = reinterpret_cast<TConnect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<THasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<TDisconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = false;
  if (connect && hasError && disconnect) {
    void* connection = connect(display, nullptr);
    answers = connection && hasError(connection) == 0;
    if (connection) disconnect(connection);
  }
  dlclose(xcb);
  return answers;
}

// Null when the window can start here, else why not.
const char* StartFailure() {
  if (TDllThread::ToolkitEnding()) return "the process is exiting: the plug-in's toolkit has ended";
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  if (!IsSet(platform) && !IsSet(display)) {
    return "no display: neither DISPLAY nor QT_QPA_PLATFORM is set";
  }
  if (TApplication::ToolkitRunsElsewhere()) {
    return "the host runs a Qt application of its own; the plug-in needs its own";
  }
  const bool x11 = !IsSet(platform) || std::strncmp(platform, "xcb", 3) == 0;
  if (x11 && (!IsSet(display) || !XServerAnswers(display))) {
    return "the X server that DISPLAY names does not answer";
  }
  return nullptr;
}

// SetAudioFormat's work on the user-interface thread: the port takes the format (1), the rate
// menu and the control box show the new rates; or it refuses it (0).
int ApplyHostFormat(TEnsembleWindow& window, const ZanxFormat& format) {
  auto* port = dynamic_cast<TActiveMovie*>(&window.GetEnsemble().GetAudioInOut());
  if (!port) return 0;
  const bool taken = port->SetFormat(format, [&](std::span<const TStr> texts) {
    window.SetSampleRateNames(texts);
    if (ICtrlBox* box = window.GetCtrlBox()) box->SetRateTexts(texts);
  });
  return taken ? 1 : 0;
}

// The close request: open dialogs and boxes are cancelled first, then the close is posted.
int RequestClose(TEnsembleWindow& window) {
  TApplication::CancelModalWindows();
  window.PostMessage(WM_HOST_CLOSE);
  return 1;
}

// Closes the open window and waits for its run to end; false when none is open. With the
// life lock held.
bool CloseCurrent() {
  if (!current) return false;
  if (TDllThread::RunningApp()) current->Call(&RequestClose);
  current->WaitEnded();
  delete std::exchange(current, nullptr);
  return true;
}

// The library's exit: at the process's end a window still open is closed, as the host would
// have done, and the toolkit ends on its own thread. Under the life lock from the close to the
// end, so that no host thread opens a window in between: a window asked for after this is
// refused. Nothing in a child the host forked, nor on the user-interface thread itself.
void EndAtExit() {
  if (!TDllThread::UiThreadHere()) return;
  std::lock_guard lock(LifeMutex());
  CloseCurrent();
  TDllThread::EndToolkit();
}

// The toolkit makes many of its objects lazily, on the user-interface thread, while the window
// paints (its pixmap cache when the style first draws a drop-down list, the caches of its paint
// engine), and each registers its destructor as an exit handler when it is made. Exit handlers
// run newest first, so every object made after EndAtExit was registered would be torn down by
// the exiting thread while the window still paints with it, before EndAtExit closes the window.
// Two means keep EndAtExit ahead of them:
//
// - Each host thread that loads the library or opens, formats or closes a window holds an exit
//   guard, a thread_local object. The thread that calls exit (or returns from main) destroys its
//   own thread_local objects before any exit handler or static destructor runs; the guard
//   registers EndAtExit then, as the newest handler, which therefore runs first. A guarded
//   thread that merely ends registers it once more, which only moves it later still.
// - For an exit from a thread that never held a guard, each window registers it again once it
//   is up and once it is closed, which puts it after what the toolkit had made by then.
void EndAtProcessEnd() {
  std::atexit(&EndAtExit);
}

struct TExitGuard {
  ~TExitGuard() { EndAtProcessEnd(); }
};

void GuardThisThread() {
  thread_local TExitGuard guard;
  (void)guard;
}

}  // namespace

int CallOpenWindow(TDllThread::TCallFn fn) {
  std::lock_guard lock(LifeMutex());
  if (!current || !TDllThread::RunningApp()) return 0;
  return current->Call(std::move(fn));
}

extern "C" {

int CreateZandorineWindow(intptr_t) {
  GuardThisThread();
  std::lock_guard lock(LifeMutex());
  if (current) return 1;
  if (const char* failure = StartFailure()) {
    std::fprintf(stderr, "zanx: %s\n", failure);
    return 0;
  }
  current = new TDllThread;
  current->Start();
  current->StartupEvent().Wait();
  if (TDllThread::RunningApp()) {
    EndAtProcessEnd();
    return 1;
  }
  std::fprintf(stderr, "zanx: the window ended before its start-up\n");
  current->WaitEnded();
  delete std::exchange(current, nullptr);
  return 0;
}

int DestroyZandorineWindow(intptr_t) {
  GuardThisThread();
  std::lock_guard lock(LifeMutex());
  if (!CloseCurrent()) return 0;
  EndAtProcessEnd();
  return 1;
}

int AudioTransform(const ZanxBlock* block) {
  if (!TDllThread::RunningApp() || !block) return 0;
  if (!block->buffer && block->length > 0) return 0;
  RunCurrentHostPort(block->buffer, block->length);
  return 1;
}

int SetAudioFormat(const ZanxFormat* format) {
  GuardThisThread();
  if (!format) return 0;
  ZanxFormat read{};
  std::memcpy(&read, format, ZANX_FORMAT_READ_BYTES);
  return CallOpenWindow([read](TEnsembleWindow& window) { return ApplyHostFormat(window, read); });
}

}  // extern "C"

// The library's entry: every settings access of the plug-in goes to its key; the loading
// thread, most often the one that exits, holds an exit guard.
__attribute__((constructor)) static void OpenPlugInSettings() {
  OpenAppRegKey(kAppKey);
  GuardThisThread();
}
