// Wired structures run through the engine: audio through macros, terminals and switches to the
// capture driver, panel values through the setters to every voice, values that survive later
// edits, event loops, the processing list after edits equal to the list of the same structure
// built in one go (as loading builds it), and a MIDI "Note" whose gate changes sources.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/sources.h"
#include "midi_fixture.h"
#include "model/ports.h"
#include "model/setter_ids.h"
#include "setter_bench.h"

namespace {

// Catalogue kinds.
constexpr int kPolyAudioTerminal = 1;
constexpr int kPolyEventTerminal = 3;

class WiringEngine : public MidiEnsemble {
 protected:
  // Inserts through the tree only: the live analysis decides what enters the engine.
  KSModul& Place(int group, int index, KSModul* parent = nullptr) {
    const int placement = group == kGroupInTerminal    ? kPlaceInTerminal
                          : group == kGroupOutTerminal ? kPlaceOutTerminal
                                                       : kPlaceAtNewChild;
    KSModul* m = (parent ? parent : &Root())->InsertModule(group, index, placement, false);
    EXPECT_NE(m, nullptr) << group << "/" << index;
    return *m;
  }
  KSModul& PlaceAudioIn() {
    KSModul& in = Place(kGroupProcessing, kIndexAudioIn);
    ensemble.SetAudioIn(&in);
    return in;
  }
  KSModul& PlaceAudioOut() {
    KSModul& out = Place(kGroupProcessing, kIndexAudioOut);
    ensemble.SetAudioOut(&out);
    return out;
  }
  // The last `frames` captured frames, channel-interleaved.
  std::vector<float> Last(size_t frames) {
    const std::vector<float>& all = Driver().Captured();
    const size_t end = Driver().CapturedFrames() * 2;
    return std::vector<float>(all.begin() + (end - 2 * frames), all.begin() + end);
  }
};

// Audio In to Audio Out: the left channel through a macro, its terminals and the routed input
// of a switch, the right channel directly; the switch's other input is not routed.
TEST_F(WiringEngine, AudioFlowsThroughMacrosTerminalsAndSwitches) {
  KSModul& in = PlaceAudioIn();
  KSModul& macro = Place(kGroupMacro, 0);
  KSModul& terminalIn = Place(kGroupInTerminal, kPolyAudioTerminal, &macro);
  KSModul& sw = Place(kGroupSwitch, kSwitchAudio2, &macro);
  KSModul& saw = Place(kGroupProcessing, kIndexSawtooth, &macro);
  KSModul& terminalOut = Place(kGroupOutTerminal, kPolyAudioTerminal, &macro);
  KSModul& out = PlaceAudioOut();
  Wire(in, 0, macro, 0);
  Wire(terminalIn, 0, sw, 0);
  Wire(saw, 0, sw, 1);
  Wire(sw, 0, terminalOut, 0);
  Wire(macro, 0, out, 2);
  Wire(in, 1, out, 3);
  EXPECT_EQ(saw.GetRuntime(), nullptr);  // behind the switched-off input: not live
  EXPECT_EQ(Entries(), (std::vector<KSModul*>{&in, &out, &sw}));  // a switch is always live

  Driver().SetInput({0.5f, -0.25f, 0.75f, 0.125f, 0.5f, -0.25f});
  Driver().RunBlock(2);
  EXPECT_EQ(Last(2), (std::vector<float>{0.5f, -0.25f, 0.75f, 0.125f}));

  macro.GetOutPort(0)->Disconnect(*out.GetInPort(2));
  Driver().RunBlock(1);
  EXPECT_EQ(Last(1), (std::vector<float>{0.0f, -0.25f}));
}

// A panel value reaches its destinations through the setters: a mono Fader feeds every voice
// of a poly converter inside an instrument, whose voices a combiner sums. Later edits
// disconnect and reconnect every port, and the value is pushed again.
TEST_F(WiringEngine, PanelValuesReachEveryVoiceAndSurviveEdits) {
  KSModul& fader = Place(kGroupSources, kSourceFader);
  KSModul& instrument = Place(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(3, 1, 1);
  KSModul& terminalIn = Place(kGroupInTerminal, kPolyEventTerminal, &instrument);
  KSModul& converter = Place(kGroupProcessing, kIndexEventToAudio, &instrument);
  KSModul& combiner = Place(kGroupProcessing, kIndexVoiceCombiner, &instrument);
  KSModul& terminalOut = Place(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
  KSModul& out = PlaceAudioOut();
  Wire(fader, 0, instrument, 0);
  Wire(terminalIn, 0, converter, 0);
  Wire(converter, 0, combiner, 0);
  Wire(combiner, 0, terminalOut, 0);
  Wire(instrument, 0, out, 2);
  ASSERT_NE(converter.GetRuntime(), nullptr);
  ASSERT_EQ(converter.GetRuntime()->voices, 3);

  SetCtrlPosition(fader, 127);  // the Fader's high value, 1.0
  Driver().RunBlock(1);
  EXPECT_EQ(Last(1)[0], 3.0f);

  Place(kGroupProcessing, kIndexSawtooth);  // an unrelated edit
  Driver().RunBlock(1);
  EXPECT_EQ(Last(1)[0], 3.0f);
  SetCtrlPosition(fader, 0);
  Driver().RunBlock(1);
  EXPECT_EQ(Last(1)[0], 0.0f);
}

// The event voice combiner of a three-voice instrument has a mono output: it keeps its value
// in voice 0 and sends it to every voice of its destinations. It reaches mono destinations
// (in the root through the Out terminal, a module set mono), and every voice of a poly audio
// input it feeds reads it (the audio voice combiner sums three).
TEST_F(WiringEngine, TheMonoOutputOfAPolyModuleReachesEveryDestinationAndVoice) {
  KSModul& fader = Place(kGroupSources, kSourceFader);
  KSModul& out = PlaceAudioOut();
  struct Case {
    const char* what;
    int terminalKind;  // of the instrument's Out terminal
    int inside;        // the module the combiner feeds inside, or -1
    bool insideMono;
    int outside;  // the module the instrument feeds in the root, or -1
    float expected;
  };
  const Case cases[] = {
      {"a mono module in the root", kPolyEventTerminal, -1, false, kIndexEventToAudio, 1.0f},
      {"a module set mono", kPolyAudioTerminal, kIndexEventToAudio, true, -1, 1.0f},
      {"every voice of an audio input", kPolyAudioTerminal, kIndexVoiceCombiner, false, -1, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& instrument = Place(kGroupInstrument, 0);
    instrument.GetInstr().SetVoices(3, 1, 1);
    KSModul& terminalIn = Place(kGroupInTerminal, kPolyEventTerminal, &instrument);
    KSModul& combiner = Place(kGroupProcessing, kIndexEventVoiceCombiner, &instrument);
    KSModul& terminalOut = Place(kGroupOutTerminal, c.terminalKind, &instrument);
    Wire(fader, 0, instrument, 0);
    Wire(terminalIn, 0, combiner, 0);
    KSModul* last = &combiner;
    if (c.inside >= 0) {
      KSModul& inside = Place(kGroupProcessing, c.inside, &instrument);
      if (c.insideMono) inside.SetMono();
      Wire(combiner, 0, inside, 0);
      last = &inside;
    }
    Wire(*last, 0, terminalOut, 0);
    KSModul* outside = c.outside >= 0 ? &Place(kGroupProcessing, c.outside) : nullptr;
    if (outside) {
      Wire(instrument, 0, *outside, 0);
      Wire(*outside, 0, out, 2);
    } else {
      Wire(instrument, 0, out, 2);
    }
    ASSERT_EQ(combiner.GetRuntime()->voices, 3);

    SetCtrlPosition(fader, 127);  // 1.0
    Driver().RunBlock(1);
    EXPECT_EQ(Last(1)[0], c.expected);
    SetCtrlPosition(fader, 0);
    if (outside) {
      EXPECT_TRUE(Root().DeleteChild(outside, false));
    }
    EXPECT_TRUE(Root().DeleteChild(&instrument, false));
  }
}

// Wires may close an event loop; the fan-out lists hold both directions and a value sent into
// the loop ends.
TEST_F(WiringEngine, AnEventLoopIsRegisteredAndEnds) {
  KSModul& fader = Place(kGroupSources, kSourceFader);
  KSModul& adder = Place(kGroupProcessing, kIndexEventAdd2);
  KSModul& invert = Place(kGroupProcessing, kIndexEventInvert);
  KSModul& converter = Place(kGroupProcessing, kIndexEventToAudio);
  KSModul& out = PlaceAudioOut();
  Wire(fader, 0, adder, 0);
  Wire(adder, 0, invert, 0);
  Wire(invert, 0, adder, 1);
  Wire(adder, 0, converter, 0);
  Wire(converter, 0, out, 2);
  const EventFanOut& fromAdder = adder.GetRuntime()->fanOut[0];
  const EventFanOut& fromInvert = invert.GetRuntime()->fanOut[0];
  ASSERT_EQ(fromAdder.count, 2);
  EXPECT_EQ(fromAdder.destinations[0], invert.GetRuntime());
  EXPECT_EQ(fromAdder.destinations[1], converter.GetRuntime());
  ASSERT_EQ(fromInvert.count, 1);
  EXPECT_EQ(fromInvert.destinations[0], adder.GetRuntime());

  SetCtrlPosition(fader, 127);  // returns: the loop ran once around
  Driver().RunBlock(1);
  EXPECT_TRUE(std::isfinite(Last(1)[0]));
}

// One structure in two ensembles: the modules in tree order, and its wires front to back.
struct TTwin {
  KSModul *in, *saw, *macro, *in0, *in1, *sum, *terminalOut, *out, *fader, *converter;
};

KSModul& PlaceIn(KSModul& parent, int group, int index) {
  const int placement = group == kGroupInTerminal    ? kPlaceInTerminal
                        : group == kGroupOutTerminal ? kPlaceOutTerminal
                                                     : kPlaceAtNewChild;
  return *parent.InsertModule(group, index, placement, false);
}

// Inserts the modules in tree order; `spare` (when given) gets a saw between the Audio In and
// the saw.
TTwin BuildTwin(KEnsemble& ensemble, KSModul** spare) {
  KSModul& root = ensemble.GetRoot();
  TTwin t{};
  t.in = &PlaceIn(root, kGroupProcessing, kIndexAudioIn);
  ensemble.SetAudioIn(t.in);
  if (spare) *spare = &PlaceIn(root, kGroupProcessing, kIndexSawtooth);
  t.saw = &PlaceIn(root, kGroupProcessing, kIndexSawtooth);
  t.macro = &PlaceIn(root, kGroupMacro, 0);
  t.in0 = &PlaceIn(*t.macro, kGroupInTerminal, kPolyAudioTerminal);
  t.in1 = &PlaceIn(*t.macro, kGroupInTerminal, kPolyAudioTerminal);
  t.sum = &PlaceIn(*t.macro, kGroupProcessing, kIndexAdd2);
  t.terminalOut = &PlaceIn(*t.macro, kGroupOutTerminal, kPolyAudioTerminal);
  t.out = &PlaceIn(root, kGroupProcessing, kIndexAudioOut);
  ensemble.SetAudioOut(t.out);
  t.fader = &PlaceIn(root, kGroupSources, kSourceFader);
  t.converter = &PlaceIn(root, kGroupProcessing, kIndexEventToAudio);
  return t;
}

struct TWireSpec {
  KSModul* from;
  int out;
  KSModul* to;
  int in;
};

std::vector<TWireSpec> WiresOf(const TTwin& t) {
  return {{t.in, 0, t.macro, 0},  {t.saw, 0, t.macro, 1},       {t.in0, 0, t.sum, 0},
          {t.in1, 0, t.sum, 1},   {t.sum, 0, t.terminalOut, 0}, {t.macro, 0, t.out, 2},
          {t.fader, 0, t.saw, 0}, {t.fader, 0, t.converter, 0}, {t.converter, 0, t.out, 3}};
}

// Where a module sits: its child numbers from the root down.
std::vector<int> TreePath(const KSModul& m) {
  std::vector<int> path;
  for (const KSModul* at = &m; at->GetParent(); at = at->GetParent()) {
    path.insert(path.begin(), at->GetParent()->ChildNumber(at));
  }
  return path;
}

std::vector<std::vector<int>> ListPaths(const TProcessList& list) {
  std::vector<std::vector<int>> paths;
  for (int e = 0; e < list.count; ++e) paths.push_back(TreePath(*list.module[e]));
  return paths;
}

// Built step by step, with edits that move entries around, the list equals the one of the
// same structure made in one bracket, as loading makes it: entries in tree order.
TEST_F(WiringEngine, TheListAfterEditsEqualsTheListOfTheSameStructureLoaded) {
  KSModul* spare = nullptr;
  const TTwin a = BuildTwin(ensemble, &spare);
  std::vector<TWireSpec> wires = WiresOf(a);
  for (auto w = wires.rbegin(); w != wires.rend(); ++w) Wire(*w->from, w->out, *w->to, w->in);
  a.sum->SetMono();  // leaves the engine and comes back at the end of the list
  a.sum->SetPoly();
  a.saw->Mute();
  a.saw->Unmute();
  Wire(*a.in1, 0, *a.sum, 0);  // replaces a wire: the first In terminal feeds nothing ...
  Wire(*a.in0, 0, *a.sum, 0);  // ... until it comes back
  Wire(*spare, 0, *a.out, 3);  // the spare saw enters the engine ...
  ASSERT_NE(spare->GetRuntime(), nullptr);
  Wire(*a.converter, 0, *a.out, 3);  // ... and leaves it
  EXPECT_TRUE(Root().DeleteChild(spare, false));

  KEnsemble loaded(CaptureFactory());
  loaded.GetRoot().BeginEdit();
  const TTwin b = BuildTwin(loaded, nullptr);
  for (const TWireSpec& w : WiresOf(b)) {
    ASSERT_EQ(w.to->GetInPort(w.in)->Connect(*w.from->GetOutPort(w.out)), 0);
  }
  loaded.GetRoot().EndEdit();

  const TProcessList& other = EngineCoreOf(loaded).list;
  EXPECT_EQ(List().count, 6);  // the terminals and the macro have no entries
  EXPECT_EQ(ListPaths(List()), ListPaths(other));
  EXPECT_EQ(List().routineCount, other.routineCount);
  EXPECT_EQ(List().module[0], a.in);
  EXPECT_EQ(List().module[List().routineCount - 1], a.out);
  // Entries moved with their blocks.
  for (int e = 0; e < List().count; ++e) {
    EXPECT_EQ(List().record[e]->entry, e);
    EXPECT_EQ(List().state[e], List().record[e]->state);
  }
}

// The engine never keeps a fan-out entry of a module that left it.
TEST_F(WiringEngine, ALeavingModuleLeavesNoFanOutBehind) {
  KSModul& source = Insert(kGroupProcessing, kIndexEventAdd2);
  KSModul& destination = Insert(kGroupProcessing, kIndexEventInvert);
  EventFanOut& fan = source.GetRuntime()->fanOut[0];
  fan.routines[0] = Core().GetSetter(kSetEventInvert);
  fan.destinations[0] = destination.GetRuntime();
  fan.count = 1;
  Driver().RemoveModule(destination);
  EXPECT_EQ(fan.count, 0);
  EXPECT_EQ(fan.destinations[0], nullptr);
}

// A "Note" whose gate goes over from one held source to another in an edit ends the note the
// first one started: that source's release would no longer reach it. A source added beside the
// first leaves the note sounding until one of them falls.
TEST_F(WiringEngine, ANoteWhoseGateChangesSourcesEndsTheNoteOfTheOldOne) {
  using Messages = std::vector<std::array<int, 3>>;
  struct Case {
    const char* what;
    bool viaSwitch;  // the gate is fed through an event switch that routes A, and B behind it
    void (*edit)(KSModul& a, KSModul& b, KSModul& sw, KSModul& note);
    bool ends;
  };
  constexpr int kGate = 1;  // the Note's in-port; 0 is the pitch
  const Case cases[] = {
      {"rewired in one edit", false,
       [](KSModul& a, KSModul& b, KSModul&, KSModul& note) {
         note.BeginEdit();
         note.GetInPort(kGate)->RemoveWire(*a.GetOutPort(0));
         note.GetInPort(kGate)->AddWire(*b.GetOutPort(0));
         note.EndEdit();
       },
       true},
      {"the switch before it moved", true,
       [](KSModul&, KSModul&, KSModul& sw, KSModul&) { SetCtrlPosition(sw, 1); }, true},
      {"a second source added", false,
       [](KSModul&, KSModul& b, KSModul&, KSModul& note) {
         EXPECT_EQ(note.GetInPort(kGate)->Connect(*b.GetOutPort(0)), 0);
       },
       false},
  };
  const Messages on = {{0x90, 0, 127}};
  const Messages onOff = {{0x90, 0, 127}, {0x90, 0, 0}};
  TRecordingMidiOut midiOut;
  Core().events.SetMidiOut(&midiOut);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& pitch = Place(kGroupSources, kSourceFader);
    KSModul& a = Place(kGroupSources, kSourceFader);
    KSModul& b = Place(kGroupSources, kSourceFader);
    KSModul& sw = Place(kGroupSwitch, kSwitchEvent2);
    KSModul& note = Place(kGroupProcessing, kIndexMidiOutNote);
    Wire(pitch, 0, note, 0);
    Wire(a, 0, sw, 1);
    Wire(b, 0, sw, 0);
    SetCtrlPosition(sw, 0);  // routes in-port 1: A
    Wire(c.viaSwitch ? sw : a, 0, note, kGate);
    ASSERT_NE(note.GetRuntime(), nullptr);
    note.GetRuntime()->highValue = 127.0f;
    SetCtrlPosition(b, 100);
    midiOut.messages.clear();
    SetCtrlPosition(a, 127);  // 1.0: note 0, velocity 127
    c.edit(a, b, sw, note);
    EXPECT_EQ(midiOut.messages, c.ends ? onOff : on);
    SetCtrlPosition(a, 0);
    SetCtrlPosition(b, 0);
    EXPECT_EQ(midiOut.messages, onOff);  // ended once, by the edit or by the first release
    for (KSModul* m : {&pitch, &a, &b, &sw, &note}) EXPECT_TRUE(Root().DeleteChild(m, false));
  }
  Core().events.SetMidiOut(nullptr);
}

}  // namespace
