// The toolkit application and the message services it carries, private to platform/ui.
//
// TQtApplication is the process's one QApplication. Its notify() is the one application-wide
// filter of the program: every mouse and key event is turned into a window message there and
// offered to the PreProcessMsg chain of the window it is meant for before the toolkit delivers
// it (the toolkit hands an unaccepted event on to parent widgets within one notify call, so
// the filter sees each event exactly once). StartMessageServices sets up the queue of posted
// window messages and the reader of the cross-thread mailbox.
#pragma once

#include <QApplication>

class TQtApplication : public QApplication {
 public:
  TQtApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Offers a mouse or key event to the PreProcessMsg chain of its window; true when a window
// took it (the event is then not delivered).
bool PreProcessToolkitEvent(QObject* receiver, QEvent* event);

// Sets up posted messages, the mailbox reader and the timer clock (once, on the UI thread).
void StartMessageServices();
// Deletes the widgets whose deletion was deferred (after a message loop ended).
void FlushDeferredDeletes();
