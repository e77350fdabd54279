// KWire: one connection from an out-port to an in-port of two sibling modules.
//
// The in-port owns its wires (KInPort::AddWire makes them, RemoveWire and the port's
// destruction delete them); the out-port lists the same wire among its targets. A wire is not
// stored by itself: the in-port's record holds the (sibling number, out-port number) pair of
// each wire, from which loading makes the wires again.
//
// The wire also keeps its look in a structure window as plain data: selected, hidden while
// its boxes are dragged, and the two end points last placed (in-port end, out-port end), around
// which lies its hit band, the region that clicks, rubber bands and hints test against. A wire
// has no end points (and so no hit band) until a window first places it (UpdatePoints).
//
// User-interface thread, inside an edit bracket (like every change of the wiring).
#pragma once

#include <array>

#include "base/geometry.h"

class KInPort;
class KOutPort;
class KPort;

// A wire's hit band: the four corners, the in-port end moved 4 pixels to both sides across
// the line and the out-port end likewise, in the order in-, out-, out+, in+ (a convex
// quadrilateral). Lines from upper left to lower right (or back), and horizontal and vertical
// ones, move the ends by (-4, +4) and (+4, -4); the others by (+4, +4) and (-4, -4).
using TBand = std::array<TPoint, 4>;
TBand WireBand(TPoint inEnd, TPoint outEnd);
// Whether the point lies in the band (edges included); a band without area holds no point.
bool PointInBand(const TBand& band, TPoint point);
// The smallest rectangle holding the band (right and bottom exclusive).
TRect BandBounds(const TBand& band);

// Where a window shows the ports of its boxes: the point of a port where its wires attach.
class IConnectionPoints {
 public:
  // False when the window shows no such port.
  virtual bool ConnectionPoint(const KPort& port, TPoint& point) const = 0;

 protected:
  ~IConnectionPoints() = default;
};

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
  // The band around the end points (the wire must be placed).
  TBand Band() const { return WireBand(inEnd, outEnd); }

  // Stores the connection points both ports have in `points` now as the in-port and the
  // out-port end, drawing nothing; false, and nothing stored, when either port is not shown.
  bool UpdatePoints(const IConnectionPoints& points);
  // True when the wire has a band and it holds the point.
  bool HitTest(TPoint point) const;
  // Selects the wire when its band holds the point, deselects it otherwise; a wire whose band
  // was never built keeps its flag. Returns the flag.
  bool SelectAtPoint(TPoint point);
  // Deselects the wire when its band's bounds miss `rect`, selects it when they lie wholly
  // inside; between, or without a band, the flag stays. Returns the flag.
  bool SelectInRect(const TRect& rect);

 private:
  KInPort& in;
  KOutPort& out;
  TPoint inEnd;
  TPoint outEnd;
  bool selected = false;
  bool hidden = false;
  bool placed = false;
};
