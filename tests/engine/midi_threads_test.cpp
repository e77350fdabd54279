// The MIDI path under load, for ThreadSanitizer: a flood of MIDI from a device and from the
// computer keyboard through the real MIDI thread, an audio thread ticking, and MIDI output
// through its writer, while this (user-interface) thread adds and removes sources, changes
// voices, stores and recalls snapshots, arms MIDI learn, changes the output ports and applies
// what the MIDI thread hands over. Real-time priority is off.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/keyboard_notes.h"
#include "engine/note_keys.h"
#include "engine/sources.h"
#include "midi_fixture.h"

namespace {

class MidiThreads : public MidiEnsemble {
 protected:
  MidiThreads() { AllowTimeCriticalPriority(false); }
  ~MidiThreads() override { AllowTimeCriticalPriority(true); }

  // Applies every request the MIDI thread handed over, as the user interface does, and counts
  // them.
  void DrainMailbox() {
    for (const std::string& request : mailbox.Take()) {
      ++handedOver;
      const size_t space = request.find(' ');
      const std::string kind = request.substr(0, space);
      const auto id = static_cast<uint32_t>(std::stoul(request.substr(space + 1)));
      KSModul* module = Root().FindById(id);
      if (!module) continue;  // gone meanwhile
      if (kind == "switch") ApplySwitchMove(*module);
      if (kind == "learn") {
        ApplyLearntController(*module, std::stoi(request.substr(request.rfind(' ') + 1)));
      }
    }
  }

  int handedOver = 0;
};

// The bytes a keyboard player and a sequencer would send at once.
std::vector<uint8_t> Flood(int round) {
  const auto note = static_cast<uint8_t>(36 + round % 48);
  return {0x90, note, 100,
          0xB0, 7,    static_cast<uint8_t>(round & 127),
          0xB0, 9,    static_cast<uint8_t>((round * 37) & 127),
          0xE0, 0,    static_cast<uint8_t>(round & 127),
          0xF8, 0xC0, static_cast<uint8_t>(round & 1),
          0xB0, 64,   static_cast<uint8_t>(round & 64),
          0x80, note, 0,
          0xFA, 0xFC};
}

TEST_F(MidiThreads, FloodWhileTheStructureAndTheSnapshotsChange) {
  KSModul& instrument = InsertInstrument(0);
  KInstr& instr = instrument.GetInstr();
  instr.SetVoices(4, 2, 1);
  ensemble.SetCurrentInstr(&instr);
  KSModul& fader = Insert(kGroupSources, kSourceFader, &instrument);
  KSModul& sw = Insert(kGroupSwitch, kSwitchAudio3, &instrument);
  for (KSModul* element : {&fader, &sw}) {
    element->SetRemote(true);
    SetSourceNumber(*element, element == &fader ? 7 : 9);
    element->SetRemoteToMidiOut(true);
  }
  Insert(kGroupSources, kSourceGate, &instrument);
  Insert(kGroupSources, kSourceNotePitch, &instrument);
  Insert(kGroupSources, kSourceController, &instrument);
  Insert(kGroupSources, kSourceSync);
  InsertAudioOut();
  instr.StoreSnapshot(0, "A");
  instr.StoreSnapshot(1, "B");
  instr.SetProgChangeEnable(true);
  MidiOutOf(ensemble).SetPortList({{"Synth:1", 0, false}});
  MidiOutOf(ensemble).OpenPorts();

  Thread().SetRememberedInputs({"Keys:1"});
  Thread().Start();
  Thread().OpenInputs(0);
  Driver().StartAudio();

  std::atomic<bool> stop{false};
  std::thread device([&] {
    for (int round = 0; !stop; ++round) fake.Inject("Keys:1", Flood(round));
  });
  std::thread audio([&] {
    while (!stop) Driver().RunBlock(64);
  });

  TNoteKeys keys;
  for (int i = 0; i < 2000; ++i) {
    KSModul* extra = &Insert(kGroupSources, i % 2 ? kSourceGate : kSourceFader, &instrument);
    TranslateNoteKey(ensemble, keys, 0x5A, 44u << 16, 1);
    instr.SetVoices(1 + i % 6, 1 + i % 3, 1);
    instrument.DeleteChild(extra, true);
    if (i % 5 == 0) instr.StoreSnapshot(i % 2, "");
    instr.RecallSnapshot((i + 1) % 2);
    if (i % 7 == 0) {
      instr.SetLearnTarget(i % 14 ? fader.GetId() : sw.GetId());
      instr.SetMidiLearn(true);
    }
    SetCtrlPosition(fader, i & 127);
    EXPECT_LE(GetCtrlPosition(sw), 2);
    TranslateNoteKey(ensemble, keys, 0x5A, 44u << 16 | 3u << 30, 0);
    if (i % 50 == 0) {
      MidiOutOf(ensemble).ClosePorts();
      MidiOutOf(ensemble).OpenPorts();
    }
    DrainMailbox();
  }
  stop = true;
  device.join();
  audio.join();
  Thread().Stop();
  DrainMailbox();

  EXPECT_FALSE(Thread().IsRunning());
  EXPECT_GT(handedOver, 0);
  EXPECT_TRUE(ensemble.GetMidiActivity().TakeMidi());
  EXPECT_TRUE(ensemble.GetMidiActivity().TakeCurrentInstrument());
  EXPECT_LE(GetCtrlPosition(sw), 2);
}

}  // namespace
