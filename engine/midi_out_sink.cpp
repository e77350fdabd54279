// The null MIDI-out sink.
#include "engine/midi_out_sink.h"

namespace {

// SendChannel answers -1 (no channel) and every Send call does nothing, so modules using this sink
// stay silent.
class TNullMidiOutSink final : public IMidiOutSink {
 public:
  int SendChannel(const CtrlSourceRec&) override { return -1; }
  void SendController(int, int, int, int) override {}
  void SendPolyAT(int, int, int, int) override {}
  void SendPitchBend(int, int, int, int) override {}
  void SendNoteOn(int, int, int, int) override {}
};

}  // namespace

IMidiOutSink& NullMidiOutSink() {
  // A function-local static, built on the first call and shared by every caller until the program
  // ends.
  static TNullMidiOutSink sink;
  return sink;
}
