// The plug-in's user-interface thread, its runs and the calls host threads queue for it.
#include "plugin/dll_thread.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "app/ensemble_window.h"
#include "app/zandori_app.h"
#include "base/prompter.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"
#include "platform/ui/prompter_qt.h"
#include "platform/ui/window.h"
#include "plugin/active_movie.h"
#include "resources/app_menus.h"

namespace {

std::atomic<zandoriApp*> runningApp{nullptr};

// The run the user-interface thread is to start next, or the request to end the toolkit.
// Made once and never freed: the parked thread waits on it until the process ends.
struct TUiThread {
  std::mutex mutex;
  std::condition_variable handedOver;
  std::condition_variable toolkitEnded;
  TDllThread* next = nullptr;
  bool started = false;
  std::atomic<pid_t> process{0};  // the process the thread was started in
  bool endRequested = false;
  bool ended = false;
};

TUiThread& UiThread() {
  static auto* ui = new TUiThread;
  return *ui;
}

// ZAN_PROMPTER=stderr: the model's own prompter, which writes each box to stderr and takes its
// default button (hosts without a user and tests); else the toolkit's boxes.
void InstallPrompter() {
  const char* choice = std::getenv("ZAN_PROMPTER");
  if (choice && std::strcmp(choice, "stderr") == 0) {
    SetPrompter(nullptr);
  } else {
    InstallQtPrompter();
  }
}

}  // namespace

void TManualEvent::Set() {
  std::lock_guard lock(mutex);
  set = true;
  changed.notify_all();
}

void TManualEvent::Wait() {
  std::unique_lock lock(mutex);
  changed.wait(lock, [this] { return set; });
}

TDllThread::TDllThread() {
  setup.mode = TAppMode::PlugIn;
  setup.engine = &PlugInEngineFactory();
  setup.isAudioPortSupported = &IsPlugInPortSupported;
  setup.portKinds = {kDriverHost};
  setup.newMidiBackend = &NewMidiBackend;
  setup.mainMenu = PlugInMainMenu();
  setup.started = [this](TEnsembleWindow& w) { Started(w); };
  setup.hostMessage = [this](TEnsembleWindow& w, const TMsg& msg) { HostMessage(w, msg); };
}

zandoriApp* TDllThread::RunningApp() {
  return runningApp.load(std::memory_order_acquire);
}

// The host's signals stay with the host's threads. Once the toolkit has ended the thread
// stays parked: it is never handed a run again.
void TDllThread::UiThreadBody() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  TApplication::InitToolkit();
  InstallPrompter();
  TUiThread& ui = UiThread();
  for (;;) {
    std::unique_lock lock(ui.mutex);
    ui.handedOver.wait(lock, [&] { return ui.next || (ui.endRequested && !ui.ended); });
    if (TDllThread* run = std::exchange(ui.next, nullptr)) {
      lock.unlock();
      run->Run();
      continue;
    }
    TApplication::EndToolkit();
    ui.ended = true;
    ui.toolkitEnded.notify_all();
  }
}

void TDllThread::Start() {
  TUiThread& ui = UiThread();
  std::lock_guard lock(ui.mutex);
  ui.next = this;
  if (!ui.started) {
    std::thread(&TDllThread::UiThreadBody).detach();
    ui.started = true;
    ui.process.store(getpid());
  }
  ui.handedOver.notify_one();
}

bool TDllThread::ToolkitEnding() {
  TUiThread& ui = UiThread();
  std::lock_guard lock(ui.mutex);
  return ui.endRequested;
}

// In a child the host forked, the thread is not there (only the forking thread is copied),
// and the mutex may have been copied held: nothing is touched.
bool TDllThread::UiThreadHere() {
  TUiThread& ui = UiThread();
  return ui.process.load() == getpid() && !TApplication::IsUiThread();
}

void TDllThread::EndToolkit() {
  TUiThread& ui = UiThread();
  std::unique_lock lock(ui.mutex);
  ui.endRequested = true;
  if (!ui.started) return;
  ui.handedOver.notify_one();
  ui.toolkitEnded.wait(lock, [&] { return ui.ended; });
}

// An application that ends before its start-up sets the start-up event too, so that
// CreateZandorineWindow returns (with 0: the application pointer is null again by then).
void TDllThread::Run() {
  {
    zandoriApp app(setup);
    runningApp.store(&app, std::memory_order_release);
    app.Run();
    runningApp.store(nullptr, std::memory_order_release);
    window.store(0);
    FailPendingCalls();
  }
  startup.Set();
  ended.Set();
}

void TDllThread::Started(TEnsembleWindow& mainWindow) {
  window.store(mainWindow.GetHandle());
  startup.Set();
}

void TDllThread::HostMessage(TEnsembleWindow& mainWindow, const TMsg& msg) {
  if (msg.Message == WM_HOST_CALL) Deliver(mainWindow, reinterpret_cast<TCall*>(msg.WParam));
  if (msg.Message == WM_HOST_CLOSE) CloseForHost(mainWindow);
}

int TDllThread::Call(TCallFn fn) {
  TCall call{std::move(fn)};
  std::unique_lock lock(callMutex);
  const THandle target = window.load();
  if (runEnded || !target) return 0;
  pending.insert(&call);
  lock.unlock();
  const bool posted = PostWindowMessage(target, WM_HOST_CALL, reinterpret_cast<uintptr_t>(&call));
  lock.lock();
  if (!posted) {
    pending.erase(&call);
    return 0;
  }
  callDone.wait(lock, [&] { return call.done; });
  return call.result;
}

// Only a call still pending is carried out: the message's pointer is never followed before it
// was found there.
void TDllThread::Deliver(TEnsembleWindow& mainWindow, TCall* call) {
  {
    std::lock_guard lock(callMutex);
    if (pending.erase(call) == 0) return;
  }
  const int result = call->fn(mainWindow);
  std::lock_guard lock(callMutex);
  call->result = result;
  call->done = true;
  callDone.notify_all();
}

void TDllThread::FailPendingCalls() {
  std::lock_guard lock(callMutex);
  for (TCall* call : pending) call->done = true;
  pending.clear();
  runEnded = true;
  callDone.notify_all();
}

void CloseForHost(TEnsembleWindow& window) {
  if (TApplication::InModalLoop()) {
    TApplication::CancelModalWindows();
    window.PostMessage(WM_HOST_CLOSE);
    return;
  }
  window.AllowClose();
  window.CloseWindow();
}
