// The MIDI-out modules' setters: the messages they send (through a recording MIDI output), the
// note the "Note" module remembers, and their silence while an edit bracket is open.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "capture_driver.h"
#include "engine/midi_out_modules.h"
#include "engine/sources.h"
#include "model/ports.h"
#include "setter_bench.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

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
  EXPECT_EQ(bench.State(note, 0)[midi_out_words::kSoundingNote], 0.0f);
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
