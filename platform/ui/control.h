// TControl: the base of controls, small child windows with an id that draw themselves or wrap
// a standard control of the toolkit.
//
// A control is placed by its parent at (x, y) with size (w, h) and carries the id by which
// dialogs find it and by which it reports to its parent. The default style is a visible child
// window; controls that live on their own (tool tips) set other styles before creation.
//
// A control of a dialog template has no window of its own: made with (dialog, id), it attaches
// to the template's control when the dialog is set up (TDialog::SetupWindow) and forgets it
// when the dialog's window goes. A standard control made in code (a combo box placed as a
// gadget) makes its toolkit control inside its own window. Either way Target is the toolkit
// control the object stands for, and focus and enabling act on it.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "platform/ui/window.h"

struct TControlLink;

class TControl : public virtual TWindow {
 public:
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h);
  ~TControl() override;
  int GetId() const { return Attr.Id; }

  // Whether this object stands for a control of its dialog's template.
  bool IsTemplateControl() const { return fromTemplate; }
  // The toolkit control (null before set-up, after the window went, or for self-drawn
  // controls); for the toolkit side of platform/ui only.
  QWidget* Target() const;
  // Attaches a template control to the toolkit control of its id; TDialog calls it and
  // asserts that the control exists and is of this object's kind (Accepts).
  void Attach(QWidget* control);
  virtual bool Accepts(const QWidget& control) const {
    (void)control;
    return true;
  }

  // Focus and enabling of the toolkit control (of the window for self-drawn controls).
  void SetFocus();
  bool HasFocus() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

 protected:
  TControl();
  void Init(TWindow* parent, int id, const char* title, int x, int y, int w, int h);
  // For a control of the parent dialog's template.
  void InitTemplate(TWindow* parent, int id);
  // Template controls make no window; standard controls made in code make their toolkit
  // control with MakeControl inside their window.
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;
  // The toolkit control of a standard control made in code; null for self-drawn controls.
  virtual QWidget* MakeControl() { return nullptr; }

 private:
  void AttachLink(QWidget* control);

  bool fromTemplate = false;
  std::unique_ptr<TControlLink> link;
};
