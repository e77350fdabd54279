// The tick's fast path computes what its reference path computes, bit for bit.
//
// Two ensembles are built alike from one random seed: modules of random kinds of every family
// in the root and in instruments of several polyphonies, random wires (feedback loops too),
// constants, switches, and random values sent to the event in-ports. One renders through the
// tick's reference path (the list's arrays walked frame by frame, the lane plan built afresh
// for every block), the other through the kept plan and the flat records. Between blocks both
// get the same edits: wires added and removed, modules muted and unmuted, switches moved,
// voices changed, new values sent. After every block the captured output and every state word
// of every entry must hold the same bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "capture_device.h"
#include "engine/engine_core.h"
#include "engine/routine_table.h"
#include "engine/sources.h"
#include "model/catalogue.h"
#include "model/instr.h"
#include "model/ports.h"
#include "routine_harness.h"

namespace {

constexpr int kSwitch3 = 2;        // switch kinds are group 7; this one has three inputs
constexpr int kConstant = 0;       // group 1
constexpr int kAudioTerminal = 1;  // group 6
constexpr int kRateCodes[] = {0, 8, 13};
constexpr uint32_t kBlockLengths[] = {1, 7, 64, 100};
constexpr int kVoiceCounts[] = {1, 3, 8, 9, 16};

// Group-0 kinds that stand apart: the Audio In and Out (placed by the driver) and the MIDI
// outputs (which reach a device).
bool Excluded(int kind) {
  return kind == kIndexAudioIn || kind == kIndexAudioOut ||
         (kind >= kIndexMidiOutController && kind <= kIndexMidiOutPitchbend);
}

// The group-0 kinds the catalogue knows, except the excluded ones.
std::vector<int> Kinds() {
  std::vector<int> kinds;
  for (int kind = 0; kind < kAudioRoutineSlots; ++kind) {
    if (!Excluded(kind) && FindModuleDescriptor(nullptr, kGroupProcessing, kind)) {
      kinds.push_back(kind);
    }
  }
  return kinds;
}

// Bits of a float, for comparisons that also hold for NaN.
uint32_t Bits(float x) {
  return std::bit_cast<uint32_t>(x);
}

// One of the two ensembles; every random choice comes from the caller, so both take the same.
class TSide {
 public:
  explicit TSide(bool reference) : ensemble(CaptureFactory()) {
    Driver().SetMaxUsage(1 << 30);
    EngineCoreOf(ensemble).tickReference = reference;
  }

  TCaptureDriver& Driver() { return dynamic_cast<TCaptureDriver&>(ensemble.GetAudioInOut()); }
  TEngineCore& Core() { return EngineCoreOf(ensemble); }

  KEnsemble ensemble;
  std::vector<KSModul*> modules;      // every module in insertion order
  std::vector<KSModul*> instruments;  // the instruments
  std::vector<KSModul*> switches;
  std::vector<std::vector<int>> parents;   // per parent (the instruments, then the root): modules
  std::vector<std::pair<int, int>> wires;  // pairs of (module, port) numbers, packed
};

class TickPaths : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    random.seed(static_cast<uint32_t>(GetParam()) * 7919u + 17u);
    TCaptureSettings& settings = CaptureSettings();
    saved = settings;
    settings.captureFrames = 1 << 14;
    sides[0] = std::make_unique<TSide>(true);
    sides[1] = std::make_unique<TSide>(false);
  }
  void TearDown() override {
    sides[0].reset();
    sides[1].reset();
    CaptureSettings() = saved;
  }

  int Pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
  float Value() {
    static constexpr float kScales[] = {1.0f, 12.0f, 60.0f, 127.0f};
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random) * kScales[Pick(4)];
  }

  // Runs `edit(side)` on both sides.
  template <typename Edit>
  void Both(Edit edit) {
    for (auto& side : sides) edit(*side);
  }

  void Build();
  void JoinEngine();
  void Wire(int from, int out, int to, int in);
  void RandomWire();
  void SendValues(int module);
  void Edit();
  void CompareBlock(int block);

  std::mt19937 random;
  std::unique_ptr<TSide> sides[2];
  TCaptureSettings saved;
  std::vector<int> kinds = Kinds();
};

// Modules of random kinds in the root and in two or three instruments, then random wires.
void TickPaths::Build() {
  const int rate = kRateCodes[Pick(3)];
  Both([&](TSide& side) { side.Driver().SetRate(rate); });
  const int instruments = 2 + Pick(2);
  for (int i = 0; i < instruments; ++i) {
    const int voices = kVoiceCounts[Pick(5)];
    Both([&](TSide& side) {
      KSModul* instrument =
          side.ensemble.GetRoot().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
      instrument->GetInstr().SetVoices(voices, 1, 1);
      side.instruments.push_back(instrument);
    });
  }
  Both([&](TSide& side) {
    KSModul* out = side.ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioOut,
                                                        kPlaceOutTerminal, false);
    side.ensemble.SetAudioOut(out);
    side.modules.push_back(out);
  });
  Both([&](TSide& side) { side.parents.assign(instruments + 1, {}); });
  // Every instrument sounds through an out-terminal into both channels of the Audio Out.
  for (int i = 0; i < instruments; ++i) {
    Both([&](TSide& side) {
      KSModul* terminal = side.instruments[i]->InsertModule(kGroupOutTerminal, kAudioTerminal,
                                                            kPlaceOutTerminal, false);
      side.parents[i].push_back(static_cast<int>(side.modules.size()));
      side.modules.push_back(terminal);
      side.instruments[i]->GetOutPort(0)->Connect(*side.modules[0]->GetInPort(2 + i % 2));
    });
  }
  const int count = 16 + Pick(16);
  for (int m = 0; m < count; ++m) {
    const int where = Pick(instruments + 1);  // the last: the root
    const int choice = Pick(10);
    const int group = choice == 0 ? kGroupSources : (choice == 1 ? kGroupSwitch : 0);
    const int index = group == kGroupSources  ? kConstant
                      : group == kGroupSwitch ? kSwitch3
                                              : kinds[Pick(static_cast<int>(kinds.size()))];
    const bool mono = Pick(4) == 0;
    Both([&](TSide& side) {
      KSModul& parent = where < instruments ? *side.instruments[where] : side.ensemble.GetRoot();
      KSModul* module = parent.InsertModule(group, index, kPlaceAtNewChild, false);
      if (!module) return;  // a kind the parent refuses (both sides alike)
      if (mono && group == kGroupProcessing) module->SetMono();
      side.parents[where].push_back(static_cast<int>(side.modules.size()));
      side.modules.push_back(module);
      if (group == kGroupSwitch) side.switches.push_back(module);
    });
  }
  JoinEngine();
  const int wires = 40 + Pick(30);
  for (int w = 0; w < wires; ++w) RandomWire();
  for (int m = 0; m < static_cast<int>(sides[0]->modules.size()); ++m) SendValues(m);
}

// Every unmuted module of the engine groups joins the engine, live or not (the live analysis
// leaves out what reaches no output).
void TickPaths::JoinEngine() {
  Both([](TSide& side) {
    for (KSModul* module : side.modules) {
      if (module->IsEngineGroup() && !module->IsMuted() && !module->GetRuntime()) {
        if (side.Driver().AddModule(*module)) module->JoinInstrument();
      }
    }
  });
}

// Out-port `out` of module `from` to in-port `in` of module `to`; refused wires change nothing.
void TickPaths::Wire(int from, int out, int to, int in) {
  Both([&](TSide& side) {
    KSModul& source = *side.modules[from];
    KSModul& destination = *side.modules[to];
    if (out >= source.GetOutPortCount() || in >= destination.GetInPortCount()) return;
    if (destination.GetInPort(in)->Connect(*source.GetOutPort(out)) == 0) {
      side.wires.push_back({from * 100 + out, to * 100 + in});
    }
  });
}

// Mostly audio to audio, always within one parent (wires never cross an instrument's border).
void TickPaths::RandomWire() {
  const std::vector<int>& members =
      sides[0]->parents[Pick(static_cast<int>(sides[0]->parents.size()))];
  if (members.empty()) return;
  const int from = members[Pick(static_cast<int>(members.size()))];
  const int to = members[Pick(static_cast<int>(members.size()))];
  const KSModul& source = *sides[0]->modules[from];
  const KSModul& destination = *sides[0]->modules[to];
  const int outs = source.GetOutPortCount();
  const int ins = destination.GetInPortCount();
  if (outs == 0 || ins == 0) return;
  int out = Pick(outs);
  int in = Pick(ins);
  for (int attempt = 0; attempt < 4 && Pick(5) != 0; ++attempt) {
    if (source.GetOutPort(out)->IsAudio() && destination.GetInPort(in)->IsAudio()) break;
    out = Pick(outs);
    in = Pick(ins);
  }
  Wire(from, out, to, in);
}

// Random values into every event in-port of every voice, through the setters, and into the
// constants.
void TickPaths::SendValues(int m) {
  const KSModul& first = *sides[0]->modules[m];
  std::vector<float> values;
  const CtrlSourceRec* record = first.GetRuntime();
  const int voices = record ? record->voices : 0;
  for (int in = 0; in < first.GetInPortCount(); ++in) {
    for (int v = 0; v < voices; ++v) values.push_back(Value());
  }
  const float low = Value();
  Both([&](TSide& side) {
    KSModul& module = *side.modules[m];
    CtrlSourceRec* runtime = module.GetRuntime();
    if (!runtime) return;
    if (module.IsType(kGroupSources, kConstant)) {
      module.SetLowValue(low);
      SendCtrlValue(module);
      return;
    }
    TAudioLockGuard lock(side.Core());
    size_t next = 0;
    for (int in = 0; in < module.GetInPortCount(); ++in) {
      const KInPort& port = *module.GetInPort(in);
      for (int v = 0; v < voices; ++v) {
        const float value = values[next++];
        if (port.IsEvent() && port.GetIndex() >= 0 && v < runtime->voices) {
          side.Core().GetSetter(port.GetIndex())(runtime, v, value);
        }
      }
    }
  });
}

// One random edit on both sides.
void TickPaths::Edit() {
  const int n = static_cast<int>(sides[0]->modules.size());
  switch (Pick(6)) {
    case 0:
      RandomWire();
      break;
    case 1: {
      const int count = static_cast<int>(sides[0]->wires.size());
      if (count == 0) break;
      const int w = Pick(count);
      Both([&](TSide& side) {
        const auto [from, to] = side.wires[w];
        KOutPort& out = *side.modules[from / 100]->GetOutPort(from % 100);
        side.modules[to / 100]->GetInPort(to % 100)->Disconnect(out);
        side.wires.erase(side.wires.begin() + w);
      });
      break;
    }
    case 2: {
      const int m = 1 + Pick(n - 1);
      Both([&](TSide& side) {
        KSModul& module = *side.modules[m];
        module.IsMuted() ? module.Unmute() : module.Mute();
      });
      break;
    }
    case 3: {
      if (sides[0]->switches.empty()) break;
      const int s = Pick(static_cast<int>(sides[0]->switches.size()));
      const int position = Pick(3);
      Both([&](TSide& side) {
        SetCtrlPosition(*side.switches[s], position);
        ApplySwitchMove(*side.switches[s]);
      });
      break;
    }
    case 4: {
      const int i = Pick(static_cast<int>(sides[0]->instruments.size()));
      const int voices = kVoiceCounts[Pick(5)];
      Both([&](TSide& side) { side.instruments[i]->GetInstr().SetVoices(voices, 1, 1); });
      break;
    }
    default:
      SendValues(Pick(n));
      break;
  }
}

void TickPaths::CompareBlock(int block) {
  TCaptureDriver& a = sides[0]->Driver();
  TCaptureDriver& b = sides[1]->Driver();
  ASSERT_EQ(a.CapturedFrames(), b.CapturedFrames());
  const size_t floats = a.CapturedFrames() * 2;
  for (size_t i = 0; i < floats; ++i) {
    ASSERT_EQ(Bits(a.Captured()[i]), Bits(b.Captured()[i])) << "output float " << i;
  }
  const TProcessList& la = sides[0]->Core().list;
  const TProcessList& lb = sides[1]->Core().list;
  ASSERT_EQ(la.count, lb.count);
  for (int e = 0; e < la.count; ++e) {
    const CtrlSourceRec& ra = *la.record[e];
    ASSERT_EQ(ra.stateValues, lb.record[e]->stateValues);
    ASSERT_EQ(la.voices[e], lb.voices[e]);
    ASSERT_EQ(la.noiseSeed[e], lb.noiseSeed[e]) << "entry " << e << ", block " << block;
    for (int v = 0; v < la.voices[e]; ++v) {
      for (int k = 0; k < ra.stateValues; ++k) {
        ASSERT_EQ(Bits(la.state[e][v][k]), Bits(lb.state[e][v][k]))
            << ra.module->GetName().CStr() << " (entry " << e << ") word " << k << " voice " << v
            << " after block " << block;
      }
    }
  }
}

TEST_P(TickPaths, ComputeTheSameBits) {
  Build();
  if (HasFatalFailure()) return;
  for (int block = 0; block < 60; ++block) {
    const uint32_t frames = kBlockLengths[Pick(4)];
    Both([&](TSide& side) { side.Driver().RunBlock(frames); });
    CompareBlock(block);
    if (HasFatalFailure()) return;
    if (Pick(3) == 0) {
      Edit();
      JoinEngine();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TickPaths, ::testing::Range(0, 24));

// The tick keeps its lane plan from block to block; an input pointer written without telling
// the engine leaves it out of date, which the checking builds catch at the next block.
class KeptPlan : public RoutineHarness {};

TEST_F(KeptPlan, FollowsInputsThatChangedAndCatchesOnesNobodyMarked) {
  KSModul& mult = Add(kIndexMult2, 8);
  std::vector<float> first(8, 2.0f);
  std::vector<float> second(8, 3.0f);
  for (int v = 0; v < 8; ++v) {
    Connect(mult, 0, first[v], v);
    Connect(mult, 1, Hold(1.0f), v);
  }
  Run(1);
  EXPECT_EQ(Word(mult, 0, 7), 2.0f);
  for (int v = 0; v < 8; ++v) Connect(mult, 0, second[v], v);  // marks the change
  Run(1);
  EXPECT_EQ(Word(mult, 0, 7), 3.0f);
  TProcessList& list = Core().list;
  for (int v = 0; v < 8; ++v) list.inputs[mult.GetRuntime()->entry][v][0] = &first[v];
  EXPECT_DEBUG_DEATH(Run(1), "the kept lane plan is out of date");
}

}  // namespace
