// The control base: placement, id, and the link to the toolkit control it stands for.
#include "platform/ui/control.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <cassert>

#include "platform/ui/window_qt.h"

// Links a control object to the toolkit widget it stands for, and sends focus and enabling to that
// widget when one is linked, or to the window otherwise. The link is a QPointer, so Target reads
// null once the widget is destroyed. Template controls make no window and get their widget through
// Attach; controls made in code get theirs in CreateWidget from MakeControl.
struct TControlLink {
  QPointer<QWidget> target;
};

TControl::TControl() : link(std::make_unique<TControlLink>()) {}

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h)
    : TControl() {
  Init(parent, id, title, x, y, w, h);
}

TControl::~TControl() = default;

void TControl::Init(TWindow* parent, int id, const char* title, int x, int y, int w, int h) {
  TWindow::Init(parent, title);
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

void TControl::InitTemplate(TWindow* parent, int id) {
  TWindow::Init(parent, nullptr);
  Attr.Id = id;
  fromTemplate = true;
}

QWidget* TControl::Target() const {
  return link->target;
}

void TControl::Attach(QWidget* control) {
  assert(control && Accepts(*control) && "no template control of this id and kind");
  AttachLink(control);
}

void TControl::AttachLink(QWidget* control) {
  link->target = control;
}

TWindowWidget* TControl::CreateWidget(QWidget* parentWidget) {
  if (fromTemplate) return nullptr;
  TWindowWidget* made = TWindow::CreateWidget(parentWidget);
  if (QWidget* control = MakeControl()) {
    // A zero-margin layout makes the toolkit control fill the window at the size and place the
    // parent gave it.
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(made);
    layout->addWidget(control);
    AttachLink(control);
  }
  return made;
}

void TControl::SetFocus() {
  if (QWidget* target = Target()) {
    target->setFocus(Qt::OtherFocusReason);
  } else {
    TWindow::SetFocus();
  }
}

bool TControl::HasFocus() const {
  QWidget* target = Target();
  return target ? target->hasFocus() : TWindow::HasFocus();
}

void TControl::EnableWindow(bool enable) {
  // Unlike focus, enabling switches both the window and the linked widget, so the two stay in
  // step.
  TWindow::EnableWindow(enable);
  if (QWidget* target = Target()) target->setEnabled(enable);
}

bool TControl::IsWindowEnabled() const {
  QWidget* target = Target();
  return target ? target->isEnabled() : TWindow::IsWindowEnabled();
}
