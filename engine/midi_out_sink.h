// IMidiOutSink: where the MIDI-out modules send their messages.
//
// The "Controller", "SelPolyAT", "Note" and "Pitchbend" modules turn the events that reach
// them into short MIDI messages. They send them through the sink that the engine core holds:
// the null sink below until the ensemble's MIDI output is attached, which sends nothing and
// names no channel, so the modules stay silent.
//
// Threads: the sink is called from whichever thread runs the setter (the audio thread for
// events that audio routines send, the MIDI input and user-interface threads otherwise),
// always with the engine lock held. An implementation therefore never blocks, waits or
// allocates: it pushes the message into a bounded queue that another thread drains.
#pragma once

struct CtrlSourceRec;

class IMidiOutSink {
 public:
  // The channel 0..15 on which the module of `record` sends: the first receive channel of
  // its instrument; -1 when the instrument receives none (the module then does nothing).
  virtual int SendChannel(const CtrlSourceRec& record) = 0;

  // One short message each. `port`: 1-based among the chosen output ports, 0 for all of them.
  // Data values are 0..127 (the pitch-bend bytes too); the channel is 0..15.
  virtual void SendController(int port, int channel, int controller, int value) = 0;
  virtual void SendPolyAT(int port, int channel, int note, int pressure) = 0;
  virtual void SendPitchBend(int port, int channel, int low, int high) = 0;
  virtual void SendNoteOn(int port, int channel, int note, int velocity) = 0;

 protected:
  ~IMidiOutSink() = default;
};

// The sink of an engine without MIDI output: no channel, sends nothing. Stateless; lives for
// the whole program.
IMidiOutSink& NullMidiOutSink();
