// TDecoratedFrame: a frame with control bars of gadgets around its client window.
//
// The ensemble window, the panel frames and the control box are decorated frames: above (or
// below) the client area they carry control bars, each a row of gadgets: command buttons and
// toggle buttons showing a bitmap, separators, lamps showing one of several states of a
// bitmap strip, and controls placed as gadgets (the snapshot, sample-rate and voices combo
// boxes, the usage text). A button's command is routed from the frame like a menu command; a
// gadget's hint text shows as its tool tip.
//
// This header gives the shapes those windows are written against; their implementation comes
// with the first of them.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "model/str.h"
#include "platform/ui/frame.h"
#include "platform/ui/gdi.h"

class TControlBar;

// One element of a control bar.
class TGadget {
 public:
  explicit TGadget(int id);
  virtual ~TGadget();
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return id; }
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  // The tool tip; the part after a newline of a resource string ("\nShow Hints (Ctrl+H)").
  void SetHintText(const TStr& text);
  // The bar that holds the gadget, or null.
  TControlBar* GetBar() const { return bar; }

 private:
  friend class TControlBar;
  int id;
  TControlBar* bar = nullptr;
  struct TImpl;
  std::unique_ptr<TImpl> impl;
};

// Empty room between gadgets, `width` pixels wide.
class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int width = 6);
};

// A button showing a bitmap resource; a click routes its command from the frame. A toggle
// button stays pressed until clicked again (or set by the program).
class TButtonGadget : public TGadget {
 public:
  enum class TType { Command, Toggle };
  TButtonGadget(int bitmapId, int commandId, TType type = TType::Command, bool pressed = false);
  void SetPressed(bool pressed);
  bool IsPressed() const;
};

// A lamp: the bitmap holds `states` pictures side by side; SetState shows one of them.
class TLampGadget : public TGadget {
 public:
  TLampGadget(int id, int bitmapId, int states);
  // Changes the picture only when the state differs; states outside 0 .. states - 1 are
  // ignored.
  void SetState(int state);
  int GetState() const;
};

// A control window placed in a bar (combo boxes, static texts). The gadget does not own it;
// the bar's window is its parent.
class TControlGadget : public TGadget {
 public:
  explicit TControlGadget(TWindow& control);
  TWindow& GetControl() const;
};

// A row of gadgets. The bar owns the gadgets inserted into it.
class TControlBar : public virtual TWindow {
 public:
  explicit TControlBar(TWindow* parent);
  ~TControlBar() override;

  void Insert(std::unique_ptr<TGadget> gadget);
  TGadget* GadgetWithId(int id) const;
  // The font of the bar's texts and controls.
  void SetGadgetFont(const TFontSpec& font);
};

enum class TBarLocation { Top, Bottom };

class TDecoratedFrame : public virtual TFrameWindow {
 public:
  TDecoratedFrame(TWindow* parent, const char* title, TWindow* client = nullptr);
  // Places the bar (a child of this frame) on the given side, outside the client area.
  void Insert(TControlBar& bar, TBarLocation location);

 protected:
  TDecoratedFrame();
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;
};
