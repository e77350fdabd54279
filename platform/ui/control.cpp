// The control base.
#include "platform/ui/control.h"

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h) {
  Init(parent, id, title, x, y, w, h);
}

void TControl::Init(TWindow* parent, int id, const char* title, int x, int y, int w, int h) {
  TWindow::Init(parent, title);
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}
