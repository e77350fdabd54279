// KInstr: voice allocation with stealing and unison, the sustain and hold pedals, receive
// channels, the source lists and their limits, program map, snapshots and options. Sources
// are plain records registered with recording handlers, so every handler call can be checked.
#include "model/instr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

// One handler call: 'n' note on, 'f' note off, 'a' poly aftertouch, 'p' a source moved, 'g' the
// note off of a source that stands for the whole channel.
struct TCall {
  char what;
  int a;
  int b;
  int voice;
  int unison;
  bool operator==(const TCall&) const = default;
};

std::vector<TCall>& Calls() {
  static std::vector<TCall> calls;
  return calls;
}

void OnHandler(CtrlSourceRec&, int a, int b, int voice, int unison) {
  Calls().push_back({'n', a, b, voice, unison});
}
void OffHandler(CtrlSourceRec&, int a, int b, int voice, int unison) {
  Calls().push_back({'f', a, b, voice, unison});
}
void TouchHandler(CtrlSourceRec&, int a, int b, int voice, int unison) {
  Calls().push_back({'a', a, b, voice, unison});
}
void ChannelOffHandler(CtrlSourceRec&, int a, int b, int voice, int unison) {
  Calls().push_back({'g', a, b, voice, unison});
}

// Moves are recorded with the replay state the engine was in.
TFakeEngine* replayEngine = nullptr;
void MoveHandler(CtrlSourceRec& record, int position) {
  Calls().push_back({'p', record.module ? static_cast<int>(record.module->GetId()) : -1, position,
                     replayEngine && replayEngine->IsReplaying(), 0});
}

TSourceHandlers MakeHandlers() {
  TSourceHandlers h{};
  h.setSourcePosition = MoveHandler;
  h.selGateOff = ChannelOffHandler;  // as "Sel. Gate" registers
  return h;
}
const TSourceHandlers kHandlers = MakeHandlers();

// A MIDI output that records program changes.
class TRecordingOut final : public IMidiOut {
 public:
  void OpenPorts() override {}
  void ClosePorts() override {}
  TMidiPortList EnumPorts() override { return {}; }
  TMidiPortList GetPortList() const override { return {}; }
  void SetPortList(const TMidiPortList&) override {}
  int SendController(int, int, int, int) override { return 1; }
  int SendProgramChange(int port, int channel, int program) override {
    programs.push_back({port, channel, program});
    return 1;
  }
  int SendPitchBend(int, int, int, int) override { return 1; }
  int SendNoteOn(int, int, int, int) override { return 1; }
  int SendNoteOff(int, int, int, int) override { return 1; }
  int SendPolyAT(int, int, int, int) override { return 1; }
  void Destroy() override {}  // owned by the test

  std::vector<std::vector<int>> programs;
};

class InstrTest : public ::testing::Test {
 protected:
  InstrTest() : ensemble(FakeFactory()) {
    ensemble.AttachMidi(&out, nullptr, &kHandlers);
    module = Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
    replayEngine = &static_cast<TFakeEngine&>(ensemble.GetEngineCore());
    Calls().clear();
  }
  ~InstrTest() override { replayEngine = nullptr; }

  KSModul& Root() { return ensemble.GetRoot(); }
  KInstr& Instr() { return module->GetInstr(); }

  // Registers one note-on, note-off and poly-aftertouch source each, and a note-off source
  // that stands for the whole channel.
  void RegisterNoteSources() {
    Instr().AddNoteOnSource(&onRecord, OnHandler);
    Instr().AddNoteOffSource(&offRecord, OffHandler);
    Instr().AddPolyATSource(&touchRecord, TouchHandler);
    Instr().AddNoteOffSource(&channelRecord, kHandlers.selGateOff);
  }
  // Plays a run of steps: "S"/"s" sustain pedal down/up, "-N" the key N up, "K>N" the key K
  // down sounding note N, "N" the key N down sounding itself; velocities 100 and 0.
  void Play(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      if (step == "S") {
        Instr().SustainOn();
      } else if (step == "s") {
        Instr().SustainOff();
      } else if (step[0] == '-') {
        Instr().NoteOff(std::stoi(step.substr(1)), 0);
      } else if (const size_t arrow = step.find('>'); arrow != std::string::npos) {
        Instr().NoteOn(std::stoi(step.substr(arrow + 1)), 100, std::stoi(step.substr(0, arrow)));
      } else {
        Instr().NoteOn(std::stoi(step), 100);
      }
    }
  }
  // The calls of one kind since the last clear.
  std::vector<TCall> CallsOf(char what) {
    std::vector<TCall> calls;
    for (const TCall& c : Calls()) {
      if (c.what == what) calls.push_back(c);
    }
    return calls;
  }
  // The voices note-on handlers were called for since the last clear, in order.
  std::vector<int> OnVoices() {
    std::vector<int> voices;
    for (const TCall& c : Calls()) {
      if (c.what == 'n') voices.push_back(c.voice);
    }
    return voices;
  }
  bool Sounding(int note) {
    for (int v = 0; v < Instr().GetVoices(); ++v) {
      if (Instr().GetVoiceNote(v) == note) return true;
    }
    return false;
  }

  TRecordingOut out;
  KEnsemble ensemble;
  KSModul* module = nullptr;
  CtrlSourceRec onRecord, offRecord, touchRecord, channelRecord;
};

// --- Voices ----------------------------------------------------------------------------------

TEST_F(InstrTest, FourVoicesStealTheOldestNoteInRingOrder) {
  Instr().SetVoices(4, 1, 1);
  RegisterNoteSources();
  for (int note = 60; note < 67; ++note) Instr().NoteOn(note, 100);
  // Free voices first, then the head (the oldest note) and on round the ring.
  EXPECT_EQ(OnVoices(), (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
  EXPECT_EQ(Instr().GetVoiceNote(0), 64);
  EXPECT_EQ(Instr().GetVoiceNote(3), 63);
  EXPECT_EQ(Instr().GetFirstVoice(), 3);  // the oldest sounding note is next
}

TEST_F(InstrTest, TheVoiceFreeLongestIsTakenFirst) {
  Instr().SetVoices(4, 1, 1);
  RegisterNoteSources();
  for (int note = 60; note < 64; ++note) Instr().NoteOn(note, 100);
  Instr().NoteOff(62, -40);
  Instr().NoteOff(60, -50);
  EXPECT_EQ(CallsOf('f'), (std::vector<TCall>{{'f', 62, -40, 2, 0}, {'f', 60, -50, 0, 0}}));
  Calls().clear();
  Instr().NoteOn(70, 100);
  Instr().NoteOn(71, 100);
  Instr().NoteOn(72, 100);  // none free: steals the oldest sounding note, 61 on voice 1
  EXPECT_EQ(OnVoices(), (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(Sounding(61));
}

TEST_F(InstrTest, UnisonVoicesCountDownAndTheHighestCounterIsStolenFirst) {
  Instr().SetVoices(6, 3, 1);
  RegisterNoteSources();
  Instr().NoteOn(60, 100);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0], (TCall{'n', 60, 100, 0, 0}));
  EXPECT_EQ(Calls()[1], (TCall{'n', 60, 100, 1, 2}));
  EXPECT_EQ(Calls()[2], (TCall{'n', 60, 100, 2, 1}));
  Instr().NoteOn(62, 100);
  Calls().clear();
  // No voice free: the new note's main voice is the older note's counter-2 voice; its second
  // voice the other counter-2 voice; a third would have to steal a counter-1 voice, which a
  // step of 2 may not (min unison 1), so the note gets two voices.
  Instr().NoteOn(64, 100);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0], (TCall{'n', 64, 100, 1, 0}));
  EXPECT_EQ(Calls()[1], (TCall{'n', 64, 100, 4, 2}));
  EXPECT_TRUE(Sounding(60));
  EXPECT_TRUE(Sounding(62));
}

TEST_F(InstrTest, MinUnisonForcesStealingForEveryUnisonVoice) {
  Instr().SetVoices(4, 2, 2);
  RegisterNoteSources();
  Instr().NoteOn(60, 100);
  Instr().NoteOn(62, 100);
  Calls().clear();
  Instr().NoteOn(64, 100);
  EXPECT_EQ(OnVoices().size(), 2u);
}

TEST_F(InstrTest, UnisonAboveTheVoicesAfterAReductionUsesTheVoicesItHas) {
  Instr().SetVoices(4, 3, 2);
  Instr().SetVoices(2, -1, -1);  // a voice reduction keeps the unison settings
  EXPECT_EQ(Instr().GetMaxUnison(), 2);
  EXPECT_EQ(Instr().GetMinUnison(), 2);
  RegisterNoteSources();
  Instr().NoteOn(60, 100);
  EXPECT_EQ(OnVoices(), (std::vector<int>{0, 1}));
  Instr().SetVoices(4, -1, -1);
  EXPECT_EQ(Instr().GetMaxUnison(), 3);
  EXPECT_EQ(Instr().GetMinUnison(), 2);
}

TEST_F(InstrTest, OneVoiceRetriggersItself) {
  Instr().SetVoices(1, 1, 1);
  RegisterNoteSources();
  Instr().NoteOn(60, 100);
  Instr().NoteOn(61, 100);
  EXPECT_EQ(OnVoices(), (std::vector<int>{0, 0}));
  Instr().NoteOff(60, 0);  // the voice plays 61 now: nothing ends
  EXPECT_TRUE(Sounding(61));
  Instr().NoteOff(61, 0);
  EXPECT_FALSE(Sounding(61));
}

// Steps: "60" a note on, "-60" its note off, "S"/"s" sustain on/off.
struct StealCase {
  const char* name;
  int voices, maxUnison, minUnison;
  std::vector<std::string> steps;
  std::vector<int> channelOffs;  // the notes whose channel-wide note-off came, in order
};
void PrintTo(const StealCase& c, std::ostream* os) {
  *os << c.name;
}

class StealTest : public InstrTest, public ::testing::WithParamInterface<StealCase> {};

TEST_P(StealTest, AStolenNoteEndsForTheChannelWideSourcesOnceNoVoicePlaysIt) {
  const StealCase& c = GetParam();
  Instr().SetVoices(c.voices, c.maxUnison, c.minUnison);
  RegisterNoteSources();
  Play(c.steps);
  std::vector<int> offs;
  for (const TCall& call : CallsOf('g')) {
    EXPECT_EQ(call.b, 0);       // release velocity 0
    EXPECT_EQ(call.unison, 0);  // the note as a whole
    offs.push_back(call.a);
  }
  EXPECT_EQ(offs, c.channelOffs);
  // A voice's own sources hear only real note-offs: a single-trigger gate stays legato.
  int realOffs = 0;
  for (const std::string& step : c.steps) realOffs += step[0] == '-';
  EXPECT_LE(CallsOf('f').size(), static_cast<size_t>(realOffs));
}

INSTANTIATE_TEST_SUITE_P(
    Stealing, StealTest,
    ::testing::Values(
        StealCase{"StolenNote", 2, 1, 1, {"60", "62", "64", "-64"}, {60, 64}},
        StealCase{"TheKeyUpOfAStolenNoteEndsNothingMore", 1, 1, 1, {"60", "62", "-60"}, {60}},
        StealCase{"AnotherVoiceStillPlaysTheNote", 2, 1, 1, {"60", "60", "64", "65"}, {60}},
        StealCase{"ASustainedNote", 1, 1, 1, {"S", "60", "-60", "62", "s"}, {60}},
        StealCase{"AllUnisonVoicesOfANote", 3, 3, 3, {"60", "62"}, {60}},
        StealCase{"FreeVoicesStealNothing", 4, 1, 1, {"60", "62", "-60", "64", "66"}, {60}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new voice count sets the ring up afresh: each sounding note ends once for the channel-wide
// sources, as a stolen one does, and the keys' later note-offs find nothing to end.
TEST_F(InstrTest, ChangingTheVoicesEndsEverySoundingNoteForTheChannelWideSources) {
  struct Case {
    const char* name;
    int voices, maxUnison;
    std::vector<int> notes;  // played before the change
    std::vector<int> ended;  // the channel-wide note-offs the change sends, in order
  };
  const Case cases[] = {
      {"two notes", 4, 1, {60, 62}, {60, 62}},
      {"unison voices end their note once", 6, 3, {60, 64}, {60, 64}},
      {"the same note on two voices", 4, 1, {60, 60}, {60}},
      {"no note sounding", 4, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instr().SetVoices(c.voices, c.maxUnison, 1);
    RegisterNoteSources();
    for (int n : c.notes) Instr().NoteOn(n, 100);
    Calls().clear();
    Instr().SetVoices(c.voices - 1, -1, -1);
    std::vector<int> ended;
    for (const TCall& call : CallsOf('g')) {
      EXPECT_EQ(call.b, 0);
      EXPECT_EQ(call.unison, 0);
      ended.push_back(call.a);
    }
    EXPECT_EQ(ended, c.ended);
    EXPECT_TRUE(CallsOf('f').empty());  // the voices' own sources go with the rebuild
    for (int n : c.notes) {
      EXPECT_FALSE(Sounding(n));
      Instr().NoteOff(n, 0);
    }
    EXPECT_EQ(CallsOf('g').size(), c.ended.size());
    Instr().RemoveSource(onRecord);
    Instr().RemoveSource(offRecord);
    Instr().RemoveSource(touchRecord);
    Instr().RemoveSource(channelRecord);
  }
}

// Two keys can sound one note (a shift that clamps both to 127, or a shift changed while the
// first is down), and unison voices of one key all sound its note. The channel-wide sources
// hear the note end once, when no voice sounds it any more, as the note as a whole.
TEST_F(InstrTest, ANoteEndsForTheChannelWideSourcesWhenItsLastVoiceEnds) {
  struct Case {
    const char* name;
    int voices, maxUnison;
    // "120>127": key 120 plays note 127; "-120": key 120 up; "S"/"s": sustain on/off.
    std::vector<std::string> steps;
    std::vector<int> ended;  // the channel-wide note-offs, in order
  };
  const Case cases[] = {
      {"the first of two keys up", 4, 1, {"120>127", "121>127", "-120"}, {}},
      {"both keys up", 4, 1, {"120>127", "121>127", "-121", "-120"}, {127}},
      {"the pedal lets go while the other key is down",
       4,
       1,
       {"60>60", "S", "-60", "72>60", "s"},
       {}},
      {"the other key up after the pedal", 4, 1, {"60>60", "S", "-60", "72>60", "s", "-72"}, {60}},
      {"unison voices of one key", 6, 3, {"60>60", "-60"}, {60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instr().SetVoices(c.voices, c.maxUnison, 1);
    RegisterNoteSources();
    Play(c.steps);
    std::vector<int> ended;
    for (const TCall& call : CallsOf('g')) {
      EXPECT_EQ(call.unison, 0);
      ended.push_back(call.a);
    }
    EXPECT_EQ(ended, c.ended);
    Instr().SustainOff();
    Instr().RemoveSource(onRecord);
    Instr().RemoveSource(offRecord);
    Instr().RemoveSource(touchRecord);
    Instr().RemoveSource(channelRecord);
    Calls().clear();
  }
}

TEST_F(InstrTest, KeyUpAndAftertouchFindTheVoicesByTheReceivedNote) {
  Instr().SetVoices(4, 2, 1);
  RegisterNoteSources();
  Instr().NoteOn(72, 100, 60);  // key 60 shifted by an octave
  Calls().clear();
  Instr().PolyAftertouch(72, 20);  // the sounding note is no key
  Instr().NoteOff(72, 0);
  EXPECT_TRUE(Calls().empty());
  Instr().PolyAftertouch(60, 20);
  Instr().NoteOff(60, -30);
  EXPECT_EQ(CallsOf('a'), (std::vector<TCall>{{'a', 72, 20, 0, 0}, {'a', 72, 20, 1, 1}}));
  EXPECT_EQ(CallsOf('f'), (std::vector<TCall>{{'f', 72, -30, 0, 0}, {'f', 72, -30, 1, 1}}));
  EXPECT_FALSE(Sounding(72));
}

TEST_F(InstrTest, PolyAftertouchReachesEveryVoiceOfTheNote) {
  Instr().SetVoices(4, 2, 1);
  RegisterNoteSources();
  Instr().NoteOn(60, 100);
  Instr().NoteOn(62, 100);
  Calls().clear();
  Instr().PolyAftertouch(60, 33);
  EXPECT_EQ(Calls(), (std::vector<TCall>{{'a', 60, 33, 0, 0}, {'a', 60, 33, 1, 1}}));
}

// --- Pedals ----------------------------------------------------------------------------------

struct PedalCase {
  const char* name;
  const char* steps;     // N note on, F note off, S/s sustain on/off, H/h hold on/off
  const char* sounding;  // after each step: 1 the note sounds, 0 not
};
void PrintTo(const PedalCase& c, std::ostream* os) {
  *os << c.name;
}

class PedalTest : public InstrTest, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(PedalTest, TheNoteSoundsUntilTheLastOfKeySustainAndHoldLetsGo) {
  RegisterNoteSources();
  const PedalCase& c = GetParam();
  for (int i = 0; c.steps[i]; ++i) {
    switch (c.steps[i]) {
      case 'N':
        Instr().NoteOn(60, 100);
        break;
      case 'F':
        Instr().NoteOff(60, 0);
        break;
      case 'S':
        Instr().SustainOn();
        break;
      case 's':
        Instr().SustainOff();
        break;
      case 'H':
        Instr().HoldOn();
        break;
      case 'h':
        Instr().HoldOff();
        break;
    }
    EXPECT_EQ(Sounding(60), c.sounding[i] == '1') << "after step " << i << " of " << c.steps;
  }
  int offs = 0;
  for (const TCall& call : Calls()) offs += call.what == 'f';
  EXPECT_EQ(offs, Sounding(60) ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pedals, PedalTest,
    ::testing::Values(PedalCase{"Plain", "NF", "10"}, PedalCase{"Sustain", "NSFs", "1110"},
                      PedalCase{"SustainAfterRelease", "NFS", "100"},
                      PedalCase{"Hold", "NHFh", "1110"},
                      PedalCase{"HoldThenSustainReleasedByBoth", "NHSFhs", "111110"},
                      PedalCase{"SustainThenHoldReleasedByBoth", "NSHFsh", "111110"},
                      PedalCase{"HoldUpWhileTheKeyIsDown", "NHhF", "1110"},
                      PedalCase{"HoldAfterTheKeyIsUp", "NSFHsh", "111110"},
                      PedalCase{"SustainReleasedBeforeTheKey", "NSsF", "1110"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Receive channels and lists ----------------------------------------------------------------

TEST_F(InstrTest, ReceiveChannelsAreCheckedAndTheSixteenthInstrumentIsRefused) {
  Instr().AddReceiveChannel(3);
  Instr().AddReceiveChannel(3);   // already received
  Instr().AddReceiveChannel(16);  // no such channel
  Instr().AddReceiveChannel(-1);
  EXPECT_EQ(Instr().GetReceiveChannelCount(), 1);
  EXPECT_EQ(Instr().GetFirstChannel(), 3);

  std::vector<KSModul*> others;
  for (int i = 0; i < 15; ++i) {
    others.push_back(Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false));
    others.back()->GetInstr().AddReceiveChannel(3);
  }
  TMidiReceivers& receivers = ensemble.GetMidiReceivers();
  EXPECT_EQ(receivers.InstrumentCount(3), 15);
  EXPECT_EQ(others.back()->GetInstr().GetReceiveChannelCount(), 0);
  EXPECT_EQ(others.back()->GetInstr().GetFirstChannel(), -1);

  Root().DeleteChild(others.front(), true);  // a deleted instrument leaves its channels
  EXPECT_EQ(receivers.InstrumentCount(3), 14);
  Instr().RemoveReceiveChannels();
  EXPECT_EQ(receivers.InstrumentCount(3), 13);
  EXPECT_EQ(Instr().GetReceiveChannelCount(), 0);
}

TEST_F(InstrTest, EverySourceListRefusesTheFourHundredAndFirst) {
  using Add = bool (KInstr::*)(CtrlSourceRec*, SourceHandler);
  std::vector<CtrlSourceRec> records(TSourceList::kMaxSources + 1);
  for (Add add :
       {&KInstr::AddNoteOnSource, &KInstr::AddNoteOffSource, &KInstr::AddPolyATSource,
        &KInstr::AddPitchBendSource, &KInstr::AddControllerSource, &KInstr::AddChannelATSource}) {
    for (int i = 0; i < TSourceList::kMaxSources; ++i) {
      EXPECT_TRUE((Instr().*add)(&records[i], OnHandler));
    }
    EXPECT_FALSE((Instr().*add)(&records.back(), OnHandler));
  }
  for (int i = 0; i < TSourceList::kMaxSources; ++i) Instr().AddPanelSource(&records[i]);
  EXPECT_FALSE(Instr().AddPanelSource(&records.back()));
  EXPECT_EQ(Instr().GetPanelSources().Count(), TSourceList::kMaxSources);

  Instr().RemoveSource(records[7]);  // from every list, the order of the rest kept
  EXPECT_EQ(Instr().GetNoteOnSources().Count(), TSourceList::kMaxSources - 1);
  EXPECT_EQ(Instr().GetChannelATSources().Count(), TSourceList::kMaxSources - 1);
  EXPECT_EQ(Instr().GetPanelSources()[7].record, &records[8]);
  EXPECT_FALSE(Instr().GetPanelSources().Contains(&records[7]));
}

TEST_F(InstrTest, ProgramMapIgnoresNumbersOutsideTheMidiRange) {
  EXPECT_EQ(Instr().GetProgramMap(5), 5);
  Instr().SetProgramMap(5, 9);
  Instr().SetProgramMap(5, 128);
  Instr().SetProgramMap(5, -1);
  Instr().SetProgramMap(128, 3);
  EXPECT_EQ(Instr().GetProgramMap(5), 9);
  EXPECT_EQ(Instr().GetProgramMap(127), 127);
}

// --- Snapshots -------------------------------------------------------------------------------

class SnapshotTest : public InstrTest {
 protected:
  SnapshotTest() {
    // Entering the engine registers each fader with the instrument's panel sources.
    for (KSModul*& fader : faders) {
      fader = module->InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
    }
  }
  void SetPositions(int a, int b) {
    faders[0]->GetRuntime()->position = a;
    faders[1]->GetRuntime()->position = b;
  }
  int Id(int i) const { return static_cast<int>(faders[i]->GetId()); }

  KSModul* faders[2] = {};
};

TEST_F(SnapshotTest, StoreKeepsPositionsAndRecallMovesThePanelSourcesWhileReplaying) {
  SetPositions(10, 100);
  Instr().StoreSnapshot(4, "Soft");
  SetPositions(20, 30);
  Instr().StoreSnapshot(9, "");
  EXPECT_EQ(Instr().GetSnapshot(), 9);
  EXPECT_EQ(Instr().GetLastSnapshot(), 9);
  EXPECT_EQ(Instr().GetSnapshotName(4), "Soft");
  Calls().clear();
  Instr().RecallSnapshot(4);
  EXPECT_EQ(Calls(), (std::vector<TCall>{{'p', Id(0), 10, 1, 0}, {'p', Id(1), 100, 1, 0}}));
  EXPECT_EQ(Instr().GetSnapshot(), 4);
  EXPECT_FALSE(replayEngine->IsReplaying());
}

TEST_F(SnapshotTest, RecallingAnEmptySlotOnlyChangesTheCurrentNumber) {
  Instr().StoreSnapshot(2, "A");
  Instr().DeleteSnapshot(2);
  EXPECT_EQ(Instr().GetLastSnapshot(), -1);
  EXPECT_EQ(Instr().GetSnapshotName(2), "");
  Calls().clear();
  Instr().RecallSnapshot(2);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Instr().GetSnapshot(), 2);
}

TEST_F(SnapshotTest, NumbersOutsideTheSlotsAndStoredPositionsOutOfRangeAreSafe) {
  Instr().StoreSnapshot(128, "x");
  Instr().StoreSnapshot(-1, "x");
  EXPECT_EQ(Instr().GetLastSnapshot(), -1);
  Instr().RecallSnapshot(200);
  EXPECT_EQ(Instr().GetSnapshot(), 0);
  Instr().StoreSnapshot(0, "A");
  faders[0]->GetPositionTable()[0] = 5000;  // as a damaged file could hold it
  faders[1]->GetPositionTable()[0] = -7;
  Calls().clear();
  Instr().RecallSnapshot(0);
  EXPECT_EQ(Calls(), (std::vector<TCall>{{'p', Id(0), 127, 1, 0}, {'p', Id(1), 0, 1, 0}}));
}

TEST_F(SnapshotTest, RecallSendsTheProgramOnlyWithPanelToMidiOutAndAChannel) {
  Instr().StoreSnapshot(3, "A");
  Instr().RecallSnapshot(3);
  Instr().SetPanelToMidiOut(true);
  Instr().RecallSnapshot(3);
  Instr().AddReceiveChannel(5);
  Instr().RecallSnapshot(3);
  EXPECT_EQ(out.programs, (std::vector<std::vector<int>>{{0, 5, 3}}));
  EXPECT_TRUE(faders[0]->IsPanelToMidiOut());  // the option reached the panel elements
}

// --- Options -------------------------------------------------------------------------------------

TEST_F(SnapshotTest, OptionsReachTheSourcesThatTakeThem) {
  faders[1]->Mute();  // out of the engine: the module itself keeps the option
  ASSERT_EQ(faders[1]->GetRuntime(), nullptr);
  Instr().SetIncremental(true);
  Instr().SetSoftTakeover(true);
  Instr().SetRemoteToMidiOut(true);
  EXPECT_TRUE(faders[0]->IsIncremental());
  EXPECT_TRUE(faders[1]->IsRemoteToMidiOut());
  EXPECT_EQ(faders[0]->GetRuntime()->option, 1);
  EXPECT_EQ(faders[1]->GetSourceOption(), 1);
  Instr().SetSoftTakeover(false);
  EXPECT_EQ(faders[0]->GetRuntime()->option, 0);
  EXPECT_EQ(faders[1]->GetSourceOption(), 0);
}

TEST_F(InstrTest, MidiLearnIsTakenOnce) {
  Instr().SetMidiLearn(true);
  EXPECT_TRUE(Instr().IsMidiLearn());
  EXPECT_TRUE(Instr().TakeMidiLearn());
  EXPECT_FALSE(Instr().TakeMidiLearn());
  EXPECT_FALSE(Instr().IsMidiLearn());
}

}  // namespace
