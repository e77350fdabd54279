// TFrameWindow: a window with a menu bar, an accelerator table, icons and a client window.
//
// A frame's client area lies below its menu bar and inside its scroll bars. A frame may hold
// one client window, which fills the client area and receives the focus whenever the frame
// gets it; a frame without one is its own client and draws itself. The menu bar shows the
// frame's menu (platform/ui/menu.h): before a pop-up opens, each item asks the command route
// of the frame whether it is available (RouteCommandEnable), and a chosen item is routed as a
// command (RouteCommand). Keys reaching the frame or any window inside it are matched against
// the frame's accelerator table before they are dispatched.
//
// Classes that inherit TFrameWindow virtually call Init from their constructors.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

class TFrameWindow : public virtual TWindow {
 public:
  // A top-level frame (with `parent` as owner) titled `title`, showing `client` (owned by the
  // frame as its child; null: none).
  TFrameWindow(TWindow* parent, const char* title, TWindow* client = nullptr);
  ~TFrameWindow() override;

  // Makes `client` the client window (it becomes a child of the frame) and returns the old
  // one, which the caller then owns; null removes the client.
  TWindow* SetClientWindow(TWindow* client);
  TWindow* GetClientWindow() const { return client; }

  // The menu bar: the registered menu resource, or a menu made in code (null: no bar).
  bool AssignMenu(int resourceId);
  void SetMenu(TMenuPtr menu);
  const TMenuPtr& GetMenu() const { return menu; }
  // Shows edits of the menu's top level (titles added, removed or renamed).
  void DrawMenuBar();

  // The accelerator table of the registered resource; false when there is none.
  bool LoadAccelerators(int resourceId);
  // The window icon from the registered icon resource (large and small are one here).
  bool SetIconResource(int resourceId);

  // Gives the focus to the client window when there is one.
  void EvSetFocus() override;
  // Keeps the client window filling the client area.
  void EvSize(unsigned sizeType, const TSize& size) override;
  void SetupWindow() override;

 protected:
  TFrameWindow();
  // Sets parent, title and client; the client is only taken when given.
  void Init(TWindow* parent, const char* title, TWindow* client);
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;

 private:
  void FitClient();
  void ShowMenu();

  TWindow* client = nullptr;
  TMenuPtr menu;
  std::unique_ptr<TAccelTable> accelerators;
  int iconId = 0;
};
