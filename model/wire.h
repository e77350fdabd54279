// KWire: one connection from an out-port to an in-port of two sibling modules.
//
// The in-port owns its wires (KInPort::AddWire makes them, RemoveWire and the port's
// destruction delete them); the out-port lists the same wire among its targets. A wire is not
// stored by itself: the in-port's record holds the (sibling number, out-port number) pair of
// each wire, from which loading makes the wires again. How a wire is drawn and hit in a
// structure window belongs to the structure editor.
//
// User-interface thread, inside an edit bracket (like every change of the wiring).
#pragma once

class KInPort;
class KOutPort;

class KWire {
 public:
  KWire(KInPort& in, KOutPort& out) : in(in), out(out) {}
  KWire(const KWire&) = delete;
  KWire& operator=(const KWire&) = delete;

  KInPort& GetInPort() const { return in; }
  KOutPort& GetOutPort() const { return out; }

 private:
  KInPort& in;
  KOutPort& out;
};
