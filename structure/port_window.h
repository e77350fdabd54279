// PortWindow: one port of a module, a small child window of the module's box.
//
// In-ports stand at the box's left edge, out-ports at its right; the window draws the port's
// glyph for its state (muted, inactive, normal) and its label, or for an unlabelled event
// in-port the event mark. A click starts a wire drag from the port or ends a running one on
// it (connect, or disconnect when the two ports are already wired); releasing the button over
// another port ends the drag there, and anywhere else but on this port without a wire. The
// context menu wires, mutes, creates a panel control from an in-port and opens the port's
// properties.
//
// The window names its port by number and direction: a box rebuilt with new ports makes new
// port windows.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "shell/wnd.h"

class KPort;
class KInPort;
class KSModul;
class ShapeWindow;
class TStructureWindow;

class PortWindow : public TWnd {
 public:
  PortWindow(ShapeWindow& box, bool in, int number, const TRect& place);

  KPort& GetPort() const;
  bool IsIn() const { return in; }
  // The port's number among the module's in-ports or out-ports.
  int GetNumber() const { return number; }
  ShapeWindow& GetBox() const { return box; }

  void Draw(IDrawContext& dc, const TRect& rect) override;
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  bool Find(TEventInfo& info) override;

  // The glyph picture of a port in its state.
  static int GlyphOf(const KPort& port, bool in);

 private:
  TStructureWindow& Structure() const;
  void CmCreateControl();
  void CmWire();
  void CmMute();
  void CmProperties();
  void CeCreateControl(TCommandEnabler& ce);
  void CeMute(TCommandEnabler& ce);

  ShapeWindow& box;
  bool in;
  int number;

  static const TResponseTable<PortWindow>::TEntry Table[];
};

// Creates a panel control wired to the in-port: a Fader for the display codes 1 and 2, a
// Button for 3 to 5, placed 96 pixels left of the box at the port's height (or, when its box
// or its control would cover another there, at the nearest free spot), named and ranged after
// the port. Nothing changes (and nothing is recorded) when the kind has no control or
// the insert is refused. Returns the control, or null.
KSModul* CreateControlFor(KInPort& port, TPoint insertPosition);
