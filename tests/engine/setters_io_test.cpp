// Event routines that reach beyond the state words: the delay line and tape transport in the
// input slots, the MIDI-out modules' messages (through a recording MIDI output), silent
// while an edit bracket is open, and the replay of an edit through an Event Delay.
#include <gtest/gtest.h>

#include <tuple>

#include <array>
#include <limits>
#include <vector>

#include "capture_driver.h"
#include "engine/buffer_events.h"
#include "engine/delays.h"
#include "engine/midi_out_modules.h"
#include "engine/sources.h"
#include "midi_fixture.h"
#include "model/ports.h"
#include "setter_bench.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- Delay lines -----------------------------------------------------------------------------

class DelaySetter : public ::testing::Test {
 protected:
  DelaySetter() : delay(bench.Make(1, 1, 5, 0)) {}

  // A ring of `length` floats with the write position at `write`.
  void LayOut(int length, int write) {
    bench.SetSlot(delay, 0, kDelayStart, ring.data());
    bench.SetSlot(delay, 0, kDelayEnd, ring.data() + length);
    bench.SetSlot(delay, 0, kDelayWrite, ring.data() + write);
  }
  // The read position after a delay of `ms` (44.1 samples per ms), as an offset in the ring.
  long ReadAfter(float ms) {
    DelayTime(&delay, 0, ms);
    return bench.Slot(delay, 0, kDelayRead) - ring.data();
  }

  TSetterBench bench;
  CtrlSourceRec& delay;
  std::array<float, 100> ring{};
};

TEST_F(DelaySetter, ReadPositionTrailsTheWritePositionInTheRing) {
  LayOut(100, 10);
  EXPECT_EQ(ReadAfter(0.1f), 6);   // 4.41 samples: 4
  EXPECT_EQ(ReadAfter(1.0f), 66);  // 44 samples back, wrapped
  EXPECT_EQ(ReadAfter(0.0f), 9);   // at least one sample
  EXPECT_EQ(ReadAfter(-5.0f), 9);
  EXPECT_EQ(ReadAfter(kNaN), 9);
  EXPECT_EQ(ReadAfter(10.0f), 10);  // longer than the ring: the whole ring
  EXPECT_EQ(ReadAfter(kInf), 10);
  EXPECT_EQ(ReadAfter(1e30f), 10);
}

// A line of length 0, one not laid out (every slot at the shared zero) and one whose write
// position lies outside it are left alone: no division by zero, no position outside.
TEST_F(DelaySetter, LinesWithoutLengthAreLeftAlone) {
  float* before = bench.Slot(delay, 0, kDelayRead);
  DelayTime(&delay, 0, 1.0f);
  LayOut(0, 0);
  DelayTime(&delay, 0, 1.0f);
  LayOut(100, 100);
  DelayTime(&delay, 0, 1.0f);
  EXPECT_EQ(bench.Slot(delay, 0, kDelayRead), before);
}

// --- Tapes -----------------------------------------------------------------------------------

class TapeSetters : public ::testing::Test {
 protected:
  TapeSetters() : tape(bench.Make(1, 2, 6, 0)) {
    bench.SetSlot(tape, 0, kTapeStart, memory.data());
    bench.SetSlot(tape, 0, kTapeEnd, memory.data() + memory.size());
    for (int slot : {kTapeRecordedEnd, kTapePlay, kTapeRecord})
      bench.SetSlot(tape, 0, slot, nullptr);
  }
  float* Slot(int k) { return bench.Slot(tape, 0, k); }

  TSetterBench bench;
  CtrlSourceRec& tape;
  std::array<float, 64> memory{};
};

TEST_F(TapeSetters, RecordAndPlayMoveTheTransport) {
  TapePlay(&tape, 0, 1.0f);  // nothing recorded: no playback
  EXPECT_EQ(Slot(kTapePlay), nullptr);

  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapeRecord), memory.data());
  bench.SetSlot(tape, 0, kTapeRecord, memory.data() + 20);  // the routine recorded 20 frames
  TapeRecord(&tape, 0, 1.0f);                               // already recording: goes on
  EXPECT_EQ(Slot(kTapeRecord), memory.data() + 20);
  TapeRecord(&tape, 0, 0.0f);
  EXPECT_EQ(Slot(kTapeRecord), nullptr);
  EXPECT_EQ(Slot(kTapeRecordedEnd), memory.data() + 20);

  TapePlay(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapePlay), memory.data());
  // A new recording clears the old one and stops playback.
  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapePlay), nullptr);
  EXPECT_EQ(Slot(kTapeRecordedEnd), nullptr);
  TapeRecord(&tape, 0, -0.0f);
  TapePlay(&tape, 0, 1.0f);
  TapePlay(&tape, 0, 0.0f);
  EXPECT_EQ(Slot(kTapePlay), nullptr);
}

TEST_F(TapeSetters, ReplaysAndMissingMemoryLeaveTheTransport) {
  bench.core.BeginReplay();
  TapeRecord(&tape, 0, 1.0f);
  bench.core.EndReplay();
  EXPECT_EQ(Slot(kTapeRecord), nullptr);

  bench.SetSlot(tape, 0, kTapeEnd, memory.data());  // no memory yet
  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapeRecord), nullptr);
}

// --- MIDI out --------------------------------------------------------------------------------

using Messages = std::vector<std::array<int, 3>>;

class MidiOutSetters : public ::testing::Test {
 protected:
  MidiOutSetters() {
    bench.core.events.SetMidiOut(&midiOut);
    midiOut.channel = 2;
  }
  ~MidiOutSetters() override { bench.core.events.SetMidiOut(nullptr); }

  // A MIDI-out module with the range low..high.
  CtrlSourceRec& Module(float low, float high, int stateWords = 0, int inputs = 0) {
    CtrlSourceRec& record = bench.Make(1, stateWords, inputs, 0);
    record.lowValue = low;
    record.highValue = high;
    return record;
  }

  TSetterBench bench;
  TRecordingMidiOut midiOut;
};

TEST_F(MidiOutSetters, ControllerAndPolyATScaleTheRangeToOneByte) {
  CtrlSourceRec& controller = Module(0.0f, 1.0f);
  controller.number = 7;
  for (float x : {0.5f, 1.0f, 2.0f, -1.0f, kNaN, kInf, 1e30f}) MidiOutController(&controller, 0, x);
  CtrlSourceRec& inverted = Module(1.0f, -1.0f);
  inverted.number = 10;
  MidiOutController(&inverted, 0, -1.0f);
  CtrlSourceRec& polyAT = Module(-1.0f, 1.0f);
  polyAT.number = 60;
  MidiOutPolyAT(&polyAT, 0, 0.0f);
  const Messages expected = {{0xB2, 7, 63},  {0xB2, 7, 127},  {0xB2, 7, 127},
                             {0xB2, 7, 0},   {0xB2, 7, 0},    {0xB2, 7, 127},
                             {0xB2, 7, 127}, {0xB2, 10, 127}, {0xA2, 60, 63}};
  EXPECT_EQ(midiOut.messages, expected);
  EXPECT_EQ(midiOut.ports, std::vector<int>(expected.size(), 0));  // every chosen port
}

TEST_F(MidiOutSetters, NothingWithoutAChannelOrARange) {
  CtrlSourceRec& empty = Module(0.5f, 0.5f);
  MidiOutController(&empty, 0, 0.5f);
  MidiOutPolyAT(&empty, 0, 0.5f);
  MidiOutPitchBend(&empty, 0, 0.5f);
  midiOut.channel = -1;  // the instrument receives no channel
  CtrlSourceRec& controller = Module(0.0f, 1.0f);
  MidiOutController(&controller, 0, 0.5f);
  EXPECT_TRUE(midiOut.messages.empty());
}

// Pitch bend: the whole part of the position on the range as the high byte, the part below
// it x 127 as the low byte; below the range both 0, above it both 127.
TEST_F(MidiOutSetters, PitchBendSendsTwoBytes) {
  CtrlSourceRec& bend = Module(-1.0f, 1.0f);
  for (float x : {0.0f, -1.0f, 1.0f, 0.5f, 2.0f, -2.0f, kNaN}) MidiOutPitchBend(&bend, 0, x);
  const Messages expected = {{0xE2, 63, 63},   {0xE2, 0, 0}, {0xE2, 0, 127}, {0xE2, 31, 95},
                             {0xE2, 127, 127}, {0xE2, 0, 0}, {0xE2, 0, 0}};
  EXPECT_EQ(midiOut.messages, expected);
}

// "Note": a gate starts the note of the pitch input once and remembers it; the gate's end
// stops it with velocity 0; a gate-off with no note remembered sends nothing.
TEST_F(MidiOutSetters, NoteGateStartsAndEndsTheRememberedNote) {
  CtrlSourceRec& note = Module(0.0f, 127.0f, 1, 1);
  bench.SetInput(note, 0, 0, 60.0f);
  MidiOutNoteGate(&note, 0, 0.0f);  // nothing sounds: nothing to end
  MidiOutNoteGate(&note, 0, 1.0f);  // note 60, velocity 127
  bench.SetInput(note, 0, 0, 64.0f);
  MidiOutNoteGate(&note, 0, 0.5f);   // a note sounds already
  MidiOutNoteGate(&note, 0, -0.0f);  // ends note 60
  MidiOutNoteGate(&note, 0, 0.0f);
  MidiOutNoteGate(&note, 0, 0.004f);  // velocity 0: nothing
  MidiOutNoteGate(&note, 0, 0.5f);    // note 64, velocity 63
  MidiOutNoteGate(&note, 0, kNaN);    // a NaN gate counts as on, velocity 0: nothing
  MidiOutNoteGate(&note, 0, 0.0f);
  const Messages expected = {{0x92, 60, 127}, {0x92, 60, 0}, {0x92, 64, 63}, {0x92, 64, 0}};
  EXPECT_EQ(midiOut.messages, expected);
  EXPECT_EQ(bench.State(note, 0)[0], 0.0f);
}

// The modules in an ensemble: an open edit bracket (whose in-port disconnects and settling
// send 0 values) makes them silent and keeps the note memory; a snapshot recall replays
// outside a bracket and sends.
class MidiOutInEnsemble : public CaptureEnsemble {
 protected:
  static constexpr int kGate = 1;  // the Note's in-port; 0 is the pitch

  MidiOutInEnsemble() { Core().events.SetMidiOut(&midiOut); }
  ~MidiOutInEnsemble() override { Core().events.SetMidiOut(nullptr); }

  TRecordingMidiOut midiOut;
};

// A note the "Note" module started ends when the module leaves the engine (the engine calls
// ReleaseMidiOutNotes before freeing the record, also inside a bracket); other kinds and
// silent notes send nothing.
TEST_F(MidiOutInEnsemble, ReleaseEndsTheSoundingNoteAlsoInABracket) {
  KSModul& note = Insert(kGroupProcessing, kIndexMidiOutNote);
  KSModul& controller = Insert(kGroupProcessing, kIndexMidiOutController);
  CtrlSourceRec& record = *note.GetRuntime();
  record.highValue = 127.0f;
  Core().GetSetter(kSetMidiOutNoteGate)(&record, 0, 1.0f);  // note 0, velocity 127
  Root().BeginEdit();
  ReleaseMidiOutNotes(*controller.GetRuntime());
  ReleaseMidiOutNotes(record);
  ReleaseMidiOutNotes(record);  // forgotten: nothing more
  Root().EndEdit();
  const Messages expected = {{0x90, 0, 127}, {0x90, 0, 0}};
  EXPECT_EQ(midiOut.messages, expected);
}

// A Note kept live by its pitch: when an edit leaves its gate without a live source, the
// sounding note ends with the edit; an unrelated edit leaves it sounding.
TEST_F(MidiOutInEnsemble, ANoteWhoseGateLosesItsSourceEnds) {
  struct Case {
    const char* what;
    void (*edit)(KSModul& root, KSModul& gate, KSModul& note);
    bool ends;
  };
  const Case cases[] = {
      {"an unrelated edit",
       [](KSModul& root, KSModul&, KSModul&) {
         root.InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
       },
       false},
      {"the gate's wire removed",
       [](KSModul&, KSModul& gate, KSModul& note) {
         note.GetInPort(kGate)->Disconnect(*gate.GetOutPort(0));
       },
       true},
      {"the gate in-port muted",
       [](KSModul&, KSModul&, KSModul& note) { note.GetInPort(kGate)->Mute(); }, true},
      {"the gate's source muted", [](KSModul&, KSModul& gate, KSModul&) { gate.Mute(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& pitch = Place(kGroupSources, kSourceFader);
    KSModul& gate = Place(kGroupSources, kSourceFader);
    KSModul& note = Place(kGroupProcessing, kIndexMidiOutNote);
    Wire(pitch, 0, note, 0);
    Wire(gate, 0, note, kGate);
    ASSERT_NE(note.GetRuntime(), nullptr);
    note.GetRuntime()->highValue = 127.0f;
    midiOut.messages.clear();
    SetCtrlPosition(gate, 127);  // 1.0: note 0, velocity 127
    c.edit(Root(), gate, note);
    Messages expected = {{0x90, 0, 127}};
    if (c.ends) expected.push_back({0x90, 0, 0});
    EXPECT_EQ(midiOut.messages, expected);
    EXPECT_NE(note.GetRuntime(), nullptr);  // still live through its pitch
    for (KSModul* m : {&pitch, &gate, &note}) EXPECT_TRUE(Root().DeleteChild(m, false));
  }
}

// A sounding "Note" deleted or muted ends its note on the way out of the engine.
TEST_F(MidiOutInEnsemble, ANoteLeavingTheEngineEndsItsNote) {
  for (const bool del : {true, false}) {
    SCOPED_TRACE(del ? "deleted" : "muted");
    KSModul& gate = Place(kGroupSources, kSourceFader);
    KSModul& note = Place(kGroupProcessing, kIndexMidiOutNote);
    Wire(gate, 0, note, kGate);
    ASSERT_NE(note.GetRuntime(), nullptr);
    note.GetRuntime()->highValue = 127.0f;
    midiOut.messages.clear();
    SetCtrlPosition(gate, 127);
    del ? static_cast<void>(Root().DeleteChild(&note, false)) : note.Mute();
    const Messages expected = {{0x90, 0, 127}, {0x90, 0, 0}};
    EXPECT_EQ(midiOut.messages, expected);
    if (!del) Root().DeleteChild(&note, false);
    Root().DeleteChild(&gate, false);
  }
}

TEST_F(MidiOutInEnsemble, SilentWhileAnEditBracketIsOpen) {
  KSModul& controller = Insert(kGroupProcessing, kIndexMidiOutController);
  KSModul& note = Insert(kGroupProcessing, kIndexMidiOutNote);
  Wire(Insert(kGroupSources, kSourceFader), 0, note, kGate);  // a gate without a source would end
  CtrlSourceRec* ctrl = controller.GetRuntime();
  CtrlSourceRec* gate = note.GetRuntime();
  ASSERT_NE(ctrl, nullptr);
  ASSERT_NE(gate, nullptr);
  gate->lowValue = 0.0f;
  gate->highValue = 127.0f;
  const SetterRoutine controllerSetter = Core().GetSetter(kSetMidiOutController);
  const SetterRoutine gateSetter = Core().GetSetter(kSetMidiOutNoteGate);

  gateSetter(gate, 0, 1.0f);  // pitch input unconnected: note 0
  ASSERT_EQ(midiOut.messages.size(), 1u);

  Root().BeginEdit();
  controllerSetter(ctrl, 0, 0.0f);
  gateSetter(gate, 0, 0.0f);
  EXPECT_EQ(midiOut.messages.size(), 1u);
  Root().EndEdit();

  Core().BeginReplay();  // a snapshot recall
  controllerSetter(ctrl, 0, 1.0f);
  gateSetter(gate, 0, 0.0f);  // the note is still remembered: it ends now
  Core().EndReplay();
  const Messages expected = {{0x90, 0, 127}, {0xB0, 1, 127}, {0x90, 0, 0}};
  EXPECT_EQ(midiOut.messages, expected);
}

}  // namespace

// --- Replays behind an Event Delay -----------------------------------------------------------

namespace {

// A Fader's gate reaching an "ADSR - Env" through an "Event Delay" (0 ms), the envelope feeding
// the Audio Out; the ensemble replays its sources after every edit, as the program does.
class DelayedGate : public MidiEnsemble {
 protected:
  static constexpr int kSourceFader = 1;
  static constexpr int kSaw = 88;
  enum EnvelopeWord { kPeak = 6, kAttackStep = 7 };

  DelayedGate() {
    KSModul* out = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
    ensemble.SetAudioOut(out);
    gate = &Place(kGroupSources, kSourceFader);
    KSModul& delay = Place(kGroupProcessing, kIndexEventDelay);
    envelope = &Place(kGroupProcessing, kIndexAdsrEnv);
    Wire(*gate, 0, delay, 1);
    Wire(delay, 0, *envelope, 0);
    Wire(*envelope, 0, *out, 2);
    Driver().StartAudio();
  }
  float Envelope(int word) { return List().state[envelope->GetRuntime()->entry][0][word]; }

  KSModul* gate = nullptr;
  KSModul* envelope = nullptr;
};

// An edit elsewhere neither restarts a held note nor starts a silent one.
TEST_F(DelayedGate, AnEditNeitherStartsNorRestartsTheNote) {
  for (const int position : {127, 0}) {
    SCOPED_TRACE(position);
    SetCtrlPosition(*gate, position);
    Driver().RunBlock(44100);  // attack and decay are over
    ASSERT_NE(envelope->GetRuntime(), nullptr);
    const float peak = Envelope(kPeak);
    EXPECT_EQ(peak, position ? 1.0f : 0.0f);
    KSModul& other = Place(kGroupProcessing, kSaw);
    Driver().RunBlock(4);
    EXPECT_EQ(Envelope(kPeak), peak);
    EXPECT_EQ(Envelope(kAttackStep), 0.0f);
    EXPECT_TRUE(Root().DeleteChild(&other, false));
  }
}

}  // namespace

// --- Gates that lose their source ------------------------------------------------------------

namespace {

enum GateChange { kEditElsewhere, kUnwire, kDelete, kMute, kRewire };

// A Fader held at its top gates an envelope of the kind under test (ADSR, DR, the test
// envelope); the envelope feeds the Audio Out. The parameter: the kind and the change made.
class HeldGate : public MidiEnsemble,
                 public ::testing::WithParamInterface<std::tuple<int, GateChange>> {
 protected:
  static constexpr int kSourceFader = 1;
  static constexpr int kSaw = 88;
  static constexpr int kPeak = 6;  // the gate an envelope holds; 0 once released

  KSModul& HeldFader() {
    KSModul& fader = Place(kGroupSources, kSourceFader);
    SetCtrlPosition(fader, 127);
    return fader;
  }
  float Peak(KSModul& envelope) { return List().state[envelope.GetRuntime()->entry][0][kPeak]; }
};

// An edit elsewhere keeps the note; losing the source that holds the gate (unwired, deleted,
// muted, replaced by another held one) releases it, where the envelope used to sustain for good
// with nothing left that could end it.
TEST_P(HeldGate, OnlyLosingTheSourceReleasesTheEnvelope) {
  const auto [kind, change] = GetParam();
  KSModul* out = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  ensemble.SetAudioOut(out);
  KSModul& fader = Place(kGroupSources, kSourceFader);
  KSModul& envelope = Place(kGroupProcessing, kind);
  Wire(fader, 0, envelope, 0);
  Wire(envelope, 0, *out, 2);
  Driver().StartAudio();
  SetCtrlPosition(fader, 127);  // a live value: the wiring's replays start nothing
  Driver().RunBlock(64);
  ASSERT_NE(envelope.GetRuntime(), nullptr);
  ASSERT_GT(Peak(envelope), 0.0f);
  switch (change) {
    case kEditElsewhere:
      Place(kGroupProcessing, kSaw);
      break;
    case kUnwire:
      envelope.GetInPort(0)->RemoveWire(*fader.GetOutPort(0));
      break;
    case kDelete:
      EXPECT_TRUE(Root().DeleteChild(&fader, false));
      break;
    case kMute:
      fader.Mute();
      break;
    case kRewire: {
      KSModul& other = HeldFader();
      envelope.BeginEdit();
      envelope.GetInPort(0)->RemoveWire(*fader.GetOutPort(0));
      Wire(other, 0, envelope, 0);
      envelope.EndEdit();
      break;
    }
  }
  Driver().RunBlock(4);
  ASSERT_NE(envelope.GetRuntime(), nullptr);
  EXPECT_EQ(Peak(envelope) == 0.0f, change != kEditElsewhere);
}

INSTANTIATE_TEST_SUITE_P(Envelopes, HeldGate,
                         ::testing::Combine(::testing::Values(38, 36, 129),
                                            ::testing::Values(kEditElsewhere, kUnwire, kDelete,
                                                              kMute, kRewire)));

}  // namespace
