// The toolkit application and the program's application object.
#include "platform/ui/application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/ui/toolkit_qt.h"
#include "platform/ui/window.h"

namespace {

// Holds the default id until InitToolkit stores its thread's id, so ToolkitRunsElsewhere can tell
// a toolkit application this code made from one a host made.
std::atomic<std::thread::id> uiThread;
TApplication* current = nullptr;

// The start failure of the next InitToolkit (SetStartFailure).
const char* startFailureText = nullptr;
int startFailureStatus = 0;
// True only while the toolkit application is being constructed, so a fatal message later still
// aborts as usual.
bool starting = false;
QtMessageHandler earlierHandler = nullptr;

// A fatal message during start-up, with a failure text set, prints that text and ends through
// _Exit with the given status, skipping exit handlers; any other message goes to the handler it
// replaced, or is printed in the standard format, aborting on fatal ones.
void StartMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && starting && startFailureText) {
    std::fprintf(stderr, "%s\n", startFailureText);
    std::_Exit(startFailureStatus);
  }
  if (earlierHandler) {
    earlierHandler(type, context, text);
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

struct TApplication::TLoop {
  QEventLoop loop;
};

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
  if (PreProcessToolkitEvent(receiver, event)) return true;
  return QApplication::notify(receiver, event);
}

void TApplication::InitToolkit() {
  // Also returns when a host made the application, leaving uiThread unset.
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The toolkit keeps references to these for its whole life.
  static int argc = 1;
  static char name[] = "zandorine";
  static char* argv[] = {name, nullptr};
  starting = true;
  if (startFailureText) earlierHandler = qInstallMessageHandler(&StartMessageHandler);
  new TQtApplication(argc, argv);  // deleted only by EndToolkit
  starting = false;
  QApplication::setQuitOnLastWindowClosed(false);
  // The toolkit sets the process locale from the environment; numbers stay in the C form.
  std::setlocale(LC_NUMERIC, "C");
  // The release store pairs with the acquire loads in IsUiThread and ToolkitRunsElsewhere.
  uiThread.store(std::this_thread::get_id(), std::memory_order_release);
  StartMessageServices();
}

void TApplication::EndToolkit() {
  FlushDeferredDeletes();
  delete QCoreApplication::instance();
}

void TApplication::SetStartFailure(const char* message, int status) {
  startFailureText = message;
  startFailureStatus = status;
}

bool TApplication::IsUiThread() {
  return std::this_thread::get_id() == uiThread.load(std::memory_order_acquire);
}

bool TApplication::ToolkitRunsElsewhere() {
  return QCoreApplication::instance() &&
         uiThread.load(std::memory_order_acquire) == std::thread::id();
}

bool TApplication::InModalLoop() {
  // Run's own loop is level 1; each modal exec above it adds one.
  return QThread::currentThread()->loopLevel() > 1;
}

// A box without a Cancel button ignores its close box: it is rejected instead.
void TApplication::CancelModalWindows() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible() || !widget->isModal()) continue;
    // close() returns false when the widget refuses to close; a dialog is then rejected instead.
    if (!widget->close()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
    }
  }
}

TApplication::TApplication(const TStr& name) : name(name) {}

TApplication::~TApplication() {
  if (current == this) current = nullptr;
  delete mainWindow;
}

void TApplication::SetMainWindow(TWindow* window) {
  if (window == mainWindow) return;
  delete mainWindow;
  mainWindow = window;
}

TApplication* TApplication::Current() {
  return current;
}

int TApplication::Run() {
  InitToolkit();
  // The toolkit is started before this check, so a refused second run still leaves it running.
  if (current) return -1;  // another application is running
  current = this;
  status = 0;
  InitMainWindow();
  // Clearing current lets a later application Run after this failure.
  if (!mainWindow || !mainWindow->Create()) {
    current = nullptr;
    return -1;
  }
  mainWindow->Show(nCmdShow);
  TLoop running;
  loop = &running;
  // A main window whose handle is already gone skips the loop, and Run returns 0 at once.
  if (mainWindow->GetHandle()) running.loop.exec();
  loop = nullptr;
  FlushDeferredDeletes();
  current = nullptr;
  return status;
}

void TApplication::Quit(int exitStatus) {
  // Called before the loop starts, only the status is stored, and Run's reset to 0 then discards
  // it.
  status = exitStatus;
  if (loop) loop->loop.exit(exitStatus);
}

void TApplication::MainWindowDestroyed() {
  // Passes the stored status, so an earlier Quit's status survives and a plain close returns 0.
  Quit(status);
}

void TApplication::CmExit() {
  if (mainWindow) mainWindow->CloseWindow();
}

const TResponseTable<TApplication>::TEntry TApplication::Table[] = {
    TResponseTable<TApplication>::Command<&TApplication::CmExit>(CM_EXIT),
};

bool TApplication::Find(TEventInfo& info) {
  return FindInTables<TEventHandler>(this, Table, info);
}
