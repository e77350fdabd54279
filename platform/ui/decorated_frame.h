// TDecoratedFrame: a frame with control bars of gadgets around its client window.
//
// The ensemble window, the panel frames and the control box are decorated frames: above (or
// below) the client area they carry control bars, each a row of gadgets: command buttons and
// toggle buttons showing a bitmap, separators, lamps showing one of several states of a
// bitmap strip, and controls placed as gadgets (the snapshot, sample-rate and voices combo
// boxes, the usage text). A button's command is routed from the frame like a menu command; a
// gadget's tool tip is the text after "\n" of its hint (by default the string resource with
// its id, platform/ui/string_table.h). EnableGadgets asks the frame's command route about each
// button, as a menu asks before it opens.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "base/str.h"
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
  TStr GetToolTip() const;
  // The bar that holds the gadget, or null.
  TControlBar* GetBar() const { return bar; }
  // The gadget's widget in its bar (null before the bar has a window); for platform/ui.
  QWidget* Widget() const;

 protected:
  // Makes the gadget's widget as a child of the bar's widget.
  virtual QWidget* MakeWidget(QWidget* barWidget) = 0;
  // The widget shows the gadget's state.
  virtual void Refresh() {}

 private:
  friend class TControlBar;
  void Realize(QWidget* barWidget);

  int id;
  TControlBar* bar = nullptr;
  struct TImpl;
  std::unique_ptr<TImpl> impl;
};

// Empty room between gadgets, `width` pixels wide.
class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int width = 6);

 protected:
  QWidget* MakeWidget(QWidget* barWidget) override;

 private:
  int width;
};

// A button showing a bitmap resource; a click routes its command from the frame. A toggle
// button stays pressed until clicked again (or set by the program).
class TButtonGadget : public TGadget {
 public:
  enum class TType { Command, Toggle };
  TButtonGadget(int bitmapId, int commandId, TType type = TType::Command, bool pressed = false);
  void SetPressed(bool pressed);
  bool IsPressed() const;
  TType GetType() const { return type; }

 protected:
  QWidget* MakeWidget(QWidget* barWidget) override;
  void Refresh() override;

 private:
  int bitmapId;
  TType type;
  bool pressed;
};

// A lamp: the bitmap holds `states` pictures side by side; SetState shows one of them.
class TLampGadget : public TGadget {
 public:
  TLampGadget(int id, int bitmapId, int states);
  // Changes the picture only when the state differs; states outside 0 .. states - 1 are
  // ignored.
  void SetState(int state);
  int GetState() const { return state; }

 protected:
  QWidget* MakeWidget(QWidget* barWidget) override;
  void Refresh() override;

 private:
  int bitmapId;
  int states;
  int state = 0;
};

// A control window placed in a bar (combo boxes, static texts). The gadget does not own it;
// the bar's window is its parent.
class TControlGadget : public TGadget {
 public:
  // `control` is a child window of the bar (made with the bar as parent).
  explicit TControlGadget(TWindow& control);
  TWindow& GetControl() const { return control; }

 protected:
  QWidget* MakeWidget(QWidget* barWidget) override;

 private:
  TWindow& control;
};

// A row of gadgets. The bar owns the gadgets inserted into it.
class TControlBar : public virtual TWindow {
 public:
  explicit TControlBar(TWindow* parent);
  ~TControlBar() override;

  // Appends the gadget and returns it.
  TGadget& Insert(std::unique_ptr<TGadget> gadget);
  TGadget* GadgetWithId(int id) const;
  const std::vector<std::unique_ptr<TGadget>>& GetGadgets() const { return gadgets; }
  // The font of the bar's texts and controls.
  void SetGadgetFont(const TFontSpec& font);
  // Makes the widgets of the gadgets and control windows.
  void SetupWindow() override;

 protected:
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;

 private:
  // The frame lays its bars out again after one changed size.
  void Relayout();

  std::vector<std::unique_ptr<TGadget>> gadgets;
  TFontSpec font;
  bool hasFont = false;
};

enum class TBarLocation { Top, Bottom };

class TDecoratedFrame : public virtual TFrameWindow {
 public:
  TDecoratedFrame(TWindow* parent, const char* title, TWindow* client = nullptr);
  // Places the bar (made with this frame as parent) on the given side, outside the client
  // area, after the bars already there.
  void Insert(TControlBar& bar, TBarLocation location);
  // Enables each button gadget as the frame's command route says (its enablers).
  void EnableGadgets();
  void SetupWindow() override;

 protected:
  TDecoratedFrame();

 private:
  void PlaceBar(TControlBar& bar, TBarLocation location);

  std::vector<std::pair<TControlBar*, TBarLocation>> bars;
};
