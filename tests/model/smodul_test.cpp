// The structure tree's modules: creation from every catalogue kind, the kind-specific defaults,
// the audio channels, mono and poly, mute, the edit bracket, selection and the tree walks.
#include "model/smodul.h"
#include "model/kind_ids.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_engine.h"
#include "model/module_record.h"
#include "model/ports.h"
#include "tests/support/tstr_printer.h"

namespace {

class Tree : public ::testing::Test {
 protected:
  Tree() : ensemble(FakeFactory()) {}
  ~Tree() override { FakeSettings() = {}; }

  TFakeEngine& Engine() { return static_cast<TFakeEngine&>(ensemble.GetEngineCore()); }
  KSModul& Root() { return ensemble.GetRoot(); }
  KSModul& Insert(int group, int index, KSModul* parent = nullptr) {
    KSModul* m = (parent ? parent : &Root())->InsertModule(group, index, kPlaceAtNewChild, false);
    EXPECT_NE(m, nullptr) << group << "/" << index;
    return *m;
  }
  bool InEngine(const KSModul& m) {
    return std::find(Engine().entries.begin(), Engine().entries.end(), &m) !=
           Engine().entries.end();
  }
  // Makes `m` live: its first out-port feeds a voice combiner that feeds a tape deck, a sink,
  // next to it (the live analysis keeps only modules whose signal reaches an output).
  void FeedSink(KSModul& m) {
    KSModul& sum =
        Insert(kGroupProcessing, kIndexVoiceCombiner, m.GetParent());  // "}": poly in, mono out
    KSModul& tape = Insert(kGroupProcessing, kIndexTapedeck1,
                           m.GetParent());  // "Tapedeck 1": in-port 3 records
    ASSERT_EQ(sum.GetInPort(0)->Connect(*m.GetOutPort(0)), 0);
    ASSERT_EQ(tape.GetInPort(3)->Connect(*sum.GetOutPort(0)), 0);
  }
  bool OnPanel(KSModul& m) {
    KSModul& instr = m.GetOwnerInstr();
    for (int i = 0; i < instr.GetPanelControlCount(); ++i) {
      if (instr.GetPanelControl(i) == &m) return true;
    }
    return false;
  }

  KEnsemble ensemble;
};

int StyleOfClass(int classCode) {
  switch (classCode) {
    case kClassFader:
      return kStyleFader;
    case kClassButton:
      return kStyleToggle;
    case kClassSwitch:
      return kStyleSwitch;
    case kClassLamp:
      return kStyleLampRed;
    case kClassMeter:
      return kStyleMeter;
    case kClassSample:
      return kStyleSample;
    case kClassMacro:
      return kStyleMacroFrame;
    default:
      return kStyleNone;
  }
}

void ExpectPortsFromDescriptor(const KSModul& m, const ModuleDescriptor& d) {
  ASSERT_EQ(m.GetInPortCount(), static_cast<int>(d.inPorts.size()));
  ASSERT_EQ(m.GetOutPortCount(), static_cast<int>(d.outPorts.size()));
  for (int i = 0; i < m.GetInPortCount(); ++i) {
    const KInPort& p = *m.GetInPort(i);
    EXPECT_EQ(p.GetKind(), d.inPorts[i].kind) << "in-port " << i;
    EXPECT_EQ(p.GetIndex(), d.inPorts[i].index) << "in-port " << i;
    EXPECT_EQ(p.GetName(), d.inPorts[i].name) << "in-port " << i;
    EXPECT_EQ(p.GetInfo(), d.inPorts[i].help) << "in-port " << i;
    EXPECT_EQ(p.GetPortDescriptor(), &d.inPorts[i]);
  }
  for (int i = 0; i < m.GetOutPortCount(); ++i) {
    const KOutPort& p = *m.GetOutPort(i);
    EXPECT_EQ(p.GetKind(), d.outPorts[i].kind) << "out-port " << i;
    EXPECT_EQ(p.GetIndex(), d.outPorts[i].index) << "out-port " << i;
    EXPECT_EQ(p.GetName(), d.outPorts[i].name) << "out-port " << i;
  }
}

// Every kind of the catalogue, inserted into a macro: name, ports, engine counts, mono flag,
// control style and panel listing come from its descriptor. Unwired, only the sinks and the
// always-live panel elements are live and in the engine.
TEST_F(Tree, EveryKindIsMadeFromItsDescriptor) {
  const struct {
    int group;
    int last;
  } ranges[] = {{kGroupProcessing, kIndexBeatLoop},
                {kGroupSources, kSourceSpread},
                {kGroupMacro, 0},
                {kGroupInTerminal, kTerminalPolyEvent},
                {kGroupOutTerminal, kTerminalPolyEvent},
                {kGroupSwitch, kSwitchEvent8},
                {kGroupInstrument, 0}};
  KSModul* macro = nullptr;
  int kinds = 0;
  for (const auto& range : ranges) {
    for (int index = 0; index <= range.last; ++index) {
      if (range.group == 0 && (index == kIndexAudioIn || index == kIndexAudioOut)) continue;
      if (IsRenumberedKind(range.group, index)) continue;  // read as other kinds, never made
      if (!macro || macro->GetChildCount() == KSModul::kMaxInsertedChildren) {
        macro = &Insert(kGroupMacro, 0);
      }
      SCOPED_TRACE(std::to_string(range.group) + "/" + std::to_string(index));
      KSModul& m = Insert(range.group, index, macro);
      const ModuleDescriptor* d = m.GetDescriptor();
      ASSERT_NE(d, nullptr);
      ++kinds;
      EXPECT_EQ(m.GetName(), d->name);
      EXPECT_EQ(m.GetInfo(), d->help);
      EXPECT_EQ(m.GetEventRecords(), range.group == 9 ? 0 : d->eventRecords);
      EXPECT_EQ(m.GetAudioInputs(), range.group == 9 ? 0 : d->audioInputs);
      EXPECT_EQ(m.GetStateValues(), range.group == 9 ? 0 : d->stateValues);
      const bool sink = range.group == 0 && (index == 80 || index == 81 || index == 170);
      const bool alwaysLive = range.group == 7 || (range.group == 1 && (index == 1 || index == 17));
      EXPECT_EQ(m.IsInactive(), !sink && !alwaysLive);
      EXPECT_EQ(InEngine(m), sink || alwaysLive);
      if (range.group == kGroupInstrument) {
        EXPECT_EQ(&m.GetInstr().GetModule(), &m);
        EXPECT_EQ(m.GetInstr().GetVoices(), KInstr::kInstrumentVoices);
        continue;
      }
      EXPECT_EQ(&m.GetInstr(), &Root().GetInstr());
      EXPECT_EQ(m.IsMono(), d->monoDefault);
      ExpectPortsFromDescriptor(m, *d);
      EXPECT_EQ(m.GetCtrlStyle(), StyleOfClass(d->classCode));
      EXPECT_EQ(OnPanel(m), d->classCode != kClassOrdinary);
    }
  }
  EXPECT_GT(kinds, 200);
}

// Kinds whose defaults go beyond their descriptor.
TEST_F(Tree, KindDefaultsAndPanelAppearance) {
  struct Case {
    int group, index;
    int style;
    bool labelShown, valueShown;
    float low, high;
  };
  const Case cases[] = {
      {1, 1, kStyleFader, true, true, 0, 1},       // Fader
      {1, 17, kStyleToggle, true, false, 0, 1},    // Button
      {7, 1, kStyleSwitch, true, false, 0, 1},     // Switch 2
      {0, 152, kStyleLampRed, true, true, 0, 1},   // Lmp
      {0, 154, kStyleMeter, true, true, -40, 0},   // Mtr: dB
      {0, 130, kStyleSample, true, true, 0, 20},   // Sampler: buffer length
      {4, 0, kStyleMacroFrame, true, true, 0, 1},  // Macro
      {0, 79, kStyleNone, true, true, 0, 1000},    // Static Delay
      {0, 166, kStyleNone, true, true, 0, 200},    // Diffuser Delay
      {0, 168, kStyleNone, true, true, 200, 100},  // event "S"
      {0, 158, kStyleNone, true, true, 0, 127},    // MIDI out "Note"
      {0, 159, kStyleNone, true, true, -2, 2},     // MIDI out "Pitchbend"
      {1, 0, kStyleNone, true, true, 1, 1},        // constant "1"
      {1, 7, kStyleNone, true, true, 0, 127},      // NotePitch
      {1, 10, kStyleNone, true, true, -2, 2},      // PitchBend
      {1, 21, kStyleNone, true, true, 1, 1},       // Sync
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.index));
    KSModul& m = Insert(c.group, c.index);
    EXPECT_EQ(m.GetCtrlStyle(), c.style);
    EXPECT_EQ(m.IsLabelShown(), c.labelShown);
    EXPECT_EQ(m.IsValueShown(), c.valueShown);
    EXPECT_EQ(m.GetLowValue(), c.low);
    EXPECT_EQ(m.GetHighValue(), c.high);
    if (float* table = m.GetValueTable()) {
      EXPECT_EQ(table[0], c.low);
      EXPECT_FLOAT_EQ(table[127], c.high);
    }
  }
  KSModul& sync = Insert(kGroupSources, kSourceSync);
  EXPECT_EQ(sync.GetSyncSetting(0), 12);
  EXPECT_EQ(sync.GetSyncSetting(1), 6);
  KSModul& notePitch = Insert(kGroupSources, kSourceNotePitch);
  EXPECT_FLOAT_EQ(notePitch.GetValueTable()[64], 64.0f);
  KSModul& pitchBend = Insert(kGroupSources, kSourcePitchBend);
  EXPECT_EQ(pitchBend.GetValueTable()[64], 0.0f);  // no bend at the centre
  KSModul& button = Insert(kGroupSources, kSourceButton);
  EXPECT_NE(button.GetPositionTable(), nullptr);
  EXPECT_EQ(button.GetValueTable(), nullptr);
  KSModul& sw = Insert(kGroupSwitch,
                       kSwitchAudio3);  // "Switch 3": only the first input is routed, at position 2
  EXPECT_EQ(sw.GetStoredPosition(), 2);
  EXPECT_FALSE(sw.GetInPort(0)->IsSwitchedOff());
  EXPECT_TRUE(sw.GetInPort(1)->IsSwitchedOff() && sw.GetInPort(2)->IsSwitchedOff());
  EXPECT_TRUE(sw.GetInPort(1)->IsInactive());
}

TEST_F(Tree, AudioChannelsFollowTheDriver) {
  FakeSettings().outputs = 8;
  ensemble.SetAudioPort(kDriverNone);  // a driver with eight outputs
  KSModul* in = Root().InsertModule(0, kIndexAudioIn, kPlaceInTerminal, false);
  KSModul* out = Root().InsertModule(0, kIndexAudioOut, kPlaceOutTerminal, false);
  ensemble.SetAudioIn(in);
  ensemble.SetAudioOut(out);
  ASSERT_EQ(out->GetInPortCount(), 10);
  for (int i = 2; i < 10; ++i) EXPECT_FALSE(out->GetInPort(i)->IsDisabled());

  EXPECT_EQ(out->GetInPort(7)->Connect(*in->GetOutPort(1)), 0);  // channel 6

  // Two outputs: the Audio Out keeps the channels beyond them up to the wired one, disabled.
  FakeSettings().inputs = 1;
  FakeSettings().outputs = 2;
  ensemble.SetAudioPort(kDriverNone);
  EXPECT_FALSE(in->GetOutPort(0)->IsDisabled());
  EXPECT_TRUE(in->GetOutPort(1)->IsDisabled());
  ASSERT_EQ(out->GetInPortCount(), 8);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(out->GetInPort(i)->IsDisabled(), i >= 4) << i;
  EXPECT_FALSE(out->GetInPort(0)->IsDisabled());  // Tune and Master are never disabled
  EXPECT_TRUE(out->GetInPort(7)->IsFedBy(*in->GetOutPort(1)));
  EXPECT_EQ(out->GetInPort(2)->GetName(), "L");
  out->GetInPort(7)->Disconnect(*in->GetOutPort(1));
  ensemble.SetAudioPort(kDriverNone);
  EXPECT_EQ(out->GetInPortCount(), 4);  // nothing holds them any more
  EXPECT_EQ(out->GetInPort(2)->Connect(*in->GetOutPort(0)), 0);
  EXPECT_TRUE(InEngine(*in) && InEngine(*out));
  EXPECT_FALSE(in->IsMuted() || out->IsMuted());
}

// The outermost bracket holds the engine lock; only its end brings the engine up to date.
TEST_F(Tree, NestedBracketsRebuildOnceAtTheOutermostEnd) {
  Root().BeginEdit();
  Root().BeginEdit();
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth);
  FeedSink(saw);
  EXPECT_FALSE(InEngine(saw));
  EXPECT_TRUE(saw.IsInactive());
  Root().EndEdit();
  EXPECT_FALSE(InEngine(saw));
  EXPECT_EQ(Engine().nesting, 1);
  Root().EndEdit();
  EXPECT_TRUE(InEngine(saw));
  EXPECT_EQ(Engine().nesting, 0);
  EXPECT_EQ(ensemble.EditNesting(), 0);
}

// The options share their flag bytes with the bits the MIDI thread reads under the engine
// lock: each setter writes under the lock and leaves those bits alone. A module outside the
// tree (one being read) is written without the lock.
TEST_F(Tree, OptionSettersWriteUnderTheEngineLock) {
  struct Case {
    const char* name;
    void (*set)(KSModul&);
    bool (*check)(const KSModul&);
  };
  const Case cases[] = {
      {"lock", [](KSModul& m) { m.SetPanelLocked(true); },
       [](const KSModul& m) { return m.IsPanelLocked(); }},
      {"open", [](KSModul& m) { m.SetPanelOpen(true); },
       [](const KSModul& m) { return m.IsPanelOpen(); }},
      {"on top", [](KSModul& m) { m.SetPanelOnTop(true); },
       [](const KSModul& m) { return m.IsPanelOnTop(); }},
      {"label", [](KSModul& m) { m.SetLabelShown(false); },
       [](const KSModul& m) { return !m.IsLabelShown(); }},
      {"value", [](KSModul& m) { m.SetValueShown(false); },
       [](const KSModul& m) { return !m.IsValueShown(); }},
      {"small", [](KSModul& m) { m.SetSmallDesign(true); },
       [](const KSModul& m) { return m.IsSmallDesign(); }},
      {"shown", [](KSModul& m) { m.SetControlShown(false); },
       [](const KSModul& m) { return !m.IsControlShown(); }},
      {"interpolation", [](KSModul& m) { m.SetInterpolation(3); },
       [](const KSModul& m) { return m.GetInterpolation() == 3; }},
      {"loop", [](KSModul& m) { m.SetLoop(true); }, [](const KSModul& m) { return m.IsLoop(); }},
      {"direction", [](KSModul& m) { m.SetPlayDirection(2); },
       [](const KSModul& m) { return m.GetPlayDirection() == 2; }},
      {"save sample", [](KSModul& m) { m.SetSaveSample(true); },
       [](const KSModul& m) { return m.IsSaveSample(); }},
      {"looped", [](KSModul& m) { m.SetLoopedWaveform(true); },
       [](const KSModul& m) { return m.IsLoopedWaveform(); }},
      {"reduction", [](KSModul& m) { m.SetAutoVoiceReduction(true); },
       [](const KSModul& m) { return m.IsAutoVoiceReduction(); }},
  };
  KSModul& fader = Insert(kGroupSources, kSourceFader);
  const auto remoteBits = [](const KSModul& m) {
    return std::to_string(m.IsRemote()) + std::to_string(m.GetRemoteType()) +
           std::to_string(m.IsIncremental()) + std::to_string(m.IsPanelToMidiOut()) +
           std::to_string(m.IsRemoteToMidiOut());
  };
  fader.SetRemote(true);
  fader.SetRemoteType(2);
  fader.SetIncremental(true);
  fader.SetPanelToMidiOut(true);
  fader.SetRemoteToMidiOut(true);
  auto* loose = new KSModul(ensemble, &Root());  // not one of the root's children
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string remote = remoteBits(fader);
    int locks = Engine().locks;
    c.set(fader);
    EXPECT_GT(Engine().locks, locks);
    EXPECT_TRUE(c.check(fader));
    EXPECT_EQ(remoteBits(fader), remote);
    locks = Engine().locks;
    c.set(*loose);
    EXPECT_EQ(Engine().locks, locks);
  }
  KSModul::DeleteSubtree(loose);
}

TEST_F(Tree, MonoAndPolyReachTheSubtreeAndTheMacroPorts) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(4, 1, 1);
  KSModul& macro = Insert(kGroupMacro, 0, &instrument);
  KSModul* terminal = macro.InsertModule(kGroupInTerminal, 1, kPlaceInTerminal, false);
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, &macro);
  KSModul& fader = Insert(kGroupSources, kSourceFader, &macro);  // mono and not switchable
  ASSERT_NE(terminal, nullptr);
  FeedSink(saw);
  ASSERT_NE(saw.GetRuntime(), nullptr);
  EXPECT_EQ(saw.GetRuntime()->voices, 4);

  macro.SetMono();
  EXPECT_TRUE(saw.IsMono() && terminal->IsMono() && macro.IsMono());
  EXPECT_EQ(saw.GetRuntime()->voices, 1);  // the entry was made again
  EXPECT_EQ(macro.GetInPort(0)->GetKind(), kMonoAudio);
  EXPECT_EQ(terminal->GetOutPort(0)->GetKind(), kMonoAudio);
  EXPECT_TRUE(fader.IsMono());

  macro.SetPoly();
  EXPECT_FALSE(saw.IsMono() || terminal->IsMono());
  EXPECT_EQ(saw.GetRuntime()->voices, 4);
  EXPECT_EQ(macro.GetInPort(0)->GetKind(), kPolyAudio);
  EXPECT_EQ(terminal->GetOutPort(0)->GetKind(), kPolyAudio);
  EXPECT_TRUE(fader.IsMono());

  // The macro port leads its terminal as well.
  macro.GetInPort(0)->SetMono();
  EXPECT_TRUE(terminal->IsMono());
}

TEST_F(Tree, MuteTakesTheSubtreeOutAndTerminalsFollowTheirPorts) {
  KSModul& macro = Insert(kGroupMacro, 0);
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, &macro);
  KSModul* terminal = macro.InsertModule(kGroupInTerminal, 3, kPlaceInTerminal, false);
  ASSERT_NE(terminal, nullptr);
  FeedSink(saw);
  ASSERT_TRUE(InEngine(saw));
  macro.Mute();
  EXPECT_TRUE(saw.IsMuted() && terminal->IsMuted());
  EXPECT_FALSE(InEngine(saw));
  EXPECT_TRUE(macro.GetInPort(0)->IsMuted());  // the terminal's port
  macro.Unmute();
  EXPECT_TRUE(InEngine(saw));
  EXPECT_FALSE(macro.GetInPort(0)->IsMuted());

  macro.GetInPort(0)->Mute();
  EXPECT_TRUE(terminal->IsMuted());
  EXPECT_FALSE(saw.IsMuted());
  macro.GetInPort(0)->Unmute();
  EXPECT_FALSE(terminal->IsMuted());

  KSModul* out = Root().InsertModule(0, kIndexAudioOut, kPlaceOutTerminal, false);
  out->Mute();
  EXPECT_EQ(Engine().resetBuffers, 1);
}

// A full engine leaves a module outside; nothing the tree does with it may fail.
TEST_F(Tree, ModulesTheEngineRefusesStayUsable) {
  FakeSettings().capacity = 1;
  ensemble.SetAudioPort(kDriverNone);
  KSModul& first = Insert(kGroupSources, kSourceFader);  // a Fader is always live
  KSModul& second = Insert(kGroupSources, kSourceFader);
  EXPECT_NE(first.GetRuntime(), nullptr);
  EXPECT_EQ(second.GetRuntime(), nullptr);
  second.Mute();
  second.Unmute();
  second.UpdateUsage(ensemble.GetAudioInOut());
  EXPECT_EQ(second.GetUsage(), 0.0f);
  EXPECT_TRUE(Root().DeleteChild(&first, false));
  EXPECT_TRUE(InEngine(second));  // the freed entry goes to the waiting module
}

TEST_F(Tree, SelectionChoosesTheCurrentInstrument) {
  KSModul& a = Insert(kGroupInstrument, 0);
  KSModul& b = Insert(kGroupInstrument, 0);
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth);
  Root().DeselectAll();
  a.Select();
  EXPECT_EQ(ensemble.GetCurrentInstr(), &a.GetInstr());
  b.Select();
  EXPECT_EQ(ensemble.GetCurrentInstr(), nullptr);  // two differ
  Root().DeselectAll();
  EXPECT_FALSE(a.IsSelected() || b.IsSelected() || saw.IsSelected());
  saw.Select();
  EXPECT_EQ(ensemble.GetCurrentInstr(), &Root().GetInstr());
}

TEST_F(Tree, WalksFindModulesAndSumUsage) {
  KSModul& i1 = Insert(kGroupInstrument, 0);
  KSModul& macro = Insert(kGroupMacro, 0);
  KSModul& i2 = Insert(kGroupInstrument, 0, &macro);
  KSModul& i3 = Insert(kGroupInstrument, 0);
  for (KSModul* i : {&i1, &i3}) i->SetAutoVoiceReduction(true);
  i2.SetAutoVoiceReduction(true);
  i2.GetInstr().SetVoices(1, 1, 1);  // cannot lose a voice
  EXPECT_EQ(Root().FindPolyInstrument(nullptr), &i1);
  EXPECT_EQ(Root().FindPolyInstrument(&i1), &i3);
  EXPECT_EQ(Root().FindPolyInstrument(&i3), nullptr);

  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, &macro);
  EXPECT_EQ(Root().FindById(saw.GetId()), &saw);
  EXPECT_EQ(macro.FindById(i1.GetId()), nullptr);  // not in that subtree
  EXPECT_EQ(Root().FindById(12345), nullptr);

  KSModul& sine = Insert(kGroupProcessing, kIndexSine, &macro);
  FeedSink(saw);
  FeedSink(sine);
  ensemble.GetAudioInOut().SetMeasuring(true);
  Root().UpdateUsage(ensemble.GetAudioInOut());
  const float sawUsage = saw.GetRuntime()->entry + 0.25f;
  const float sineUsage = sine.GetRuntime()->entry + 0.25f;
  float sinks = 0;  // the two voice combiners and tape decks
  for (int i = 0; i < macro.GetChildCount(); ++i) {
    KSModul& m = *macro.GetChild(i);
    if (m.IsIndex(69) || m.IsIndex(80)) sinks += m.GetRuntime()->entry + 0.25f;
  }
  EXPECT_EQ(saw.GetUsage(), sawUsage);
  EXPECT_EQ(macro.GetUsage(), sawUsage + sineUsage + sinks);
  EXPECT_EQ(Root().GetUsage(), sawUsage + sineUsage + sinks);
}

TEST_F(Tree, InstrumentVoicesAreClampedAndReachTheEngine) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, &instrument);
  FeedSink(saw);
  instrument.SetVoiceSettings(100, 200, 300);
  instrument.UpdateInstrVoices();
  EXPECT_EQ(instrument.GetInstr().GetVoices(), KInstr::kMaxVoices);
  EXPECT_EQ(instrument.GetInstr().GetMaxUnison(), KInstr::kMaxVoices);
  EXPECT_EQ(saw.GetRuntime()->voices, KInstr::kMaxVoices);
  instrument.GetInstr().SetVoices(0, -1, 0);
  EXPECT_EQ(instrument.GetInstr().GetVoices(), 1);
  EXPECT_EQ(instrument.GetInstr().GetMaxUnison(), 1);
  EXPECT_EQ(saw.GetRuntime()->voices, 1);
}

// Each overload takes one voice from the next instrument with automatic reduction, in tree
// order and round again; instruments without the option or with one voice are passed over.
TEST_F(Tree, VoiceReductionCyclesThroughTheInstruments) {
  KSModul& a = Insert(kGroupInstrument, 0);
  KSModul& skipped = Insert(kGroupInstrument, 0);
  KSModul& macro = Insert(kGroupMacro, 0);
  KSModul& b = Insert(kGroupInstrument, 0, &macro);
  for (KSModul* m : {&a, &skipped, &b}) m->GetInstr().SetVoices(3, 2, 1);
  a.SetAutoVoiceReduction(true);
  b.SetAutoVoiceReduction(true);
  std::string order;
  while (ensemble.ReduceVoices()) {
    order += std::to_string(a.GetInstr().GetVoices()) + std::to_string(b.GetInstr().GetVoices());
  }
  EXPECT_EQ(order,
            "23"
            "22"
            "12"
            "11");
  EXPECT_EQ(skipped.GetInstr().GetVoices(), 3);
  EXPECT_EQ(a.GetInstr().GetMaxUnison(), 1);  // the unison settings apply again with voices
}

}  // namespace
