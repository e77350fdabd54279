// TEventServices: what the event routines reach beyond the processing list.
//
// Each engine core holds one: the MIDI output of the MIDI-out modules, the buffer seam of the
// delay, tape, sampler and BeatLoop modules, and the display counter of lamps and meters.
// The MIDI output and the buffers are the null implementations until the ensemble attaches
// its own; whoever attaches one keeps it alive until it is detached again.
//
// Threads: SetMidiOut and SetBuffers under the engine lock. The display counter is raised by
// setters in any thread (the audio thread included) and read without the lock by the
// user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/buffer_events.h"
#include "engine/midi_out_sink.h"

struct TEventServices {
  IMidiOutSink* midiOut = &NullMidiOutSink();    // never null
  IBufferEvents* buffers = &NullBufferEvents();  // never null

  // Raised by the event lamp and meter setters whenever the value they show changes. The
  // controls' periodic polls compare it with the count they last saw and then read their
  // module's value again; the audio thread never calls a window.
  std::atomic<uint32_t> displayChanges{0};

  // Attach an implementation; null detaches it (the null implementation again).
  void SetMidiOut(IMidiOutSink* sink) { midiOut = sink ? sink : &NullMidiOutSink(); }
  void SetBuffers(IBufferEvents* events) { buffers = events ? events : &NullBufferEvents(); }
};
