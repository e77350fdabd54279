// The envelope routines, driven frame by frame with state words set as the setters set them:
// attacks that stop exactly at the peak, which factor each phase decays with and its time
// constant, levels that settle above the denormal range, and triggers that restart only on
// rising edges; and envelopes in a structure, released only when their gate loses its source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/engine_core.h"
#include "engine/envelopes.h"
#include "engine/sources.h"
#include "midi_fixture.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/setter_ids.h"
#include "routine_harness.h"

namespace {

class Envelopes : public RoutineHarness {};

// Gate envelopes with an attack: peak 0.8 (the gate), step 0.3 per frame. The third step would
// overshoot to 0.9; it stops at 0.8 and ends the attack.
TEST_F(Envelopes, AttackStopsExactlyAtThePeak) {
  for (int kind : {kIndexArEnv, kIndexAdsrEnv, kIndexAdbrEnv}) {
    SCOPED_TRACE(kind);
    KSModul& env = Add(kind);
    Word(env, 6) = 0.8f;  // peak, gate on
    Word(env, 7) = 0.3f;  // attack step
    Word(env, 5) = 0.0f;  // sustain level / breakpoint
    Run(1);
    EXPECT_FLOAT_EQ(Word(env, 0), 0.3f);
    Run(1);
    EXPECT_FLOAT_EQ(Word(env, 0), 0.6f);
    Run(1);
    EXPECT_EQ(Word(env, 0), 0.8f);
    EXPECT_EQ(Word(env, 7), 0.0f);
  }
}

// "ADSR - Env" through all phases: attack, decay of the part above the sustain level,
// sustain, release.
TEST_F(Envelopes, AdsrRunsAttackDecaySustainRelease) {
  KSModul& env = Add(kIndexAdsrEnv);
  Word(env, 6) = 1.0f;   // peak
  Word(env, 7) = 0.5f;   // attack step
  Word(env, 5) = 0.25f;  // sustain level
  Word(env, 8) = 0.75f;  // the decaying part: peak - sustain
  Word(env, 1) = 0.5f;   // decay factor
  Word(env, 2) = 0.25f;  // release factor
  // The second step reaches the peak without passing it, so the attack ends on the third.
  const std::vector<float> gateOn = {0.5f, 1.0f, 1.0f, 0.625f, 0.4375f, 0.34375f};
  for (float expected : gateOn) {
    Run(1);
    EXPECT_NEAR(Word(env, 0), expected, 1e-6f);
  }
  Run(100);
  EXPECT_NEAR(Word(env, 0), 0.25f, 1e-6f);  // sustain
  Word(env, 6) = 0.0f;                      // gate off
  Run(1);
  EXPECT_NEAR(Word(env, 0), 0.0625f, 1e-6f);
}

// Marks the factor word under test in a case's preset words.
constexpr float kFactorUnderTest = -1000.0f;

struct DecayCase {
  const char* name;
  int kind;
  std::vector<std::pair<int, float>> words;   // preset state words
  std::vector<std::pair<int, float>> inputs;  // audio inputs
};

// Each case starts at level 1.0 with one phase running. The factor word under test gets the
// factor of a 50 ms time constant; every other factor word gets 0.5, so that a phase reading
// the wrong word collapses at once.
const std::vector<DecayCase>& DecayCases() {
  constexpr float F = kFactorUnderTest;
  static const std::vector<DecayCase> cases = {
      {"ADSR decay", kIndexAdsrEnv, {{6, 1}, {5, 0}, {8, 1}, {1, F}, {2, 0.5f}}, {}},
      {"ADSR release", kIndexAdsrEnv, {{0, 1}, {2, F}, {1, 0.5f}}, {}},
      {"AR release", kIndexArEnv, {{0, 1}, {2, F}}, {}},
      {"DR decay", kIndexDrEnv, {{0, 1}, {6, 1}, {1, F}, {2, 0.5f}}, {}},
      {"DR release", kIndexDrEnv, {{0, 1}, {2, F}, {1, 0.5f}}, {}},
      {"DSR decay", kIndexDsrEnv, {{6, 1}, {5, 0}, {8, 1}, {1, F}, {2, 0.5f}}, {}},
      {"DSR release", kIndexDsrEnv, {{0, 1}, {2, F}, {1, 0.5f}}, {}},
      {"ADBR above breakpoint", kIndexAdbrEnv, {{0, 1}, {6, 1}, {5, 0}, {1, F}, {9, 0.5f}}, {}},
      {"ADBR below breakpoint", kIndexAdbrEnv, {{0, 1}, {6, 1}, {5, 2}, {9, F}, {1, 0.5f}}, {}},
      {"ADBR release", kIndexAdbrEnv, {{0, 1}, {2, F}, {1, 0.5f}, {9, 0.5f}}, {}},
      {"DBR positive gate above", kIndexDbrEnv, {{0, 1}, {6, 1}, {5, 0}, {1, F}, {9, 0.5f}}, {}},
      {"DBR positive gate below", kIndexDbrEnv, {{0, 1}, {6, 1}, {5, 2}, {9, F}, {1, 0.5f}}, {}},
      {"DBR negative gate above", kIndexDbrEnv, {{0, 1}, {6, -1}, {5, 0}, {9, F}, {1, 0.5f}}, {}},
      {"DBR negative gate below", kIndexDbrEnv, {{0, 1}, {6, -1}, {5, 2}, {1, F}, {9, 0.5f}}, {}},
      {"DBR gate -0", kIndexDbrEnv, {{0, 1}, {6, -0.0f}, {2, F}, {1, 0.5f}, {9, 0.5f}}, {}},
      {"D decay", kIndexDEnv, {{3, 1}, {1, F}}, {{1, 1}}},
      {"HR release", kIndexHrEnv, {{3, 1}, {4, 0}, {2, F}}, {{1, 1}}},
      {"AD decay", kIndexAdEnv, {{5, 1}, {1, F}}, {{1, 1}}},
  };
  return cases;
}

TEST_F(Envelopes, EachPhaseDecaysWithItsFactorAndSettlesAboveDenormals) {
  const float rate = Rates().rate;
  const int tauFrames = static_cast<int>(0.05f * rate);
  const float factor = 1.0f - 1.0f / static_cast<float>(tauFrames);
  for (const DecayCase& c : DecayCases()) {
    SCOPED_TRACE(c.name);
    KSModul& env = Add(c.kind);
    for (auto [word, value] : c.words) Word(env, word) = value;
    for (auto [word, value] : c.words) {
      if (value == kFactorUnderTest) Word(env, word) = factor;
    }
    float inputs[2] = {0, 0};
    for (auto [input, value] : c.inputs) {
      inputs[input] = value;
      Connect(env, input, inputs[input]);
    }
    Run(tauFrames);
    EXPECT_NEAR(Word(env, 0), std::exp(-1.0f), 5e-4f);
    Run(100 * tauFrames);  // e^-100 would lie deep in the denormal range
    EXPECT_TRUE(std::isnormal(Word(env, 0)));
  }
}

// The trigger envelopes restart on the frames where the trigger rises above 0 (a bit-pattern
// test: -0.0 is not above 0, the smallest denormal is) and nowhere else.
TEST_F(Envelopes, TriggersRestartOnlyOnRisingEdges) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<float> trigger = {0, 1, 1, 1, -0.0f, tiny, tiny, -1, 0, -0.0f, 0.5f, 0.5f};
  const std::vector<bool> rising = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  struct Case {
    int kind;
    std::vector<std::pair<int, float>> words;
  };
  const std::vector<Case> cases = {
      {kIndexDEnv, {{1, 0.5f}}},              // "D - Env": decay factor
      {kIndexHEnv, {{4, 0.0f}}},              // "H - Env": no hold
      {kIndexHrEnv, {{4, 0.0f}, {2, 0.5f}}},  // "HR - Env": no hold, release factor
      {kIndexAdEnv, {{3, 1.5f}, {1, 0.5f}}},  // "AD - Env": attack step, decay factor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    KSModul& env = Add(c.kind);
    for (auto [word, value] : c.words) Word(env, word) = value;
    float t = 0.0f;
    const float amplitude = 0.8f;
    Connect(env, 0, t);
    Connect(env, 1, amplitude);
    for (size_t f = 0; f < trigger.size(); ++f) {
      t = trigger[f];
      Run(1);
      if (rising[f]) {
        EXPECT_EQ(Word(env, 0), 0.8f) << "frame " << f;
      } else {
        EXPECT_LT(Word(env, 0), 0.8f) << "frame " << f;
      }
    }
  }
}

// "H - Env" keeps full level for its hold time after the trigger, then closes; "HR - Env"
// then releases.
TEST_F(Envelopes, HoldEnvelopesHoldForTheHoldTime) {
  for (int kind : {kIndexHEnv, kIndexHrEnv}) {
    SCOPED_TRACE(kind);
    KSModul& env = Add(kind);
    Word(env, 4) = 9.5f * Rates().T;      // hold: the elapsed time passes it after 10 frames
    // The release factor (the previous trigger for "H - Env").
    if (kind == kIndexHrEnv) Word(env, 2) = 0.5f;
    const float t = 1.0f;
    const float amplitude = 1.0f;
    Connect(env, 0, t);
    Connect(env, 1, amplitude);
    int full = 0;
    for (int f = 0; f < 20; ++f) {
      Run(1);
      if (Word(env, 0) == 1.0f) ++full;
    }
    EXPECT_EQ(full, 11);  // the trigger frame and ten held frames
    EXPECT_LT(Word(env, 0), 0.01f);
  }
}

// The envelopes without attack take the gate as their level. A NaN or infinite gate (as the
// gate setter stores it, with the level and sustain words it derives) must not stay in the
// level: the envelope rests, and the next gate plays as on a fresh envelope. Nine voices run
// eight in lanes and one alone.
TEST_F(Envelopes, NonFiniteGateLeavesNoTraceInTheDecayEnvelopes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr int kVoices = 9;
  const SetterRoutine gate = Core().GetSetter(kSetDecayEnvelopeGate);
  const SetterRoutine sustain = Core().GetSetter(kSetEnvelopeSustain);
  for (int kind : {kIndexDrEnv, kIndexDsrEnv, kIndexDbrEnv}) {
    KSModul& env = Add(kind, kVoices);
    KSModul& fresh = Add(kind, kVoices);
    // Added modules may rebuild the entries: words are set only after both are in.
    for (KSModul* m : {&env, &fresh}) {
      for (int v = 0; v < kVoices; ++v) {
        Word(*m, 1, v) = 0.5f;  // decay factor
        Word(*m, 2, v) = 0.5f;  // release factor
        if (kind == kIndexDbrEnv) Word(*m, 9, v) = 0.75f;
        sustain(m->GetRuntime(), v, 0.5f);
      }
    }
    for (float bad : {kNaN, -kNaN, kInf, -kInf}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", gate " << bad);
      for (int v = 0; v < kVoices; ++v) gate(env.GetRuntime(), v, 1.0f);
      Run(3);
      for (int v = 0; v < kVoices; ++v) gate(env.GetRuntime(), v, bad);
      Run(3);
      for (int v = 0; v < kVoices; ++v) {
        for (int w = 0; w < env.GetRuntime()->stateValues; ++w) {
          EXPECT_TRUE(std::isfinite(Word(env, w, v))) << "voice " << v << ", word " << w;
        }
      }
      for (KSModul* m : {&env, &fresh}) {
        for (int v = 0; v < kVoices; ++v) gate(m->GetRuntime(), v, v % 2 ? 0.8f : -0.6f);
      }
      for (int f = 0; f < 4; ++f) {
        Run(1);
        for (int v = 0; v < kVoices; ++v) {
          EXPECT_EQ(Word(env, 0, v), Word(fresh, 0, v)) << "frame " << f << ", voice " << v;
        }
      }
    }
  }
}

// The envelopes with an attack (and the test envelope) take a NaN or infinite gate as a gate
// of 0: every state word stays finite and equals that of a twin that was sent 0 instead.
TEST_F(Envelopes, NonFiniteGateReleasesTheAttackEnvelopes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (auto [kind, setter] : {std::pair{kIndexArEnv, kSetEnvelopeGate},
                              {kIndexAdsrEnv, kSetEnvelopeGate},
                              {kIndexAdbrEnv, kSetEnvelopeGate},
                              {kIndexTestModule, kSetTestModuleGate}}) {
    const SetterRoutine gate = Core().GetSetter(setter);
    for (float bad : {kNaN, -kNaN, kInf, -kInf}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", gate " << bad);
      KSModul& env = Add(kind);
      KSModul& twin = Add(kind);
      for (KSModul* m : {&env, &twin}) {
        Word(*m, 1) = Word(*m, 2) = 0.5f;  // decay and release factors
        gate(m->GetRuntime(), 0, 0.8f);
      }
      Run(3);
      gate(env.GetRuntime(), 0, bad);
      gate(twin.GetRuntime(), 0, 0.0f);
      Run(3);
      for (int w = 0; w < env.GetRuntime()->stateValues; ++w) {
        EXPECT_TRUE(std::isfinite(Word(env, w))) << "word " << w;
        EXPECT_EQ(Word(env, w), Word(twin, w)) << "word " << w;
      }
    }
  }
}

// Every voice runs its own envelope: a trigger on voice 2 leaves the others silent.
TEST_F(Envelopes, VoicesRunIndependently) {
  KSModul& env = Add(kIndexDEnv, 4);
  ASSERT_EQ(Entry(env).Voices(), 4);
  const float amplitude = 1.0f;
  const float t = 1.0f;
  Connect(env, 1, amplitude);
  Connect(env, 0, t, 2);
  for (int v = 0; v < 4; ++v) Word(env, 1, v) = 0.5f;
  Run(1);
  for (int v = 0; v < 4; ++v) {
    if (v == 2) {
      EXPECT_EQ(Word(env, 0, v), 1.0f);
    } else {
      EXPECT_LT(Word(env, 0, v), 1e-9f) << v;
    }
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
  KSModul& HeldFader() {
    KSModul& fader = Place(kGroupSources, kSourceFader);
    SetCtrlPosition(fader, 127);
    return fader;
  }
  float Peak(KSModul& envelope) {
    return List().state[envelope.GetRuntime()->entry][0][envelope_words::kPeak];
  }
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
      Place(kGroupProcessing, kIndexSawtooth);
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

INSTANTIATE_TEST_SUITE_P(
    Envelopes, HeldGate,
    ::testing::Combine(::testing::Values(kIndexAdsrEnv, kIndexDrEnv, kIndexTestModule),
                       ::testing::Values(kEditElsewhere, kUnwire, kDelete, kMute, kRewire)));

}  // namespace
