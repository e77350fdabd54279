// The setter table and the event routines that compute state words: the table itself, every
// catalogue in-port's routine against its kind's counts, the exponential conversions, and
// per family a table of input -> state words, including the gates and triggers that replays
// must not fire.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/delays.h"
#include "engine/envelopes.h"
#include "engine/event_dispatch.h"
#include "engine/filters.h"
#include "engine/oscillators.h"
#include "engine/samplers.h"
#include "engine/setter_table.h"
#include "setter_bench.h"

namespace {

namespace arith = arith_words;
namespace delay = delay_words;
namespace env = envelope_words;
namespace filter = filter_words;
namespace osc = oscillator_words;
namespace conv = converter_words;
namespace sampler = sampler_words;

// A quiet NaN; the tables below pass it as an input and expect the routines to treat it as 0 or as
// the lowest table entry, never to store it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// One sample period at the bench's rate. Per-sample increments and rates are written as multiples
// of it; for example, the increment for pitch 69 is 440 × 2 × kT, about 0.01995.
constexpr float kT = 1.0f / 44100.0f;  // the bench runs at 44100 Hz

// --- The table -----------------------------------------------------------------------------

TEST(SetterTable, NumbersWithoutRoutineGiveTheRoutineThatDoesNothing) {
  // A bare core is enough, because looking up the table needs no module records.
  TEngineCore core;
  // Numbers on both sides of the table, including the int extremes, and numbers in its gaps. Each
  // must give IgnoreEvent, not a null or an out-of-range read, so a caller can always call the
  // result.
  for (int index : {INT_MIN, -1, 41, 42, 43, 44, 45, 95, 100, 110, 125, 1000, INT_MAX}) {
    EXPECT_EQ(core.GetSetter(index), &IgnoreEvent) << index;
  }
  // Every other index below kSetterCount must have a real routine. The two ranges skipped are the
  // same gaps that the loop above expects to give IgnoreEvent.
  for (int index = 0; index < kSetterCount; ++index) {
    // Both ranges are closed: 41 through 45 and 95 through 110 are skipped.
    if ((index >= 41 && index <= 45) || (index >= 95 && index <= 110)) continue;
    EXPECT_NE(core.GetSetter(index), &IgnoreEvent) << index;
  }
}

// Every module kind whose in-ports name setters, once each.
std::vector<const ModuleDescriptor*> KindsWithSetters() {
  // kinds keeps the order in which kinds are first met. seen drops a descriptor that another
  // (group, index) pair already gave, because insert(...).second is false for a repeat.
  std::vector<const ModuleDescriptor*> kinds;
  std::set<const ModuleDescriptor*> seen;
  // Groups 0, 1 and 7 are scanned with indices 0 through 170. A null descriptor means there is no
  // kind at that pair.
  for (int group : {0, 1, 7}) {
    for (int index = 0; index < 171; ++index) {
      const ModuleDescriptor* d = FindModuleDescriptor(nullptr, group, index);
      if (!d || !seen.insert(d).second) continue;
      // A kind is kept as soon as one in-port is an event port with a non-negative index. A
      // negative index names no setter and is skipped here and by every test that uses this list.
      for (const PortDescriptor& port : d->inPorts) {
        if (IsEventKind(port.kind) && port.index >= 0) {
          kinds.push_back(d);
          break;
        }
      }
    }
  }
  return kinds;
}

// For each setter index named by a catalogue port: it lies inside the table, and it is not in
// 41..45, which the test above shows give the routine that does nothing.
TEST(SetterTable, EveryEventInPortNamesARoutine) {
  for (const ModuleDescriptor* kind : KindsWithSetters()) {
    for (const PortDescriptor& port : kind->inPorts) {
      if (!IsEventKind(port.kind) || port.index < 0) continue;
      EXPECT_LT(port.index, kSetterCount) << kind->name << " " << port.longName;
      EXPECT_FALSE(port.index >= 41 && port.index <= 45) << kind->name << " " << port.longName;
    }
  }
}

// Every routine, on every kind that names it, with hostile values on every voice, in and out
// of replay: it stays inside the kind's state words and input slots (guard words, and a null
// slot after the inputs), and whatever it sends stays inside the destinations' voices.
TEST(SetterTable, EveryRoutineStaysInsideItsKindForAnyValue) {
  // Zeros of both signs, ordinary values, huge magnitudes, both infinities, NaN and the denormal
  // 1e-40. These drive routines that divide, clamp, convert to int or index a table to their
  // edges.
  const float values[] = {0.0f,  -0.0f,  1.0f, -1.0f, 0.5f, 127.0f, -300.0f,
                          1e30f, -1e30f, kInf, -kInf, kNaN, 1e-40f};
  for (const ModuleDescriptor* kind : KindsWithSetters()) {
    TSetterBench bench;
    TRecordingMidiOut midiOut;
    TRecordingBuffers buffers;
    // The recorders give sending routines a place to deliver to. They are detached at the end of
    // each pass, before the recorders and the bench of this pass are destroyed.
    bench.core.events.SetMidiOut(&midiOut);
    bench.core.events.SetBuffers(&buffers);
    // Mono kinds get one voice and the others three. The voice loop below also passes -1 and
    // voices, one past each end.
    const int voices = kind->monoDefault ? 1 : 3;
    CtrlSourceRec& record = bench.Make(*kind, voices);
    // Sets a high end for kinds that scale by the record's range.
    record.highValue = 10.0f;
    // A four-voice destination. Every event output of the kind is connected to it through the
    // recording setter, so each forwarded event is logged with its voice, and the check after the
    // loop requires 0..3.
    CtrlSourceRec& destination = bench.Make(4, 1, 0, 0);
    for (int output = 0; output < kind->eventRecords; ++output) {
      TSetterBench::Connect(record, output, destination, &TRecordingSetter::Routine);
    }
    // Every audio input slot of every voice holds 0.25, so routines that read their inputs see a
    // plain finite value.
    for (int v = 0; v < voices; ++v) {
      for (int k = 0; k < kind->audioInputs; ++k) bench.SetInput(record, v, k, 0.25f);
    }
    // Clears the log before this kind runs, so the voice check covers only calls that this kind
    // made.
    TRecordingSetter::Clear();
    for (const PortDescriptor& port : kind->inPorts) {
      if (!IsEventKind(port.kind) || port.index < 0) continue;
      const SetterRoutine setter = bench.core.GetSetter(port.index);
      // Each routine runs first live and then inside a replay. Gates and triggers take a different
      // path during a replay, and both paths must stay inside bounds.
      for (const bool replaying : {false, true}) {
        if (replaying) bench.core.BeginReplay();
        for (float value : values) {
          // Voices -1 and voices are out of range. Routines must ignore them without touching
          // memory next to the record.
          for (int v = -1; v <= voices; ++v) setter(&record, v, value);
        }
        if (replaying) bench.core.EndReplay();
      }
      // Checked after each port, so a failure names the routine that broke a guard word or the
      // null slot after the inputs.
      EXPECT_TRUE(bench.GuardsIntact()) << kind->name << " " << port.longName;
    }
    for (const TSetterCall& call : TRecordingSetter::Calls()) {
      EXPECT_TRUE(call.voice >= 0 && call.voice < 4) << kind->name;
    }
    TRecordingSetter::Clear();
    bench.core.events.SetMidiOut(nullptr);
    bench.core.events.SetBuffers(nullptr);
  }
}

// --- Conversions ---------------------------------------------------------------------------

struct ConversionCase {
  const char* name;
  // The setter index passed to GetSetter.
  int setter;
  int word;  // the state word that receives the result
  // The event value passed to the routine for voice 0.
  float value;
  // Compared with a relative tolerance of 5e-5 plus a tiny absolute term, so expected zeros must
  // come out as zero or close to it.
  float expected;
};

// Found by gtest through argument-dependent lookup, so a failing case prints its name instead of
// raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.name;
}

class SetterConversions : public ::testing::TestWithParam<ConversionCase> {};

// E(u) with its ends: note 0, 69 and 127; a pitch whose table index is just below 0 (-277)
// or just at it (-276); values beyond the top; NaN and infinities.
TEST_P(SetterConversions, GiveTheTableValue) {
  // Each case gets its own bench and record, so no case sees words that an earlier case wrote.
  const ConversionCase c = GetParam();
  TSetterBench bench;
  // One voice with twelve state words; only the case's word is read back.
  CtrlSourceRec& record = bench.Make(1, 12, 0, 0);
  bench.core.GetSetter(c.setter)(&record, 0, c.value);
  // The result is read from the state word, not returned, which is how every setter reports.
  const float got = bench.State(record, 0)[c.word];
  // Linear interpolation between table steps of 1/60 octave is good to about 2e-5.
  EXPECT_NEAR(got, c.expected, std::abs(c.expected) * 5e-5f + 1e-12f);
}

// Worked values. Pitch 69 gives 440 Hz, and pitch 0 gives 440 × 2^(-69/12) ≈ 8.1758. Levels go 6
// dB per doubling: 0 dB gives 1, 6 dB gives 2, and -60 dB gives 2^-10 = 1/1024. Increments are Hz
// × 2kT or Hz × 4kT, clamped at 1 and 1.99. Hold 60 is one second, and attack 60 is kT per sample.
// Results stay within 2^-20 .. 2^20, and below the table or for NaN they give 0.
INSTANTIATE_TEST_SUITE_P(
    EngineSetters, SetterConversions,
    ::testing::Values(
        ConversionCase{"pitch 0", kSetPitchHz, osc::kPitch, 0.0f, 8.175799f},
        ConversionCase{"pitch 69", kSetPitchHz, osc::kPitch, 69.0f, 440.0f},
        ConversionCase{"pitch 127", kSetPitchHz, osc::kPitch, 127.0f, 12543.85f},
        ConversionCase{"pitch -276 still in the table", kSetPitchHz, osc::kPitch, -276.0f,
                       std::ldexp(1.0f, -20) * std::exp2(1.88158f / 60.0f)},
        ConversionCase{"pitch -277 below the table", kSetPitchHz, osc::kPitch, -277.0f, 0.0f},
        ConversionCase{"pitch NaN", kSetPitchHz, osc::kPitch, kNaN, 0.0f},
        ConversionCase{"pitch -inf", kSetPitchHz, osc::kPitch, -kInf, 0.0f},
        ConversionCase{"pitch 1e30 at the top", kSetPitchHz, osc::kPitch, 1e30f,
                       std::ldexp(1.0f, 20)},
        ConversionCase{"pitch +inf at the top", kSetPitchHz, osc::kPitch, kInf,
                       std::ldexp(1.0f, 20)},
        ConversionCase{"sample pitch 69", kSetSamplePitchHz, sampler::kPitch, 69.0f, 440.0f},
        ConversionCase{"increment 69", kSetPitchIncrement2, osc::kPitch, 69.0f, 440.0f * 2 * kT},
        ConversionCase{"increment at most 1", kSetPitchIncrement2, osc::kPitch, 200.0f, 1.0f},
        ConversionCase{"increment 4T 69", kSetPitchIncrement4, osc::kPitch, 69.0f, 440.0f * 4 * kT},
        ConversionCase{"increment 4T at most 1.99", kSetPitchIncrement4, osc::kPitch, 200.0f,
                       1.99f},
        ConversionCase{"level -60 dB", kSetLevelGain1, arith::kMixerLevel, -60.0f, 1.0f / 1024},
        ConversionCase{"level 0 dB", kSetLevelGain1, arith::kMixerLevel, 0.0f, 1.0f},
        ConversionCase{"level 6 dB", kSetLevelGain2, arith::kMixerLevel + 1, 6.0f, 2.0f},
        ConversionCase{"level below the table", kSetLevelGain3, arith::kMixerLevel + 2, -200.0f,
                       0.0f},
        ConversionCase{"level NaN", kSetLevelGain8, arith::kMixerLevel + 7, kNaN, 0.0f},
        ConversionCase{"hold 60 is one second", kSetEnvelopeHold, env::kHold, 60.0f, 1.0f},
        ConversionCase{"attack 60 is one step per second", kSetEnvelopeAttack, env::kAttackRate,
                       60.0f, kT},
        ConversionCase{"attack NaN is the slowest", kSetEnvelopeAttack, env::kAttackRate, kNaN,
                       kT* std::ldexp(1.0f, -20)},
        ConversionCase{"decay 60", kSetEnvelopeDecay, env::kDecay, 60.0f, 1.0f - kT},
        ConversionCase{"release 0", kSetEnvelopeRelease, env::kRelease, 0.0f, 1.0f - 1024 * kT},
        ConversionCase{"decay 2 too fast for one step", kSetEnvelopeDecay2, env::kDecay2, -60.0f,
                       0.0f},
        ConversionCase{"release beyond the table", kSetEnvelopeRelease, env::kRelease, 1e30f,
                       1.0f - kT* std::ldexp(1.0f, -20)}));

// --- State words by family -----------------------------------------------------------------

using Words = std::vector<std::pair<int, float>>;

struct WordsCase {
  // Printed by PrintTo as the case's name.
  const char* name;
  // The setter index passed to GetSetter.
  int setter;
  Words before;  // state words set first
  // The event value sent to voice 0.
  float value;
  // Pairs of state word and value. Words that are not listed are not checked.
  Words expected;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const WordsCase& c, std::ostream* os) {
  *os << c.name;
}

class SetterStateWords : public ::testing::TestWithParam<WordsCase> {};

// Each case writes its before words, makes one call on voice 0, and then compares only the listed
// words.
TEST_P(SetterStateWords, FollowTheInput) {
  const WordsCase c = GetParam();
  TSetterBench bench;
  // One voice with twenty state words, room for every word a family case names.
  CtrlSourceRec& record = bench.Make(1, 20, 0, 0);
  // s is a view of the record's words. Writing through it sets the inputs that the routine reads,
  // and reading after the call sees the routine's results.
  const TVoiceState s = bench.State(record, 0);
  for (const auto& [word, value] : c.before) s[word] = value;
  bench.core.GetSetter(c.setter)(&record, 0, c.value);
  for (const auto& [word, value] : c.expected) {
    // The tolerance is relative, with an absolute floor of 1e-7, so expected zeros such as a
    // clamped damping of 0 still pass.
    EXPECT_NEAR(s[word], value, std::abs(value) * 2e-5f + 1e-7f) << "state word " << word;
  }
}

// The filter scale that the shelf cases expect at 0 dB. Other boosts scale it, for example 0.625 ×
// kT6283 at -12 dB and kT6283 / 1.5 at +6 dB.
const float kT6283 = static_cast<float>(6.283 / 44100.0);

// Traced rules. Damping is 2 − 2r, so r = 0.5 gives 1, and r = 2, clamped to 1, gives 0. The
// stereo gains are gain × (1 ∓ pan): gain 1 with pan 0.5 gives 0.5 and 1.5. Tri PWM has slope 2/(1
// + w) before the break and −2/(1 − w) after it, so w clamped to 0.995 gives −400. Sustain is
// share × peak, so 0.5 × 0.8 gives 0.4. The event delay clears elapsed and marks pending.
INSTANTIATE_TEST_SUITE_P(
    EngineSetters, SetterStateWords,
    ::testing::Values(
        // Filters and equalisers.
        WordsCase{"resonance 0.5",
                  kSetFilterResonance,
                  {},
                  0.5f,
                  {{filter::kDamping, 1.0f}, {filter::kLimit, 1.12125f}}},
        WordsCase{"resonance limited to 1",
                  kSetFilterResonance,
                  {},
                  2.0f,
                  {{filter::kDamping, 0.0f}, {filter::kLimit, 1.5f}}},
        WordsCase{"resonance NaN as 0",
                  kSetFilterResonance,
                  {},
                  kNaN,
                  {{filter::kDamping, 2.0f}, {filter::kLimit, 0.75f}}},
        WordsCase{
            "hi shelf 0 dB",
            kSetHiShelfBoost,
            {},
            0.0f,
            {{filter::kHiShelfBoost, 0.0f}, {filter::kScale, kT6283}, {filter::kLimit, 1.5f}}},
        WordsCase{"hi shelf -12 dB",
                  kSetHiShelfBoost,
                  {},
                  -12.0f,
                  {{filter::kHiShelfBoost, -0.75f},
                   {filter::kScale, 0.625f * kT6283},
                   {filter::kLimit, 0.5f}}},
        WordsCase{"lo shelf 6 dB",
                  kSetLoShelfBoost,
                  {},
                  6.0f,
                  {{filter::kLoShelfBoost, 1.0f},
                   {filter::kScale, kT6283 / 1.5f},
                   {filter::kLimit, 1.5f}}},
        WordsCase{"lo shelf -6 dB",
                  kSetLoShelfBoost,
                  {},
                  -6.0f,
                  {{filter::kLoShelfBoost, -0.5f},
                   {filter::kScale, kT6283 / 0.75f},
                   {filter::kLimit, 1.0f}}},
        WordsCase{"peak boost 6 dB", kSetPeakEqBoost, {}, 6.0f, {{filter::kPeakBoost, 1.0f}}},
        WordsCase{"peak boost below the table",
                  kSetPeakEqBoost,
                  {},
                  -300.0f,
                  {{filter::kPeakBoost, -1.0f}}},
        // Pulse widths.
        WordsCase{"Tri PWM 0",
                  kSetTriPwmWidth,
                  {},
                  0.0f,
                  {{osc::kBreak, 0.0f}, {osc::kSlopeAfter, -2.0f}, {osc::kSlopeBefore, 2.0f}}},
        WordsCase{"Tri PWM limited",
                  kSetTriPwmWidth,
                  {},
                  5.0f,
                  {{osc::kBreak, 0.995f},
                   {osc::kSlopeAfter, -400.0f},
                   {osc::kSlopeBefore, 2.0f / 1.995f}}},
        WordsCase{"Tri PWM NaN as 0",
                  kSetTriPwmWidth,
                  {},
                  kNaN,
                  {{osc::kBreak, 0.0f}, {osc::kSlopeAfter, -2.0f}, {osc::kSlopeBefore, 2.0f}}},
        WordsCase{"Par PWM 0.5",
                  kSetParPwmWidth,
                  {},
                  0.5f,
                  {{osc::kBreak, 0.5f},
                   {osc::kFactorAfter, -6.0f},
                   {osc::kFactorBefore, 2.0f},
                   {osc::kOffsetAfter, 0.5f / 3 * 2.5f},
                   {osc::kOffsetBefore, -0.25f}}},
        WordsCase{"Par PWM limited",
                  kSetParPwmWidth,
                  {},
                  -1.0f,
                  {{osc::kBreak, -0.999f}, {osc::kFactorAfter, 3.0f / -1.999f}}},
        // Envelope levels.
        WordsCase{"sustain share of the peak",
                  kSetEnvelopeSustain,
                  {{env::kPeak, 0.8f}},
                  0.5f,
                  {{env::kSustainShare, 0.5f}, {env::kSustain, 0.4f}}},
        WordsCase{"test module decay and release",
                  kSetTestModuleDecay,
                  {},
                  60.0f,
                  {{env::kDecay, 1.0f - kT}, {env::kRelease, 1.0f - kT}}},
        // Stereo amplifier.
        WordsCase{
            "stereo level with pan",
            kSetStereoAmpLevel,
            {{arith::kStereoPan, 0.5f}},
            0.0f,
            {{arith::kStereoGain, 1.0f}, {arith::kLeftGain, 0.5f}, {arith::kRightGain, 1.5f}}},
        WordsCase{
            "stereo pan",
            kSetStereoAmpPan,
            {{arith::kStereoGain, 2.0f}},
            -0.5f,
            {{arith::kStereoPan, -0.5f}, {arith::kLeftGain, 3.0f}, {arith::kRightGain, 1.0f}}},
        // Plain stores.
        WordsCase{"E/A", kSetEventToAudioIn, {}, 0.3f, {{arith::kOut, 0.3f}}},
        WordsCase{"integrator set",
                  kSetIntegratorSet,
                  {{arith::kOut, 5.0f}},
                  -2.0f,
                  {{arith::kOut, -2.0f}}},
        WordsCase{"tape loop on", kSetTapeLoop, {}, 1.0f, {{delay::kTapeLoop, 1.0f}}},
        WordsCase{"tape loop -0.0 is off",
                  kSetTapeLoop,
                  {{delay::kTapeLoop, 1.0f}},
                  -0.0f,
                  {{delay::kTapeLoop, 0.0f}}},
        WordsCase{"diffusion limited", kSetDelayDiffusion, {}, 3.0f, {{delay::kDiffusion, 1.0f}}},
        WordsCase{"diffusion NaN as 0", kSetDelayDiffusion, {}, kNaN, {{delay::kDiffusion, 0.0f}}},
        WordsCase{"event delay pending",
                  kSetEventDelayIn,
                  {{conv::kElapsed, 5.0f}},
                  0.25f,
                  {{conv::kWaiting, 0.25f}, {conv::kElapsed, 0.0f}, {conv::kPending, 1.0f}}}));

// --- Ramps ---------------------------------------------------------------------------------

// Each N-ramp's step in-ports, set in both orders: the starts follow the inputs and every
// slope is the next start minus this one, the last wrapping to the first.
TEST(EngineSetters, RampStepsKeepStartsAndSlopes) {
  // Each N-ramp kind (group 0) paired with its step count. Its step in-ports start at inPorts[2].
  // As read below, starts sit in words 4 onward and slopes in words 12 onward.
  for (const auto& [index, steps] : {std::pair{104, 4}, {105, 5}, {106, 6}, {107, 8}}) {
    const ModuleDescriptor* kind = FindModuleDescriptor(nullptr, 0, index);
    ASSERT_NE(kind, nullptr);
    // Setting the steps in reverse checks that a step's routine also updates the slope of the step
    // before it, and not only its own slope.
    for (const bool reverse : {false, true}) {
      TSetterBench bench;
      CtrlSourceRec& record = bench.Make(*kind, 1);
      for (int i = 0; i < steps; ++i) {
        const int k = reverse ? steps - 1 - i : i;
        const PortDescriptor& port = kind->inPorts[2 + k];
        // Step k gets (k + 1)²: 1, 4, 9, 16, … Every start differs, so every slope differs too.
        // For four steps the slopes are 3, 5, 7 and −15.
        bench.core.GetSetter(port.index)(&record, 0, static_cast<float>((k + 1) * (k + 1)));
      }
      const TVoiceState s = bench.State(record, 0);
      for (int k = 0; k < steps; ++k) {
        const float start = static_cast<float>((k + 1) * (k + 1));
        // The last slope wraps to the first start, which is 1, so for four steps it is 1 − 16 =
        // −15.
        const float next = k + 1 < steps ? static_cast<float>((k + 2) * (k + 2)) : 1.0f;
        EXPECT_EQ(s[4 + k], start) << kind->name << " step " << k + 1;
        EXPECT_EQ(s[12 + k], next - start) << kind->name << " slope " << k + 1;
      }
      // The guards confirm that no slope write ran past the kind's state words.
      EXPECT_TRUE(bench.GuardsIntact());
    }
  }
}

// --- Gates under ReplayCounter -------------------------------------------------------------

struct GateCase {
  const char* name;
  int setter;
  // State words set before the call.
  Words before;
  float value;
  Words live;       // after the call outside a replay
  Words replaying;  // after the same call during a replay
};

void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.name;
}

class SetterGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(SetterGates, ActOnlyOutsideReplays) {
  // Each case runs twice, live and replaying.
  const GateCase c = GetParam();
  for (const bool replaying : {false, true}) {
    // A fresh bench for each pass, so the replaying pass does not start from the state the live
    // pass left behind.
    TSetterBench bench;
    // One voice with ten state words.
    CtrlSourceRec& record = bench.Make(1, 10, 0, 0);
    const TVoiceState s = bench.State(record, 0);
    for (const auto& [word, value] : c.before) s[word] = value;
    // Only the replaying pass brackets the call with BeginReplay and EndReplay.
    if (replaying) bench.core.BeginReplay();
    bench.core.GetSetter(c.setter)(&record, 0, c.value);
    if (replaying) bench.core.EndReplay();
    // Each pass checks its own expected list, so a replay is shown to leave a held or silent
    // envelope as it was.
    for (const auto& [word, value] : replaying ? c.replaying : c.live) {
      EXPECT_FLOAT_EQ(s[word], value) << (replaying ? "replaying" : "live") << ", word " << word;
    }
  }
}

// Traced examples. Gate 1 with share 0.5 gives peak 1, copies the attack rate 0.01 into the attack
// step, and sets sustain to 0.5 × 1. Gate 0.5 with the output already at 0.9 raises the peak to
// 0.9, skips the attack, and gives sustain 0.45. The DSR gate jumps its output to the gate level.
// During a replay none of these words move.
INSTANTIATE_TEST_SUITE_P(
    EngineSetters, SetterGates,
    ::testing::Values(
        GateCase{"ADSR gate starts the attack",
                 kSetEnvelopeGate,
                 {{env::kAttackRate, 0.01f}, {env::kSustainShare, 0.5f}},
                 1.0f,
                 {{env::kPeak, 1.0f},
                  {env::kAttackStep, 0.01f},
                  {env::kSustain, 0.5f},
                  {env::kDecaying, 0.5f}},
                 {{env::kPeak, 0.0f}, {env::kAttackStep, 0.0f}, {env::kSustain, 0.0f}}},
        GateCase{"ADSR gate below the level decays from there",
                 kSetEnvelopeGate,
                 {{env::kOut, 0.9f}, {env::kAttackRate, 0.01f}, {env::kSustainShare, 0.5f}},
                 0.5f,
                 {{env::kPeak, 0.9f},
                  {env::kAttackStep, 0.0f},
                  {env::kSustain, 0.45f},
                  {env::kDecaying, 0.45f}},
                 {{env::kPeak, 0.0f}, {env::kOut, 0.9f}}},
        GateCase{"ADSR gate off releases",
                 kSetEnvelopeGate,
                 {{env::kOut, 0.7f},
                  {env::kSustainShare, 0.5f},
                  {env::kPeak, 1.0f},
                  {env::kAttackStep, 0.01f}},
                 0.0f,
                 {{env::kPeak, 0.0f}, {env::kAttackStep, 0.0f}},
                 {{env::kPeak, 1.0f}, {env::kAttackStep, 0.01f}, {env::kSustain, 0.5f}}},
        GateCase{"ADSR gate -0.0 releases",
                 kSetEnvelopeGate,
                 {{env::kPeak, 1.0f}, {env::kAttackStep, 0.01f}},
                 -0.0f,
                 {{env::kPeak, 0.0f}, {env::kAttackStep, 0.0f}},
                 {{env::kPeak, 1.0f}, {env::kAttackStep, 0.01f}}},
        GateCase{
            "DSR gate restarts at the gate level",
            kSetDecayEnvelopeGate,
            {{env::kSustainShare, 0.5f}},
            0.8f,
            {{env::kPeak, 0.8f}, {env::kOut, 0.8f}, {env::kSustain, 0.4f}, {env::kDecaying, 0.4f}},
            {{env::kPeak, 0.0f}, {env::kOut, 0.0f}}},
        GateCase{"DSR gate off keeps the level",
                 kSetDecayEnvelopeGate,
                 {{env::kOut, 0.6f}, {env::kPeak, 0.8f}},
                 0.0f,
                 {{env::kPeak, 0.0f}, {env::kOut, 0.6f}},
                 {{env::kPeak, 0.8f}}},
        GateCase{"test module gate marks the attack",
                 kSetTestModuleGate,
                 {{env::kAttackRate, 0.01f}},
                 1.0f,
                 {{env::kPhase, 1.0f}, {env::kPeak, 1.0f}, {env::kAttackStep, 0.01f}},
                 {{env::kPhase, 0.0f}, {env::kPeak, 0.0f}}},
        GateCase{"test module gate off marks the release",
                 kSetTestModuleGate,
                 {{env::kPeak, 1.0f}, {env::kPhase, 0.0f}},
                 0.0f,
                 {{env::kPhase, -1.0f}, {env::kPeak, 0.0f}},
                 {{env::kPhase, 0.0f}, {env::kPeak, 1.0f}}}));

// Sampler triggers and the freeze reach the buffers only outside replays and only above 0;
// the start input in ms arrives finite.
TEST(EngineSetters, SampleTriggersAndFreezeReachTheBuffersOnlyOutsideReplays) {
  // MIDI out is not attached, so only buffer commands are recorded.
  TSetterBench bench;
  TRecordingBuffers buffers;
  bench.core.events.SetBuffers(&buffers);
  // The sampler has two voices, 18 state words and three input slots; beatLoop has one voice.
  // Input slot 2 is read as the start in ms.
  CtrlSourceRec& sampler = bench.Make(2, 18, 3, 1);
  CtrlSourceRec& beatLoop = bench.Make(1, 4, 2, 1);
  // Voice 1 starts at 250 ms, which FmTrigger reports as "start-at 1 250".
  bench.SetInput(sampler, 1, 2, 250.0f);

  SamplerTrigger(&sampler, 1, 1.0f);
  SamplerFmTrigger(&sampler, 1, 0.5f);
  // 1e-40 is denormal but above 0, so it triggers. Voice 0's start input is unset, hence
  // "start-loop-at 0 0".
  SamplerLoopTrigger(&sampler, 0, 1e-40f);  // the smallest positive value triggers
  // Zeros of either sign are not above 0 and log nothing.
  SamplerTrigger(&sampler, 0, 0.0f);
  SamplerTrigger(&sampler, 0, -0.0f);
  // Voice 5 lies outside the sampler's two voices, so nothing is logged.
  SamplerTrigger(&sampler, 5, 1.0f);  // no such voice
  BeatLoopFreeze(&beatLoop, 0, 1.0f);
  BeatLoopFreeze(&beatLoop, 0, 0.0f);
  // A NaN start arrives as 0, and −inf as −1e+09, as the expected log shows; an infinite loop
  // length likewise arrives as 1e+09.
  bench.SetInput(sampler, 0, 2, kNaN);
  SamplerFmTrigger(&sampler, 0, 1.0f);
  bench.SetInput(sampler, 0, 2, -kInf);
  SamplerLoopTrigger(&sampler, 0, 1.0f);
  SamplerLoopStart(&sampler, 1, 100.0f);
  SamplerLoopLength(&sampler, 1, kInf);

  // Inside the replay, only the loop start reaches the buffers; the triggers and the freeze are
  // dropped.
  bench.core.BeginReplay();
  SamplerTrigger(&sampler, 0, 1.0f);
  SamplerFmTrigger(&sampler, 0, 1.0f);
  SamplerLoopTrigger(&sampler, 0, 1.0f);
  BeatLoopFreeze(&beatLoop, 0, 1.0f);
  SamplerLoopStart(&sampler, 0, 5.0f);  // loop points are levels: they replay
  bench.core.EndReplay();

  // The log in call order, one entry for each call that reached the buffers.
  const std::vector<std::string> expected = {"start 1",
                                             "start-at 1 250",
                                             "start-loop-at 0 0",
                                             "freeze 1",
                                             "freeze 0",
                                             "start-at 0 0",
                                             "start-loop-at 0 -1e+09",
                                             "loop-start 1 100",
                                             "loop-length 1 1e+09",
                                             "loop-start 0 5"};
  EXPECT_EQ(buffers.calls, expected);
  // Detached before the recorder is destroyed at the end of the test.
  bench.core.events.SetBuffers(nullptr);
}

}  // namespace
