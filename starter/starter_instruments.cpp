// The starter instruments, one builder function each.
//
// Every instrument plays on MIDI channel 1 (the computer keyboard's channel of the current
// instrument) and ends in the same output stage: its voices are combined into one mono signal,
// which a "Volume" knob scales through a smoother (no zipper noise when it moves) before the
// two out-ports "L" and "R". Values the knobs show are the modules' own units: pitches and
// cutoffs as note numbers (60 is middle C, 261.6 Hz), envelope times as the envelopes' time
// control (20 is about 10 ms, 40 about 100 ms, 60 about 1 s), levels in dB.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/ensemble.h"
#include "model/instr.h"
#include "model/sample_store.h"
#include "starter/patch_builder.h"
#include "starter/starter_patches.h"

namespace {

// Structure columns, left to right: sources, controls, oscillators, shaping, output.
constexpr int kSources = 0;
constexpr int kControls = 1;
constexpr int kOscillators = 2;
constexpr int kShaping = 3;
constexpr int kMixing = 4;
constexpr int kOutput = 5;
constexpr int kTerminals = 6;

// Instruments receive MIDI channel 1 (0 here) with `voices` voices.
void PlayOnChannelOne(TPatchBuilder& b, int voices, int unison = 1) {
  KInstr& instr = b.Patch().GetInstr();
  instr.AddReceiveChannel(0);
  instr.SetVoices(voices, unison, unison);
}

// The note's pitch and gate, the sources an instrument plays from.
struct TNoteSources {
  KSModul& pitch;
  KSModul& gate;
};

// Plays on channel 1 as PlayOnChannelOne does and adds the note's pitch and gate sources.
TNoteSources PlayNotes(TPatchBuilder& b, int voices, int unison = 1) {
  PlayOnChannelOne(b, voices, unison);
  KSModul& pitch = b.Source(kSourceNotePitch, kSources);
  return {pitch, b.Source(kSourceGate, kSources)};
}

// The output stage: `poly` (port `out`) combined into mono, scaled by the smoothed "Volume"
// knob in panel cell (column, row), to both out-ports.
void MonoOutput(TPatchBuilder& b, KSModul& poly, const char* out, int column, int row,
                float volume = 0.6f) {
  KSModul& combine = b.Module(kIndexVoiceCombiner, kMixing);
  b.Wire(poly, out, combine, "In");
  KSModul& knob = b.Control({"Volume", 0.0f, 1.0f, volume, column, row}, kControls);
  KSModul& smooth = b.Module(kIndexSmoother, kMixing);
  smooth.SetHighValue(30.0f);  // glide time, ms
  b.Wire(knob, "", smooth, "In");
  KSModul& gain = b.MonoModule(kIndexMult2, kOutput);
  b.Wire(combine, "", gain, "Mult 1");
  b.Wire(smooth, "", gain, "Mult 2");
  b.Wire(gain, "", b.AudioOut("L", kTerminals), "Out");
  b.Wire(gain, "", b.AudioOut("R", kTerminals), "Out");
}

// An envelope of kind `kind` on `gate`, named `name` when given, its other inputs set as
// `inputs` say.
KSModul& Envelope(TPatchBuilder& b, int kind, KSModul& gate,
                  std::initializer_list<TInputSpec> inputs, const char* name = nullptr) {
  KSModul& env = b.Module(kind, kShaping, name);
  b.Wire(gate, "", env, "G");
  b.SetInputs(env, inputs, kSources, kControls);
  return env;
}

// An ADSR envelope on the note's gate with A, D, S, R knobs in cells column..column+3 of
// `row`; `s` is the sustain level (0 to 1), the others time controls.
KSModul& AdsrWithKnobs(TPatchBuilder& b, KSModul& gate, int column, int row, float a, float d,
                       float s, float r) {
  return Envelope(b, kIndexAdsrEnv, gate,
                  {Knob("A", {"Attack", 0.0f, 63.5f, a, column, row}),
                   Knob("D", {"Decay", 0.0f, 63.5f, d, column + 1, row}),
                   Knob("S", {"Sustain", 0.0f, 1.0f, s, column + 2, row}),
                   Knob("R", {"Release", 0.0f, 63.5f, r, column + 3, row})});
}

// `signal` (port `out`) times `env`: the voice's amplitude.
KSModul& Shaped(TPatchBuilder& b, KSModul& signal, const char* out, KSModul& env) {
  KSModul& amp = b.Module(kIndexMult2, kMixing);
  b.Wire(signal, out, amp, "Mult 1");
  b.Wire(env, "Out", amp, "Mult 2");
  return amp;
}

// An oscillator of kind `index` at the note's pitch with a constant amplitude.
KSModul& Oscillator(TPatchBuilder& b, int index, KSModul& pitch, float amplitude) {
  KSModul& osc = b.Module(index, kOscillators);
  b.Wire(pitch, "", osc, "P");
  b.Wire(b.Constant(amplitude, kSources), "", osc, "A");
  return osc;
}

// `pitch` plus a constant number of semitones (an event adder).
KSModul& Transposed(TPatchBuilder& b, KSModul& pitch, float semitones) {
  KSModul& add = b.Module(kIndexEventAdd2, kControls);
  b.Wire(pitch, "", add, "Add 1");
  b.Wire(b.Constant(semitones, kSources), "", add, "Add 2");
  return add;
}

// A mono clock: a pulse wave at the "Rate" knob's frequency in Hz (turned into a pitch by the
// frequency-to-pitch converter), in panel cell (column, row).
KSModul& RateClock(TPatchBuilder& b, float hz, int column, int row) {
  KSModul& rate = b.Control({"Rate", 0.5f, 16.0f, hz, column, row, 0.5}, kControls);
  KSModul& toPitch = b.MonoModule(kIndexEventFreqToPitch, kControls);
  b.Wire(rate, "", toPitch, "F");
  KSModul& clock = b.MonoModule(kIndexPulse, kOscillators, "Clock");
  b.Wire(toPitch, "P", clock, "P");
  b.Wire(b.Constant(1.0f, kSources), "", clock, "A");
  return clock;
}

// A sequencer of eight steps on `clock`, restarted by each new note (single-trigger gate).
KSModul& Sequencer(TPatchBuilder& b, KSModul& clock, const float (&steps)[8]) {
  KSModul& seq = b.Module(kIndexSequencer8, kShaping);
  b.Wire(clock, "Out", seq, "C");
  b.Wire(b.Source(kSourceSingleTriggerGate, kSources), "", seq, "Rst");
  b.Wire(b.Constant(1.0f, kSources), "", seq, "GA");
  for (int i = 0; i < 8; ++i) {
    const std::string step = "S" + std::to_string(i + 1);
    b.Wire(b.Constant(steps[i], kSources), "", seq, step.c_str());
  }
  return seq;
}

// A struck string at middle C (note 60, 261.63 Hz), 0.9 s at 44.1 kHz: six partials, the
// higher ones dying sooner, after a 2 ms attack; its peak is 0.7 of full scale.
TSampleData StruckString() {
  constexpr int kRate = 44100;
  constexpr int kFrames = kRate * 9 / 10;
  constexpr double kHz = 261.6256;
  std::vector<double> wave(kFrames);
  double peak = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    for (int k = 1; k <= 6; ++k) {
      v += std::sin(2.0 * std::numbers::pi * kHz * k * t) * std::exp(-t * (2.0 + 1.5 * k)) / k;
    }
    wave[i] = v * std::min(1.0, t / 0.002);
    peak = std::max(peak, std::fabs(wave[i]));
  }
  TSampleData data;
  data.frames = kFrames;
  data.channels = 1;
  for (double v : wave) data.samples.push_back(static_cast<float>(0.7 * v / peak));
  return data;
}

}  // namespace

void BuildEmptyInstrument(TPatchBuilder& b) {
  PlayOnChannelOne(b, 8);
  b.AudioOut("L", kTerminals);
  b.AudioOut("R", kTerminals);
  b.SizePanel(6, 2);
}

// Sawtooth and a slightly detuned pulse through a resonant four-pole low-pass with its own
// envelope.
void BuildPolySynth(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 8);
  KSModul& saw = Oscillator(b, kIndexSawtooth, pitch, 0.25f);
  KSModul& pulse = Oscillator(b, kIndexPulse, Transposed(b, pitch, 0.1f), 0.15f);
  KSModul& mix = b.Module(kIndexAdd2, kShaping);
  b.Wire(saw, "Out", mix, "Add 1");
  b.Wire(pulse, "Out", mix, "Add 2");
  KSModul& filter = b.Module(kIndexFourPoleFilter, kShaping);
  b.Wire(mix, "", filter, "In");
  b.Wire(b.Control({"Cutoff", 30.0f, 130.0f, 84.0f, 0, 0}, kControls), "", filter, "P");
  b.Wire(b.Control({"Reson", 0.0f, 1.0f, 0.35f, 1, 0}, kControls), "", filter, "Res");
  // The filter's envelope opens the cutoff by up to "Env Amt" Hz.
  KSModul& filterEnv = Envelope(
      b, kIndexAdsrEnv, gate,
      {Fixed("A", 10.0f), Fixed("D", 46.0f), Fixed("S", 0.2f), Fixed("R", 44.0f)}, "Filter Env");
  KSModul& sweep = b.Module(kIndexMult2, kShaping);
  b.Wire(filterEnv, "Out", sweep, "Mult 1");
  b.Wire(b.Control({"Env Amt", 0.0f, 6000.0f, 2500.0f, 2, 0, 50.0}, kControls), "", sweep,
         "Mult 2");
  b.Wire(sweep, "", filter, "F");
  KSModul& env = AdsrWithKnobs(b, gate, 0, 1, 12.0f, 44.0f, 0.6f, 40.0f);
  MonoOutput(b, Shaped(b, filter, "LP4", env), "", 4, 1, 0.5f);
  b.SizePanel(5, 2);
}

// Two voices per note, spread apart in pitch, a slow envelope and an echo on each side.
void BuildUnisonPad(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 16, 2);
  b.Patch().GetInstr().SetUnisonSpread(0.12f);
  KSModul& saw = Oscillator(b, kIndexSawtooth, pitch, 0.15f);
  KSModul& tri = Oscillator(b, kIndexTriangle, Transposed(b, pitch, 12.0f), 0.1f);
  KSModul& mix = b.Module(kIndexAdd2, kShaping);
  b.Wire(saw, "Out", mix, "Add 1");
  b.Wire(tri, "Out", mix, "Add 2");
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kShaping);
  b.Wire(mix, "", filter, "In");
  b.Wire(b.Control({"Cutoff", 30.0f, 130.0f, 88.0f, 0, 0}, kControls), "", filter, "P");
  b.Wire(b.Constant(0.2f, kSources), "", filter, "Res");
  KSModul& env = Envelope(b, kIndexAdsrEnv, gate,
                          {Knob("A", {"Attack", 0.0f, 63.5f, 52.0f, 1, 0}), Fixed("D", 54.0f),
                           Fixed("S", 0.8f), Knob("R", {"Release", 0.0f, 63.5f, 56.0f, 2, 0})});
  KSModul& combine = b.Module(kIndexVoiceCombiner, kMixing);
  b.Wire(Shaped(b, filter, "LP", env), "", combine, "In");
  // An echo on each side, of different times, mixed under the dry signal.
  KSModul& time = b.Control({"Time", 50.0f, 900.0f, 330.0f, 0, 1, 10.0}, kControls);
  KSModul& echo = b.Control({"Echo", -40.0f, 0.0f, -8.0f, 1, 1, 0.5}, kControls);
  KSModul& later = b.MonoModule(kIndexEventMult2, kControls);
  b.Wire(time, "", later, "Mult 1");
  b.Wire(b.Constant(1.5f, kSources), "", later, "Mult 2");
  KSModul& volume = b.Control({"Volume", 0.0f, 1.0f, 0.7f, 2, 1}, kControls);
  KSModul& smooth = b.Module(kIndexSmoother, kMixing);
  smooth.SetHighValue(30.0f);
  b.Wire(volume, "", smooth, "In");
  const char* sides[] = {"L", "R"};
  for (int side = 0; side < 2; ++side) {
    KSModul& delay = b.MonoModule(kIndexStaticDelay, kMixing, side ? "Echo R" : "Echo L");
    b.Wire(combine, "", delay, "In");
    b.Wire(side ? later : time, "", delay, "Dly");
    KSModul& mixer = b.MonoModule(kIndexMixer2, kOutput);
    b.Wire(combine, "", mixer, "In1");
    b.Wire(b.Constant(0.0f, kSources), "", mixer, "Lvl1");
    b.Wire(delay, "Out", mixer, "In2");
    b.Wire(echo, "", mixer, "Lvl2");
    KSModul& gain = b.MonoModule(kIndexMult2, kOutput);
    b.Wire(mixer, "Out", gain, "Mult 1");
    b.Wire(smooth, "", gain, "Mult 2");
    b.Wire(gain, "", b.AudioOut(sides[side], kTerminals), "Out");
  }
  b.SizePanel(3, 2);
}

// A pulse whose width a slow sine sweeps, through a resonant low-pass.
void BuildPwmLead(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 4);
  KSModul& rate = b.Control({"Sweep", 0.1f, 8.0f, 1.5f, 0, 0, 0.1}, kControls);
  KSModul& toPitch = b.MonoModule(kIndexEventFreqToPitch, kControls);
  b.Wire(rate, "", toPitch, "F");
  KSModul& lfo = b.MonoModule(kIndexSine, kOscillators, "LFO");
  b.Wire(toPitch, "P", lfo, "P");
  b.Wire(b.Control({"Depth", 0.0f, 0.9f, 0.6f, 1, 0}, kControls), "", lfo, "A");
  KSModul& pulse = Oscillator(b, kIndexPulse, pitch, 0.3f);
  b.Wire(lfo, "Out", pulse, "W");
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kShaping);
  b.Wire(pulse, "Out", filter, "In");
  b.Wire(b.Control({"Cutoff", 30.0f, 130.0f, 96.0f, 2, 0}, kControls), "", filter, "P");
  b.Wire(b.Control({"Reson", 0.0f, 1.0f, 0.3f, 3, 0}, kControls), "", filter, "Res");
  KSModul& env = AdsrWithKnobs(b, gate, 0, 1, 14.0f, 40.0f, 0.8f, 36.0f);
  MonoOutput(b, Shaped(b, filter, "LP", env), "", 4, 1, 0.5f);
  b.SizePanel(5, 2);
}

// Two sines: a modulator at 3.5 times the note's frequency bends the carrier's frequency; the
// modulator's depth dies away sooner than the tone, as a bell's brightness does.
void BuildFmBell(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 8);
  KSModul& modulator = b.Module(kIndexSine, kOscillators, "Modulator");
  b.Wire(Transposed(b, pitch, 21.6883f), "", modulator, "P");  // 3.5 x the frequency
  KSModul& brightEnv = Envelope(b, kIndexAdsrEnv, gate,
                                {Fixed("A", 4.0f), Knob("D", {"Bright", 0.0f, 63.5f, 46.0f, 1, 0}),
                                 Fixed("S", 0.0f), Fixed("R", 40.0f)},
                                "Bright Env");
  KSModul& depth = b.Module(kIndexMult2, kShaping);
  b.Wire(brightEnv, "Out", depth, "Mult 1");
  b.Wire(b.Control({"FM Amt", 0.0f, 2000.0f, 600.0f, 0, 0, 10.0}, kControls), "", depth, "Mult 2");
  b.Wire(depth, "", modulator, "A");
  KSModul& carrier = Oscillator(b, kIndexSine, pitch, 0.3f);
  carrier.SetName("Carrier");
  b.Wire(modulator, "Out", carrier, "F");
  KSModul& env = Envelope(b, kIndexAdsrEnv, gate,
                          {Fixed("A", 2.0f), Knob("D", {"Decay", 0.0f, 63.5f, 58.0f, 2, 0}),
                           Fixed("S", 0.0f), Knob("R", {"Release", 0.0f, 63.5f, 50.0f, 3, 0})});
  MonoOutput(b, Shaped(b, carrier, "Out", env), "", 4, 0);
  b.SizePanel(5, 1);
}

// A sawtooth bass whose filter an eight-step sequencer opens and closes in time with the
// "Rate" clock; each new note starts the pattern again.
void BuildSequencerBass(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 4);
  KSModul& saw = Oscillator(b, kIndexSawtooth, pitch, 0.35f);
  KSModul& clock = RateClock(b, 6.0f, 0, 0);
  const float steps[8] = {1.0f, 0.2f, 0.6f, 0.0f, 0.9f, 0.3f, 0.7f, 0.1f};
  KSModul& seq = Sequencer(b, clock, steps);
  // The step's value times "Depth" semitones, over the "Cutoff" knob's note.
  KSModul& scaled = b.Module(kIndexEventMult2, kControls);
  b.Wire(seq, "Out", scaled, "Mult 1");
  b.Wire(b.Control({"Depth", 0.0f, 60.0f, 36.0f, 2, 0, 1.0}, kControls), "", scaled, "Mult 2");
  KSModul& cutoff = b.Module(kIndexEventAdd2, kControls);
  b.Wire(scaled, "", cutoff, "Add 1");
  b.Wire(b.Control({"Cutoff", 20.0f, 110.0f, 52.0f, 1, 0}, kControls), "", cutoff, "Add 2");
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kShaping);
  b.Wire(saw, "Out", filter, "In");
  b.Wire(cutoff, "", filter, "P");
  b.Wire(b.Control({"Reson", 0.0f, 1.0f, 0.55f, 3, 0}, kControls), "", filter, "Res");
  KSModul& env = AdsrWithKnobs(b, gate, 0, 1, 6.0f, 44.0f, 0.7f, 30.0f);
  MonoOutput(b, Shaped(b, filter, "LP", env), "", 4, 1);
  b.SizePanel(5, 2);
}

// A sampler that plays the struck string stored in the instrument's own file ("Save Sample
// with Module File"), at the note's pitch.
void BuildSampleKeys(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 8);
  KSModul& sampler = b.Module(kIndexSampler, kOscillators, "String");
  sampler.SetRootNote(60);
  sampler.SetSaveSample(true);
  sampler.SetInterpolation(1);
  sampler.SetHighValue(1000.0f);  // room for 1 s
  if (!b.Patch().GetOwner().GetSampleStore().LoadSamples(sampler, StruckString())) {
    throw TPatchError("the sample does not fit");
  }
  sampler.SetPosition(TPatchBuilder::Cell(0, 1));
  b.Wire(pitch, "", sampler, "P");
  b.Wire(gate, "", sampler, "Trig");
  KSModul& env = Envelope(b, kIndexAdsrEnv, gate,
                          {Fixed("A", 0.0f), Fixed("D", 63.5f), Fixed("S", 1.0f),
                           Knob("R", {"Release", 0.0f, 63.5f, 42.0f, 0, 0})});
  b.Wire(env, "Out", sampler, "A");
  MonoOutput(b, sampler, "Out", 1, 0, 0.35f);
  b.SizePanel(2, 1, 40);
}

// Holding a note plays it as a broken chord (root, third, fifth, octave) in time with the
// "Rate" clock. The notes also go to MIDI out, to play another synthesizer along.
void BuildArpeggio(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 4);
  KSModul& clock = RateClock(b, 8.0f, 0, 0);
  const float steps[8] = {0.0f, 4.0f, 7.0f, 12.0f, 16.0f, 12.0f, 7.0f, 4.0f};
  KSModul& seq = Sequencer(b, clock, steps);
  KSModul& notes = b.Module(kIndexEventAdd2, kControls);
  b.Wire(pitch, "", notes, "Add 1");
  b.Wire(seq, "Out", notes, "Add 2");
  // Each step's gate, while the key is held.
  KSModul& stepGate = b.Module(kIndexEventMult2, kControls);
  b.Wire(gate, "", stepGate, "Mult 1");
  b.Wire(seq, "G", stepGate, "Mult 2");
  KSModul& osc = Oscillator(b, kIndexTriangle, notes, 0.3f);
  KSModul& saw = Oscillator(b, kIndexSawtooth, notes, 0.15f);
  KSModul& mix = b.Module(kIndexAdd2, kShaping);
  b.Wire(osc, "Out", mix, "Add 1");
  b.Wire(saw, "Out", mix, "Add 2");
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kShaping);
  b.Wire(mix, "", filter, "In");
  b.Wire(b.Control({"Cutoff", 30.0f, 130.0f, 100.0f, 1, 0}, kControls), "", filter, "P");
  b.Wire(b.Constant(0.25f, kSources), "", filter, "Res");
  KSModul& env = Envelope(b, kIndexAdsrEnv, stepGate,
                          {Fixed("A", 4.0f), Knob("D", {"Decay", 0.0f, 63.5f, 40.0f, 2, 0}),
                           Fixed("S", 0.5f), Fixed("R", 34.0f)});
  KSModul& midi = b.Module(kIndexMidiOutNote, kOutput, "MIDI Note");
  b.Wire(notes, "", midi, "P");
  b.Wire(stepGate, "", midi, "G");
  MonoOutput(b, Shaped(b, filter, "LP", env), "", 3, 0);
  b.SizePanel(4, 1);
}

// Noise rung through a resonant band-pass at the note's pitch and driven into a saturator:
// pitched drums, toms and claps.
void BuildNoisePercussion(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 8);
  KSModul& noise = b.Module(kIndexNoise, kOscillators);
  b.Wire(b.Constant(1.0f, kSources), "", noise, "A");
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kShaping);
  b.Wire(noise, "Out", filter, "In");
  b.Wire(pitch, "", filter, "P");
  b.Wire(b.Control({"Ring", 0.0f, 1.0f, 0.97f, 0, 0, 0.01}, kControls), "", filter, "Res");
  KSModul& env = Envelope(b, kIndexAdsrEnv, gate,
                          {Fixed("A", 0.0f), Knob("D", {"Decay", 0.0f, 63.5f, 44.0f, 1, 0}),
                           Fixed("S", 0.0f), Fixed("R", 40.0f)});
  KSModul& drive = b.Module(kIndexMult3, kMixing);
  b.Wire(filter, "BP", drive, "Mult 1");
  b.Wire(env, "Out", drive, "Mult 2");
  b.Wire(b.Control({"Drive", 0.5f, 8.0f, 2.0f, 2, 0, 0.1}, kControls), "", drive, "Mult 3");
  KSModul& saturate = b.Module(kIndexSaturator, kMixing);
  b.Wire(drive, "", saturate, "In");
  MonoOutput(b, saturate, "Out", 3, 0, 0.4f);
  b.SizePanel(4, 1);
}

// Three sines at the drawbar pitches 8', 4' and 2 2/3' (the note, an octave and a twelfth
// above), each with its own level, keyed on and off with a short click-free envelope.
void BuildOrgan(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 10);
  KSModul& mixer = b.Module(kIndexMixer3, kShaping);
  const struct {
    const char* label;
    float semitones;
    float level;
  } bars[] = {{"8'", 0.0f, 0.0f}, {"4'", 12.0f, -6.0f}, {"2 2/3'", 19.0195f, -12.0f}};
  const char* inputs[] = {"In1", "In2", "In3"};
  const char* levels[] = {"Lvl1", "Lvl2", "Lvl3"};
  for (int i = 0; i < 3; ++i) {
    KSModul& tone = bars[i].semitones == 0.0f ? pitch : Transposed(b, pitch, bars[i].semitones);
    KSModul& sine = Oscillator(b, kIndexSine, tone, 0.2f);
    b.Wire(sine, "Out", mixer, inputs[i]);
    const TControlSpec bar{bars[i].label, -40.0f, 0.0f, bars[i].level, i, 0, 0.5, true};
    b.Wire(b.Control(bar, kControls), "", mixer, levels[i]);
  }
  KSModul& env = Envelope(b, kIndexArEnv, gate,
                          {Fixed("A", 12.0f), Knob("R", {"Release", 0.0f, 63.5f, 24.0f, 3, 0})});
  MonoOutput(b, Shaped(b, mixer, "Out", env), "", 3, 1);
  b.SizePanel(4, 2);
}

// A soft triangle pad whose echo comes back an octave higher, in short grains spread across
// the stereo field.
void BuildGrainShimmer(TPatchBuilder& b) {
  auto [pitch, gate] = PlayNotes(b, 8);
  KSModul& tri = Oscillator(b, kIndexTriangle, pitch, 0.3f);
  KSModul& env = AdsrWithKnobs(b, gate, 0, 0, 40.0f, 50.0f, 0.7f, 50.0f);
  KSModul& combine = b.Module(kIndexVoiceCombiner, kMixing);
  b.Wire(Shaped(b, tri, "Out", env), "", combine, "In");
  KSModul& grains = b.MonoModule(kIndexGrainDelay, kMixing, "Shimmer");
  b.Wire(combine, "", grains, "In");
  b.Wire(b.Constant(81.0f, kSources), "", grains, "P");  // 440 Hz replays as recorded: +12
  b.Wire(b.Control({"Grain", 10.0f, 150.0f, 60.0f, 0, 1, 1.0}, kControls), "", grains, "GrP");
  b.Wire(b.Constant(80.0f, kSources), "", grains, "Dly");
  b.Wire(b.Constant(0.5f, kSources), "", grains, "XFd");
  b.Wire(b.Control({"Shimmer", 0.0f, 1.0f, 0.5f, 1, 1}, kControls), "", grains, "A");
  KSModul& volume = b.Control({"Volume", 0.0f, 1.0f, 0.7f, 2, 1}, kControls);
  KSModul& smooth = b.Module(kIndexSmoother, kMixing);
  smooth.SetHighValue(30.0f);
  b.Wire(volume, "", smooth, "In");
  const char* sides[] = {"L", "R"};
  for (int side = 0; side < 2; ++side) {
    KSModul& sum = b.MonoModule(kIndexAdd2, kOutput);
    b.Wire(combine, "", sum, "Add 1");
    b.Wire(grains, sides[side], sum, "Add 2");
    KSModul& gain = b.MonoModule(kIndexMult2, kOutput);
    b.Wire(sum, "", gain, "Mult 1");
    b.Wire(smooth, "", gain, "Mult 2");
    b.Wire(gain, "", b.AudioOut(sides[side], kTerminals), "Out");
  }
  b.SizePanel(4, 2);
}
