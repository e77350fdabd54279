// The null MIDI backend: used where the sequencer cannot be opened (no sound hardware, a
// container, CI). It lists no devices and opens none, so the MIDI input thread and MIDI output
// run with nothing attached.
#include "platform/midi/midi_backend.h"

namespace {

class TNullMidiBackend final : public IMidiBackend {
 public:
  std::vector<std::string> InputDevices() override { return {}; }
  std::vector<std::string> OutputDevices() override { return {}; }
  std::unique_ptr<IMidiInput> OpenInput(std::string_view, TThreadQueue&) override {
    return nullptr;
  }
  std::unique_ptr<IMidiOutput> OpenOutput(std::string_view) override { return nullptr; }
};

}  // namespace

std::unique_ptr<IMidiBackend> NewNullMidiBackend() {
  return std::make_unique<TNullMidiBackend>();
}
