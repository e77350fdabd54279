// The event-source runtime on a real engine: value tables and step tables, pitch bend with its
// lsb, gates per voice, remote control (incremental, soft takeover, switches by controller,
// elements that miss their key's release outside the engine), the Sync clock divider, the panel
// path of Fader and Button, snapshots through the instrument's registration, MIDI learn, and MIDI
// out of panel elements.
#include "engine/sources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_core.h"
#include "midi_fixture.h"
#include "model/ports.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An instrument with four voices on channel 0; messages go through the MIDI thread's
// dispatch (on this thread, which then counts as the MIDI thread).
class Sources : public MidiEnsemble {
 protected:
  Sources() : instrument(InsertInstrument(0)) { Instr().SetVoices(4, 1, 1); }

  KInstr& Instr() { return instrument.GetInstr(); }
  KSModul& Source(int group, int index) { return Insert(group, index, &instrument); }
  // Puts a panel element under remote control of controller (or note) `number`.
  void MakeRemote(KSModul& element, int type, int number) {
    element.SetRemote(true);
    element.SetRemoteType(type);
    SetSourceNumber(element, number);
  }
  void Controller(int number, int value) { Dispatch(0xB0, number, value); }
  std::vector<std::string> SentOut() {
    TMidiOut& out = MidiOutOf(ensemble);
    out.Flush();
    std::vector<std::string> sends;
    for (const std::string& line : fake.Log()) {
      if (line.starts_with("send")) sends.push_back(line);
    }
    fake.ClearLog();
    return sends;
  }
  void ChooseOutput() {
    TMidiOut& out = MidiOutOf(ensemble);
    out.SetPortList({{"Synth:1", 0, false}});
    out.OpenPorts();
    fake.ClearLog();
  }

  KSModul& instrument;
};

// --- Ranges

TEST_F(Sources, SetCtrlRangeChecksPositionsAndKeepsTheStepOnlyWhereItBelongs) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  SetCtrlRange(fader, 0.0f, 130, 1.0f, -4, 0.5);
  EXPECT_EQ(fader.GetLowPosition(), 126);
  EXPECT_EQ(fader.GetHighPosition(), 127);
  EXPECT_EQ(fader.GetStepSize(), 0.5);
  SetCtrlRange(fader, 0.0f, 0, 1.0f, 127, 1e-13);
  EXPECT_EQ(fader.GetStepSize(), 0.0);
  KSModul& gate = Source(kGroupSources, kSourceGate);
  SetCtrlRange(gate, 0.0f, 0, 1.0f, 127, 0.5);
  EXPECT_EQ(gate.GetStepSize(), 0.0);
  EXPECT_EQ(gate.GetRuntime()->highValue, 1.0f);
}

// --- Note-driven sources
// ----------------------------------------------------------------------------

struct BendCase {
  int lsb, msb;
  float value;
};

TEST_F(Sources, PitchBendInterpolatesWithItsLsbAroundACentredTable) {
  KSModul& bend = Source(kGroupSources, kSourcePitchBend);
  SetCtrlRange(bend, -2.0f, 0, 2.0f, 127, 0.0);
  const BendCase cases[] = {{0, 64, 0.0f},          {0, 127, 2.0f},
                            {127, 127, 2.0f},       {0, 0, -2.0f},
                            {0, 32, -1.0f},         {64, 64, 1.0f / 63.0f},
                            {127, 126, 1.9997520f}, {255, 64, 127.0f / 128.0f * 2.0f / 63.0f}};
  for (const BendCase& c : cases) {
    Dispatch(0xE0, c.lsb & 0xFF, c.msb);
    EXPECT_NEAR(Output(bend), c.value, 1e-6) << c.lsb << "/" << c.msb;
  }
}

// Velocities, note pitch with "Tune" and the unison spread, and aftertouch of one voice or of
// the whole channel, each read from its table (0..1 over the positions, pitch 0..127). Each
// note sounds on two unison voices: 0, then +s.
TEST_F(Sources, NoteSourcesReadTheirTablesPerVoice) {
  Instr().SetVoices(4, 2, 2);
  Instr().SetTune(0.5f);
  Instr().SetUnisonSpread(0.25f);
  KSModul& onVelocity = Source(kGroupSources, kSourceOnVelocity);
  KSModul& offVelocity = Source(kGroupSources, kSourceOffVelocity);
  KSModul& pitch = Source(kGroupSources, kSourceNotePitch);
  KSModul& polyAftertouch = Source(kGroupSources, kSourcePolyAftertouch);
  KSModul& channelAftertouch = Source(kGroupSources, kSourceChannelAftertouch);
  SetCtrlRange(pitch, 0.0f, 0, 127.0f, 127, 0.0);
  Dispatch(0x90, 60, 100);  // voices 0 and 1
  Dispatch(0x90, 62, 20);   // voices 2 and 3
  const auto outputs = [this](KSModul& m) {
    std::vector<float> values;
    for (int v = 0; v < 4; ++v) values.push_back(Output(m, v));
    return values;
  };
  const float v100 = 100 / 127.0f, v20 = 20 / 127.0f;
  EXPECT_THAT(outputs(onVelocity), ElementsAre(v100, v100, v20, v20));
  EXPECT_THAT(outputs(pitch), ElementsAre(60.5f, 60.75f, 62.5f, 62.75f));
  Dispatch(0xA0, 62, 127);  // the pressure of one sounding note
  EXPECT_THAT(outputs(polyAftertouch), ElementsAre(0.0f, 0.0f, 1.0f, 1.0f));
  Dispatch(0xD0, 127);
  EXPECT_EQ(Output(channelAftertouch), 1.0f);
  Dispatch(0x80, 60, 127);  // release velocity 127
  Dispatch(0x90, 62, 0);    // a note-on of velocity 0 carries none: the middle
  const float middle = 64 / 127.0f;
  EXPECT_THAT(outputs(offVelocity), ElementsAre(1.0f, 1.0f, middle, middle));
}

TEST_F(Sources, GatesFollowTheirVoices) {
  KSModul& gate = Source(kGroupSources, kSourceGate);
  Dispatch(0x90, 60, 127);
  Dispatch(0x90, 62, 64);
  EXPECT_EQ(Output(gate, 0), 1.0f);
  EXPECT_NEAR(Output(gate, 1), 64 / 127.0f, 1e-6);
  Dispatch(0x80, 60, 0);
  EXPECT_EQ(Output(gate, 0), 0.0f);
  EXPECT_GT(Output(gate, 1), 0.0f);
}

TEST_F(Sources, AOneVoiceGateIsSwitchedOffOnlyByTheVoiceThatSwitchedItOn) {
  KSModul& gate = Source(kGroupSources, kSourceGate);
  gate.SetMono();
  for (int note : {60, 61, 62}) Dispatch(0x90, note, 127);  // voices 0, 1, 2
  Dispatch(0x80, 61, 0);                                    // voice 1: ignored
  EXPECT_EQ(Output(gate), 1.0f);
  Dispatch(0x80, 62, 0);
  EXPECT_EQ(Output(gate), 0.0f);
}

TEST_F(Sources, ASingleTriggerGateBelongsToTheKeyThatOpenedIt) {
  KSModul& gate = Source(kGroupSources, kSourceSingleTriggerGate);
  Dispatch(0x90, 60, 127);
  Dispatch(0x90, 62, 10);  // ignored: the gate is held
  EXPECT_EQ(Output(gate), 1.0f);
  Dispatch(0x80, 62, 0);
  EXPECT_EQ(Output(gate), 1.0f);
  Dispatch(0x80, 60, 0);
  EXPECT_EQ(Output(gate), 0.0f);
  Dispatch(0x90, 62, 127);
  EXPECT_EQ(Output(gate), 1.0f);
}

TEST_F(Sources, ChannelWideNoteSourcesEndWhenTheirNotesVoiceIsStolen) {
  Instr().SetVoices(1, 1, 1);
  KSModul& gate = Source(kGroupSources, kSourceSelGate);
  SetSourceNumber(gate, 60);
  KSModul& button = Source(kGroupSources, kSourceButton);
  button.SetCtrlStyle(kStyleGate);
  MakeRemote(button, 2, 60);
  Dispatch(0x90, 60, 127);
  EXPECT_EQ(Output(gate), 1.0f);
  EXPECT_EQ(GetCtrlPosition(button), 64);
  Dispatch(0x90, 62, 127);  // takes the only voice: note 60 ends
  EXPECT_EQ(Output(gate), 0.0f);
  EXPECT_EQ(GetCtrlPosition(button), 0);
  Dispatch(0x90, 60, 127);
  Dispatch(0x80, 62, 0);  // no longer sounding: ends nothing
  EXPECT_EQ(Output(gate), 1.0f);
  EXPECT_EQ(GetCtrlPosition(button), 64);
}

// A voice change rebuilds the instrument: the channel-wide sources that a sounding note holds
// on hear its end, and play on normally afterwards.
TEST_F(Sources, ChannelWideNoteSourcesEndWhenTheVoicesChange) {
  // In the root, wired to the Audio Out, so that both re-enter the engine after the rebuild.
  KInstr& root = Root().GetInstr();
  root.AddReceiveChannel(1);
  KSModul& gate = Insert(kGroupSources, kSourceSelGate);
  SetSourceNumber(gate, 60);
  KSModul& button = Insert(kGroupSources, kSourceButton);
  button.SetCtrlStyle(kStyleGate);
  MakeRemote(button, 2, 60);
  KSModul& audioOut = InsertAudioOut();
  Wire(gate, 0, audioOut, 2);
  Wire(button, 0, audioOut, 3);
  Dispatch(0x91, 60, 127);
  ASSERT_EQ(GetCtrlPosition(button), 64);
  root.SetVoices(2, 1, 1);
  EXPECT_EQ(Output(gate), 0.0f);
  EXPECT_EQ(GetCtrlPosition(button), 0);
  EXPECT_EQ(Output(button), 0.0f);
  Dispatch(0x81, 60, 0);  // the key's note-off: nothing left to end
  Dispatch(0x91, 60, 127);
  EXPECT_EQ(Output(gate), 1.0f);
  EXPECT_EQ(GetCtrlPosition(button), 64);
  Dispatch(0x81, 60, 0);
  EXPECT_EQ(Output(gate), 0.0f);
  EXPECT_EQ(GetCtrlPosition(button), 0);
}

TEST_F(Sources, ASelectedGateHearsOnlyItsNote) {
  KSModul& gate = Source(kGroupSources, kSourceSelGate);
  SetSourceNumber(gate, 61);
  Dispatch(0x90, 60, 127);
  EXPECT_EQ(Output(gate), 0.0f);
  Dispatch(0x90, 61, 127);
  EXPECT_EQ(Output(gate), 1.0f);
  Dispatch(0x80, 60, 0);
  EXPECT_EQ(Output(gate), 1.0f);
  Dispatch(0x80, 61, 0);
  EXPECT_EQ(Output(gate), 0.0f);
}

// --- Controllers and remote control --------------------------------------------------------------

TEST_F(Sources, AnIncrementalFaderMovesByRelativeSteps) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  MakeRemote(fader, 0, 7);
  Instr().SetIncremental(true);
  SetCtrlPosition(fader, 10);
  const std::pair<int, int> steps[] = {{61, 5}, {67, 10}, {65, 11}, {64, 11}, {70, 23}, {0, 0}};
  for (const auto& [value, position] : steps) {
    Controller(7, value);
    EXPECT_EQ(GetCtrlPosition(fader), position) << "value " << value;
  }
  EXPECT_EQ(Output(fader), 0.0f);
  Controller(8, 127);  // another controller
  EXPECT_EQ(GetCtrlPosition(fader), 0);
}

TEST_F(Sources, SoftTakeoverWaitsUntilTheControllerPassesThePosition) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  KSModul& controller = Source(kGroupSources, kSourceController);
  MakeRemote(fader, 0, 7);
  SetSourceNumber(controller, 7);
  Instr().SetSoftTakeover(true);
  SetCtrlPosition(fader, 64);
  SetCtrlPosition(controller, 64);
  Controller(7, 10);
  Controller(7, 50);
  EXPECT_EQ(GetCtrlPosition(fader), 64);
  EXPECT_EQ(GetCtrlPosition(controller), 64);
  Controller(7, 70);  // 50 -> 70 passes 64
  EXPECT_EQ(GetCtrlPosition(fader), 70);
  EXPECT_EQ(GetCtrlPosition(controller), 70);
  EXPECT_NEAR(Output(controller), 70 / 127.0f, 1e-6);
  Controller(7, 20);  // following now
  EXPECT_EQ(GetCtrlPosition(fader), 20);
  Instr().SetSoftTakeover(false);
  Controller(7, 100);
  EXPECT_EQ(GetCtrlPosition(fader), 100);
}

TEST_F(Sources, ASwitchMovedByMidiIsHandedToTheUserInterfaceThread) {
  KSModul& sw = Source(kGroupSwitch, kSwitchAudio3);
  MakeRemote(sw, 0, 9);
  mailbox.Take();
  const std::pair<int, int> moves[] = {{0, 0}, {43, 1}, {127, 2}, {85, 1}};
  for (const auto& [value, position] : moves) {
    Controller(9, value);
    EXPECT_EQ(GetCtrlPosition(sw), position) << "value " << value;
  }
  // A new switch stands at its last position, so every value moved it. The ports wait for the
  // user-interface thread, which routes the latest position only.
  const std::string move = "switch " + std::to_string(sw.GetId());
  EXPECT_THAT(mailbox.TakeWithoutRedraws(), ElementsAre(move, move, move, move));
  EXPECT_FALSE(sw.GetInPort(0)->IsSwitchedOff());
  ApplySwitchMove(sw);
  EXPECT_FALSE(sw.GetInPort(1)->IsSwitchedOff());
  EXPECT_TRUE(sw.GetInPort(0)->IsSwitchedOff());
  EXPECT_TRUE(sw.GetInPort(2)->IsSwitchedOff());
}

TEST_F(Sources, ASwitchMoveTheMailboxDroppedIsHandedOverAgain) {
  KSModul& sw = Source(kGroupSwitch, kSwitchAudio3);
  MakeRemote(sw, 0, 9);
  mailbox.Take();
  const std::string move = "switch " + std::to_string(sw.GetId());
  ensemble.SetUiMailbox(nullptr);  // refuses, as a full mailbox does
  Controller(9, 0);
  EXPECT_EQ(GetCtrlPosition(sw), 0);
  ensemble.SetUiMailbox(&mailbox);
  sw.Mute();  // a rebuild in between keeps the dropped move
  sw.Unmute();
  Controller(9, 10);  // the same position: the move is handed over again
  EXPECT_THAT(mailbox.TakeWithoutRedraws(), ElementsAre(move));
  Controller(9, 20);  // handed over already: nothing more
  EXPECT_THAT(mailbox.TakeWithoutRedraws(), IsEmpty());
  ApplySwitchMove(sw);
  EXPECT_FALSE(sw.GetInPort(2)->IsSwitchedOff());  // position 0 routes the last input
}

TEST_F(Sources, AOneInputSwitchRoutesFromHalfway) {
  KSModul& sw = Source(kGroupSwitch, kSwitchAudio1);
  MakeRemote(sw, 0, 9);
  Controller(9, 63);
  ApplySwitchMove(sw);
  EXPECT_EQ(GetCtrlPosition(sw), 1);
  EXPECT_TRUE(sw.GetInPort(0)->IsSwitchedOff());
  Controller(9, 64);
  ApplySwitchMove(sw);
  EXPECT_EQ(GetCtrlPosition(sw), 0);
  EXPECT_FALSE(sw.GetInPort(0)->IsSwitchedOff());
}

TEST_F(Sources, ANoteRemoteButtonGatesOncePerNote) {
  KSModul& button = Source(kGroupSources, kSourceButton);
  button.SetCtrlStyle(kStyleGate);
  SetCtrlRange(button, 0.0f, 0, 0.8f, 127, 0.0);
  Instr().SetVoices(4, 3, 1);
  MakeRemote(button, 2, 72);
  Dispatch(0x90, 72, 1);
  EXPECT_EQ(Output(button), 0.8f);
  EXPECT_EQ(GetCtrlPosition(button), 64);
  Dispatch(0x80, 72, 0);
  EXPECT_EQ(Output(button), 0.0f);
  button.SetCtrlStyle(kStyleToggle);  // three unison voices still flip it once
  Dispatch(0x90, 72, 100);
  EXPECT_EQ(GetCtrlPosition(button), 64);
  Dispatch(0x80, 72, 0);
  Dispatch(0x90, 72, 100);
  EXPECT_EQ(GetCtrlPosition(button), 0);
}

// A note-remote element muted (or in a muted instrument) while its key is down misses the key's
// release: it comes back as the release would have left it, and as it was while the key is
// still down. A toggle keeps what the press made of it.
TEST_F(Sources, ANoteRemoteElementOutOfTheEngineFollowsTheKeyThatHeldIt) {
  struct Case {
    const char* what;
    int group;
    int kind;
    int style;
    bool muteInstrument;
    bool keyUpWhileOut;
    int position;  // after unmuting
  };
  const Case cases[] = {
      {"gate Button, key up", kGroupSources, kSourceButton, kStyleGate, false, true, 0},
      {"gate Button, key still down", kGroupSources, kSourceButton, kStyleGate, false, false, 64},
      {"gate Button, instrument muted", kGroupSources, kSourceButton, kStyleGate, true, true, 0},
      {"trigger Button, key up", kGroupSources, kSourceButton, kStyleTrigger, false, true, 0},
      {"toggle Button, key up", kGroupSources, kSourceButton, kStyleToggle, false, true, 64},
      {"Fader, key up", kGroupSources, kSourceFader, kStyleFader, false, true, 0},
      {"Fader, key still down", kGroupSources, kSourceFader, kStyleFader, false, false, 100},
      {"one-input switch, key up", kGroupSwitch, kSwitchAudio1, kStyleSwitch, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& element = Source(c.group, c.kind);
    element.SetCtrlStyle(c.style);
    if (c.group == kGroupSources) SetCtrlRange(element, 0.25f, 0, 0.75f, 127, 0.0);
    MakeRemote(element, 2, 60);
    if (c.group == kGroupSwitch) SetCtrlPosition(element, 1);
    Dispatch(0x90, 60, 100);
    if (c.group == kGroupSwitch) ApplySwitchMove(element);
    ASSERT_NE(GetCtrlPosition(element), c.group == kGroupSwitch ? 1 : 0);
    KSModul& muted = c.muteInstrument ? instrument : element;
    muted.Mute();
    ASSERT_EQ(element.GetRuntime(), nullptr);
    if (c.keyUpWhileOut) Dispatch(0x80, 60, 0);
    mailbox.Take();
    muted.Unmute();
    ASSERT_NE(element.GetRuntime(), nullptr);
    EXPECT_EQ(GetCtrlPosition(element), c.position);
    if (c.group == kGroupSwitch) {
      // Rerouted in a bracket of its own, after the analysis that brought the switch back.
      EXPECT_THAT(mailbox.TakeWithoutRedraws(),
                  ElementsAre("switch " + std::to_string(element.GetId())));
      ApplySwitchMove(element);
      EXPECT_EQ(element.GetInPort(0)->IsSwitchedOff(), c.position == 1);
    } else if (c.kind == kSourceButton) {
      EXPECT_EQ(Output(element), c.position >= 64 ? 0.75f : 0.25f);
    }
    Dispatch(0x80, 60, 0);  // a key still down ends the note now
    if (c.style == kStyleGate || c.kind == kSourceFader) {
      EXPECT_EQ(GetCtrlPosition(element), 0);
    }
    EXPECT_TRUE(instrument.DeleteChild(&element, false));
  }
}

// --- Sync
// -------------------------------------------------------------------------------------------

TEST_F(Sources, SyncPulsesOnTheFirstClockAfterStartAndThenEveryDivision) {
  KSModul& sync = Insert(kGroupSources, kSourceSync);  // division 12, pulse length 6, value 1
  std::vector<int> pulses;
  std::vector<int> offs;
  Dispatch(0xF8);  // not running yet
  EXPECT_EQ(Output(sync), 0.0f);
  Dispatch(0xFA);
  float last = Output(sync);
  for (int clock = 1; clock <= 30; ++clock) {
    Dispatch(0xF8);
    const float now = Output(sync);
    if (clock == 1 || (now > 0.0f && last == 0.0f)) pulses.push_back(clock);
    if (now == 0.0f && last > 0.0f) offs.push_back(clock);
    last = now;
  }
  EXPECT_THAT(pulses, ElementsAre(1, 13, 25));
  EXPECT_THAT(offs, ElementsAre(7, 19));
  Dispatch(0xFC);
  EXPECT_EQ(Output(sync), 0.0f);
  for (int clock = 0; clock < 20; ++clock) Dispatch(0xF8);
  EXPECT_EQ(Output(sync), 0.0f);
  Dispatch(0xFB);  // continue: counting goes on from where it stopped (5 of 12)
  for (int clock = 0; clock < 6; ++clock) Dispatch(0xF8);
  EXPECT_EQ(Output(sync), 0.0f);
  Dispatch(0xF8);
  EXPECT_EQ(Output(sync), 1.0f);
}

// Rebuilds that take a running Sync out of the engine and put it back.
struct RebuildCase {
  const char* name;
  std::function<void(KSModul& root, KSModul& sync)> rebuild;
};

TEST_F(Sources, SyncKeepsRunningWhenItsInstrumentIsRebuilt) {
  KSModul& sync = Insert(kGroupSources, kSourceSync);  // division 12, pulse length 6
  Wire(sync, 0, InsertAudioOut(), 2);                  // live: it re-enters after each rebuild
  const RebuildCase cases[] = {
      {"more voices", [](KSModul& root, KSModul&) { root.GetInstr().SetVoices(4, 1, 1); }},
      {"voice reduction", [](KSModul& root, KSModul&) { root.GetInstr().SetVoices(2, -1, -1); }},
      {"mute and unmute",
       [](KSModul&, KSModul& s) {
         s.Mute();
         s.Unmute();
       }},
  };
  Dispatch(0xFA);
  Dispatch(0xF8);  // the first pulse
  for (const RebuildCase& c : cases) {
    for (int clock = 1; clock <= 3; ++clock) Dispatch(0xF8);
    c.rebuild(Root(), sync);
    ASSERT_NE(sync.GetRuntime(), nullptr) << c.name;
    for (int clock = 4; clock < 12; ++clock) Dispatch(0xF8);
    EXPECT_EQ(Output(sync), 0.0f) << c.name;
    Dispatch(0xF8);
    EXPECT_EQ(Output(sync), 1.0f) << c.name;
  }
}

std::vector<float>& SyncEvents() {
  static std::vector<float> events;
  return events;
}

TEST_F(Sources, SyncPulsesEveryDivisionAndOnEveryClockBelowTwo) {
  struct Case {
    int division, pulseLength;
    int pulses;  // in 12 clocks after a start
  };
  const Case cases[] = {{0, 0, 12}, {1, 0, 12}, {1, 1, 12}, {0, 5, 12},
                        {2, 1, 6},  {3, 1, 4},  {12, 6, 1}};
  KSModul& sync = Insert(kGroupSources, kSourceSync);
  // Every value the Sync sends, recorded by its only destination.
  CtrlSourceRec destination;
  destination.voices = 1;
  EventFanOut& fan = sync.GetRuntime()->fanOut[0];
  fan.count = 1;
  fan.routines[0] = [](CtrlSourceRec*, int, float value) { SyncEvents().push_back(value); };
  fan.destinations[0] = &destination;
  for (const Case& c : cases) {
    sync.SetSyncSetting(0, c.division);
    sync.SetSyncSetting(1, c.pulseLength);
    Dispatch(0xFC);
    Dispatch(0xFA);
    SyncEvents().clear();
    for (int clock = 0; clock < 12; ++clock) Dispatch(0xF8);
    EXPECT_EQ(std::count(SyncEvents().begin(), SyncEvents().end(), 1.0f), c.pulses)
        << "division " << c.division << ", pulse length " << c.pulseLength;
  }
  fan.count = 0;
}

// The settings the MIDI thread reads while it dispatches change only under the engine lock.
TEST_F(Sources, SettingsTheDispatchReadsWaitForTheEngineLock) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  KSModul& sync = Source(kGroupSources, kSourceSync);
  const std::pair<const char*, std::function<void()>> setters[] = {
      {"remote", [&] { fader.SetRemote(true); }},
      {"remote type", [&] { fader.SetRemoteType(2); }},
      {"panel to MIDI out", [&] { fader.SetPanelToMidiOut(true); }},
      {"remote to MIDI out", [&] { fader.SetRemoteToMidiOut(true); }},
      {"incremental", [&] { fader.SetIncremental(true); }},
      {"control style", [&] { fader.SetCtrlStyle(kStyleFader); }},
      {"sync", [&] { sync.SetSyncSetting(0, 3); }},
  };
  for (const auto& [name, set] : setters) {
    std::atomic<bool> done{false};
    Core().lock.Enter();
    std::thread ui([&] {
      set();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done) << name;
    Core().lock.Leave();
    ui.join();
    EXPECT_TRUE(done) << name;
  }
}

// --- Panel path
// --------------------------------------------------------------------------------------

// The panel's keys set the position a step leads to: StepCtrlPosition only finds it.
int StepAndSet(KSModul& module, int step) {
  const int target = StepCtrlPosition(module, step);
  SetCtrlPosition(module, target);
  return target;
}

TEST_F(Sources, TheFaderStepsOverEqualValuesAndFindsTheNearestValue) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  SetCtrlRange(fader, 0.0f, 0, 1.0f, 127, 0.25);
  SetCtrlPosition(fader, 0);
  EXPECT_EQ(StepCtrlPosition(fader, 1), 32);
  EXPECT_EQ(GetCtrlPosition(fader), 0);  // found, not moved
  EXPECT_EQ(StepAndSet(fader, 1), 32);
  EXPECT_EQ(StepAndSet(fader, 2), 96);
  EXPECT_EQ(StepAndSet(fader, 5), 127);
  EXPECT_EQ(GetCtrlValue(fader), 1.0f);
  EXPECT_EQ(Output(fader), 1.0f);
  EXPECT_EQ(StepAndSet(fader, -1), 126);
  SetCtrlValue(fader, 0.3f);
  EXPECT_EQ(GetCtrlValue(fader), 0.25f);
}

// Each key step moves a Button or switch once: a Toggle flips, the others go to the opposite
// state, a one-input switch toggles, a switch of three steps along and stops at its ends.
TEST_F(Sources, KeyStepsMoveButtonsAndSwitchesOnce) {
  struct Case {
    const char* what;
    int group, kind, style;
    std::vector<int> steps;
    std::vector<int> positions;  // after each step
  };
  const Case cases[] = {
      {"Toggle", kGroupSources, kSourceButton, kStyleToggle, {1, 1, -10, 10}, {64, 0, 64, 0}},
      {"Gate", kGroupSources, kSourceButton, kStyleGate, {1, 1, -1}, {64, 0, 64}},
      {"Trigger", kGroupSources, kSourceButton, kStyleTrigger, {10, -10}, {64, 0}},
      {"one-input switch", kGroupSwitch, kSwitchAudio1, kStyleSwitch, {1, 1, -1}, {0, 1, 0}},
      {"three-input switch",
       kGroupSwitch,
       kSwitchAudio3,
       kStyleSwitch,
       {-1, -1, -1, 10},
       {1, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& element = Source(c.group, c.kind);
    element.SetCtrlStyle(c.style);
    if (c.kind == kSwitchAudio1) SetCtrlPosition(element, 1);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      StepAndSet(element, c.steps[i]);
      EXPECT_EQ(GetCtrlPosition(element), c.positions[i]) << "step " << i;
    }
  }
}

// Undo and a value set from outside the panel put a Button into a state; a Toggle must not
// flip on its way there, nor ignore the way back to its low state.
TEST_F(Sources, UndoAndSetValuePutAToggleIntoTheirState) {
  const auto undo = [this](KSModul& m, int position) {
    ensemble.GetSourceHandlers()->setCtrlPosition(m, position);
  };
  const auto setLow = [](KSModul& m, int) { SetCtrlValue(m, 0.25f); };
  const auto setHigh = [](KSModul& m, int) { SetCtrlValue(m, 0.75f); };
  struct Case {
    const char* what;
    int style;
    bool startHigh;
    std::function<void(KSModul&, int)> set;
    int position;  // passed to `set`
    bool high;     // afterwards
  };
  const Case cases[] = {
      {"undo of a press", kStyleToggle, true, undo, 0, false},
      {"undo of a release", kStyleToggle, false, undo, 64, true},
      {"undo to the state it has", kStyleToggle, true, undo, 64, true},
      {"low value", kStyleToggle, true, setLow, 0, false},
      {"high value while high", kStyleToggle, true, setHigh, 0, true},
      {"high value while low", kStyleToggle, false, setHigh, 0, true},
      {"Gate, undo of a press", kStyleGate, true, undo, 0, false},
      {"Gate, low value", kStyleGate, true, setLow, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& button = Source(kGroupSources, kSourceButton);
    button.SetCtrlStyle(c.style);
    SetCtrlRange(button, 0.25f, 63, 0.75f, 64, 0.0);
    if (c.startHigh) SetCtrlPosition(button, 64);
    ASSERT_EQ(GetCtrlPosition(button) >= 64, c.startHigh);
    c.set(button, c.position);
    EXPECT_EQ(GetCtrlPosition(button) >= 64, c.high);
    EXPECT_EQ(Output(button), c.high ? 0.75f : 0.25f);
    EXPECT_EQ(GetCtrlValue(button), c.high ? 0.75f : 0.25f);
  }
}

struct ButtonCase {
  const char* name;
  int style;
  std::vector<int> positions;
  std::vector<float> outputs;  // after each position
  std::vector<std::string> sent;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.name;
}

class ButtonModes : public Sources, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonModes, MoveByTheirMode) {
  const ButtonCase& c = GetParam();
  KSModul& button = Source(kGroupSources, kSourceButton);
  button.SetCtrlStyle(c.style);
  SetCtrlRange(button, 0.25f, 0, 0.75f, 127, 0.0);
  SetSourceNumber(button, 20);
  button.SetPanelToMidiOut(true);
  ChooseOutput();
  for (size_t i = 0; i < c.positions.size(); ++i) {
    SetCtrlPosition(button, c.positions[i]);
    EXPECT_EQ(Output(button), c.outputs[i]) << "step " << i;
  }
  EXPECT_EQ(SentOut(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonModes,
    ::testing::Values(
        ButtonCase{"Trigger", kStyleTrigger, {100, 0}, {0.75f, 0.25f}, {"send Synth:1 0x004014B0"}},
        ButtonCase{"Gate",
                   kStyleGate,
                   {100, 0},
                   {0.75f, 0.25f},
                   {"send Synth:1 0x004014B0", "send Synth:1 0x000014B0"}},
        ButtonCase{"Toggle",
                   kStyleToggle,
                   {100, 0, 100, 0},
                   {0.75f, 0.75f, 0.25f, 0.25f},
                   {"send Synth:1 0x004014B0", "send Synth:1 0x000014B0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sources, NothingIsSentWithoutAReceiveChannel) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  fader.SetPanelToMidiOut(true);
  ChooseOutput();
  SetCtrlPosition(fader, 5);
  Instr().RemoveReceiveChannels();
  SetCtrlPosition(fader, 6);
  EXPECT_THAT(SentOut(), ElementsAre("send Synth:1 0x000501B0"));
}

TEST_F(Sources, ASourceOutsideTheEngineKeepsItsPositionInTheModule) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  fader.Mute();
  ASSERT_EQ(fader.GetRuntime(), nullptr);
  SetCtrlPosition(fader, 77);
  EXPECT_EQ(GetCtrlPosition(fader), 77);
  fader.Unmute();
  EXPECT_EQ(GetCtrlPosition(fader), 77);
  EXPECT_EQ(fader.GetRuntime()->position, 77);
}

// --- Snapshots and learning
// -------------------------------------------------------------------------

TEST_F(Sources, SnapshotsMovePanelSourcesButNotIsolatedOnes) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  KSModul& isolated = Source(kGroupSources, kSourceFader);
  KSModul& controller = Source(kGroupSources, kSourceController);
  KSModul& sw = Source(kGroupSwitch, kSwitchAudio3);
  SetSnapIsolate(isolated, true);
  for (KSModul* m : {&fader, &isolated, &controller}) SetCtrlPosition(*m, 100);
  SetCtrlPosition(sw, 2);
  Instr().StoreSnapshot(1, "A");
  for (KSModul* m : {&fader, &isolated, &controller}) SetCtrlPosition(*m, 5);
  SetCtrlPosition(sw, 0);
  EXPECT_TRUE(sw.GetInPort(0)->IsSwitchedOff());
  Instr().RecallSnapshot(1);  // on this (user-interface) thread: the switch moves at once
  EXPECT_EQ(GetCtrlPosition(fader), 100);
  EXPECT_NEAR(Output(fader), 100 / 127.0f, 1e-6);
  EXPECT_EQ(GetCtrlPosition(controller), 100);
  EXPECT_EQ(GetCtrlPosition(isolated), 5);
  EXPECT_EQ(GetCtrlPosition(sw), 2);
  EXPECT_FALSE(sw.GetInPort(0)->IsSwitchedOff());
  SetSnapIsolate(isolated, false);
  Instr().RecallSnapshot(1);
  EXPECT_EQ(GetCtrlPosition(isolated), 100);
}

TEST_F(Sources, MidiLearnGivesTheArmedElementTheControllerAndTakesItFromOthers) {
  KSModul& armed = Source(kGroupSources, kSourceFader);
  KSModul& other = Source(kGroupSources, kSourceFader);
  MakeRemote(other, 0, 74);
  Instr().SetLearnTarget(armed.GetId());
  Instr().SetMidiLearn(true);
  Controller(74, 30);  // learnt; `other` still follows this one
  EXPECT_EQ(GetCtrlPosition(other), 30);
  for (const std::string& request : mailbox.TakeWithoutRedraws()) {
    ASSERT_EQ(request, "learn " + std::to_string(instrument.GetId()) + " 74");
    ApplyLearntController(instrument, 74);
  }
  EXPECT_TRUE(armed.IsRemote());
  EXPECT_FALSE(other.IsRemote());
  Controller(74, 90);
  EXPECT_EQ(GetCtrlPosition(armed), 90);
  EXPECT_EQ(GetCtrlPosition(other), 30);
}

TEST_F(Sources, RemoteToMidiOutEchoesTheNewPosition) {
  KSModul& fader = Source(kGroupSources, kSourceFader);
  MakeRemote(fader, 0, 7);
  fader.SetRemoteToMidiOut(true);
  ChooseOutput();
  Controller(7, 33);
  Controller(7, 33);  // no change: nothing sent
  EXPECT_THAT(SentOut(), ElementsAre("send Synth:1 0x002107B0"));
}

}  // namespace
