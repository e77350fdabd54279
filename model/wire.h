// KWire: one connection from an out-port to an in-port of two sibling modules.
//
// The in-port owns its wires (KInPort::AddWire makes them, RemoveWire and the port's
// destruction delete them); the out-port lists the same wire among its targets. A wire is not
// stored by itself: the in-port's record holds the (sibling number, out-port number) pair of
// each wire, from which loading makes the wires again.
//
// The wire also keeps its look in a structure window as plain data: selected, hidden while
// its boxes are dragged, and the two end points last drawn (in-port end, out-port end), from
// which the structure editor builds its hit band. A wire has no end points (and so no hit
// band) until the window first places it.
//
// User-interface thread, inside an edit bracket (like every change of the wiring).
#pragma once

#include "model/geometry.h"

class KInPort;
class KOutPort;

class KWire {
 public:
  KWire(KInPort& in, KOutPort& out) : in(in), out(out) {}
  KWire(const KWire&) = delete;
  KWire& operator=(const KWire&) = delete;

  KInPort& GetInPort() const { return in; }
  KOutPort& GetOutPort() const { return out; }

  bool IsSelected() const { return selected; }
  void SetSelected(bool on) { selected = on; }
  bool IsHidden() const { return hidden; }
  void SetHidden(bool on) { hidden = on; }
  bool IsPlaced() const { return placed; }
  TPoint GetInEnd() const { return inEnd; }
  TPoint GetOutEnd() const { return outEnd; }
  void SetEnds(TPoint inPoint, TPoint outPoint) {
    inEnd = inPoint;
    outEnd = outPoint;
    placed = true;
  }

 private:
  KInPort& in;
  KOutPort& out;
  TPoint inEnd;
  TPoint outEnd;
  bool selected = false;
  bool hidden = false;
  bool placed = false;
};
