// TControl: the base of controls, small child windows with an id that draw themselves or wrap
// a standard control of the toolkit.
//
// A control is placed by its parent at (x, y) with size (w, h) and carries the id by which
// dialogs find it and by which it reports to its parent. The default style is a visible child
// window; controls that live on their own (tool tips) set other styles before creation.
//
// User-interface thread only.
#pragma once

#include "platform/ui/window.h"

class TControl : public virtual TWindow {
 public:
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h);
  int GetId() const { return Attr.Id; }

 protected:
  TControl() = default;
  void Init(TWindow* parent, int id, const char* title, int x, int y, int w, int h);
};
