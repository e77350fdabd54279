// The starter macros, one builder function each: the building blocks a user reaches for when
// making an instrument. Their knobs show on the panel of the instrument they are put in.
#include "starter/patch_builder.h"
#include "starter/starter_patches.h"

namespace {

// Structure columns, left to right.
constexpr int kInputs = 0;
constexpr int kControls = 1;
constexpr int kModules = 2;
constexpr int kMixing = 3;
constexpr int kOutputs = 4;

// An ADSR envelope on `gate`, its other inputs set as `inputs` say.
KSModul& Envelope(TPatchBuilder& b, KSModul& gate, std::initializer_list<TInputSpec> inputs) {
  KSModul& env = b.Module(kIndexAdsrEnv, kModules);
  b.Wire(gate, "", env, "G");
  b.SetInputs(env, inputs, kInputs, kControls);
  return env;
}

// A mono sine at the "Rate" knob's frequency (Hz) with the "Depth" knob's amplitude, the knobs
// in panel cells 0 and 1 of row 0.
KSModul& SineLfo(TPatchBuilder& b, float hz, float depthMax, float depth) {
  KSModul& rate = b.Control({"Rate", 0.1f, 10.0f, hz, 0, 0, 0.1}, kControls);
  KSModul& toPitch = b.MonoModule(kIndexEventFreqToPitch, kControls);
  b.Wire(rate, "", toPitch, "F");
  KSModul& lfo = b.MonoModule(kIndexSine, kModules, "LFO");
  b.Wire(toPitch, "P", lfo, "P");
  b.Wire(b.Control({"Depth", 0.0f, depthMax, depth, 1, 0}, kControls), "", lfo, "A");
  return lfo;
}

// The dry `in` at level `dry` and the delay's "Out" at level `wet`, mixed to the out-port
// `side`.
void DryAndEcho(TPatchBuilder& b, KSModul& in, KSModul& dry, KSModul& delay, KSModul& wet,
                const char* side) {
  KSModul& mixer = b.MonoModule(kIndexMixer2, kMixing);
  b.Wire(in, "", mixer, "In1");
  b.Wire(dry, "", mixer, "Lvl1");
  b.Wire(delay, "Out", mixer, "In2");
  b.Wire(wet, "", mixer, "Lvl2");
  b.Wire(mixer, "Out", b.AudioOut(side, kOutputs), "Out");
}

}  // namespace

void BuildEmptyMacro(TPatchBuilder&) {}

// An ADSR envelope on the "Gate" input shapes the "In" signal.
void BuildEnvelopeAmp(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  KSModul& gate = b.EventIn("Gate", kInputs);
  KSModul& env = Envelope(b, gate,
                          {Knob("A", {"Attack", 0.0f, 63.5f, 12.0f, 0, 0}),
                           Knob("D", {"Decay", 0.0f, 63.5f, 44.0f, 1, 0}),
                           Knob("S", {"Sustain", 0.0f, 1.0f, 0.7f, 2, 0}),
                           Knob("R", {"Release", 0.0f, 63.5f, 40.0f, 3, 0})});
  KSModul& amp = b.Module(kIndexMult2, kMixing);
  b.Wire(in, "", amp, "Mult 1");
  b.Wire(env, "Out", amp, "Mult 2");
  b.Wire(amp, "", b.AudioOut("Out", kOutputs), "Out");
}

// A sine LFO for vibrato, tremolo or sweeps: "Out" swings between -Depth and +Depth.
void BuildLfo(TPatchBuilder& b) {
  KSModul& lfo = SineLfo(b, 5.0f, 1.0f, 0.5f);
  b.Wire(lfo, "Out", b.AudioOut("Out", kOutputs), "Out");
}

// Two echoes of the mono "In", of their own times, mixed under the dry signal on "L" and "R".
// Put it after the voices are combined (it is mono).
void BuildStereoDelay(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  const TControlSpec times[] = {{"Time L", 20.0f, 1000.0f, 300.0f, 0, 0, 10.0},
                                {"Time R", 20.0f, 1000.0f, 450.0f, 1, 0, 10.0}};
  KSModul& mix = b.Control({"Mix", -40.0f, 0.0f, -6.0f, 2, 0, 0.5}, kControls);
  KSModul& dry = b.Constant(0.0f, kControls);
  const char* sides[] = {"L", "R"};
  for (int side = 0; side < 2; ++side) {
    KSModul& delay = b.MonoModule(kIndexStaticDelay, kModules);
    b.Wire(in, "", delay, "In");
    b.Wire(b.Control(times[side], kControls), "", delay, "Dly");
    DryAndEcho(b, in, dry, delay, mix, sides[side]);
  }
}

// Adds the voices of the poly "In" into one signal, with level and panorama, on "L" and "R":
// what goes between an instrument's voices and its mono outputs.
void BuildVoiceCombiner(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  KSModul& combine = b.Module(kIndexVoiceCombiner, kModules);
  b.Wire(in, "", combine, "In");
  KSModul& amp = b.MonoModule(kIndexStereoAmp, kMixing);
  b.Wire(combine, "", amp, "In");
  b.Wire(b.Control({"Level", -40.0f, 0.0f, -6.0f, 0, 0, 0.5}, kControls), "", amp, "Lvl");
  b.Wire(b.Control({"Pan", -1.0f, 1.0f, 0.0f, 1, 0}, kControls), "", amp, "Pan");
  b.Wire(amp, "L", b.AudioOut("L", kOutputs), "Out");
  b.Wire(amp, "R", b.AudioOut("R", kOutputs), "Out");
}

// A resonant low-pass whose cutoff a decaying envelope on "Gate" opens by "Env Amt" Hz.
void BuildFilterEnvelope(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  KSModul& gate = b.EventIn("Gate", kInputs);
  KSModul& filter = b.Module(kIndexTwoPoleFilter, kModules);
  b.Wire(in, "", filter, "In");
  b.Wire(b.Control({"Cutoff", 30.0f, 130.0f, 70.0f, 0, 0}, kControls), "", filter, "P");
  b.Wire(b.Control({"Reson", 0.0f, 1.0f, 0.4f, 1, 0}, kControls), "", filter, "Res");
  KSModul& env = Envelope(b, gate,
                          {Fixed("A", 8.0f), Knob("D", {"Decay", 0.0f, 63.5f, 44.0f, 3, 0}),
                           Fixed("S", 0.0f), Fixed("R", 40.0f)});
  KSModul& sweep = b.Module(kIndexMult2, kMixing);
  b.Wire(env, "Out", sweep, "Mult 1");
  b.Wire(b.Control({"Env Amt", 0.0f, 6000.0f, 2000.0f, 2, 0, 50.0}, kControls), "", sweep,
         "Mult 2");
  b.Wire(sweep, "", filter, "F");
  b.Wire(filter, "LP", b.AudioOut("Out", kOutputs), "Out");
}

// Two short delays swept in opposite directions by one sine: a wide chorus of the mono "In" on
// "L" and "R". Put it after the voices are combined (it is mono).
void BuildChorus(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  KSModul& lfo = SineLfo(b, 0.8f, 5.0f, 2.0f);  // depth in ms
  KSModul& opposite = b.MonoModule(kIndexInvert, kModules);
  b.Wire(lfo, "Out", opposite, "Invert");
  KSModul& base = b.Constant(12.0f, kInputs);  // ms
  KSModul& wet = b.Control({"Mix", -40.0f, 0.0f, -3.0f, 2, 0, 0.5}, kControls);
  KSModul& dry = b.Constant(0.0f, kInputs);
  KSModul* sweeps[] = {&lfo, &opposite};
  const char* sweepPorts[] = {"Out", ""};
  const char* sides[] = {"L", "R"};
  for (int side = 0; side < 2; ++side) {
    KSModul& time = b.MonoModule(kIndexAdd2, kModules);
    b.Wire(*sweeps[side], sweepPorts[side], time, "Add 1");
    b.Wire(base, "", time, "Add 2");
    KSModul& delay = b.MonoModule(kIndexModDelay, kMixing);
    delay.SetHighValue(100.0f);  // ms of memory
    b.Wire(time, "", delay, "Dly");
    b.Wire(in, "", delay, "In");
    DryAndEcho(b, in, dry, delay, wet, sides[side]);
  }
}

// Boosts "In" by "Drive" into a saturator, then brings the level down again.
void BuildDrive(TPatchBuilder& b) {
  KSModul& in = b.AudioIn("In", kInputs);
  KSModul& boost = b.Module(kIndexMult2, kModules);
  b.Wire(in, "", boost, "Mult 1");
  b.Wire(b.Control({"Drive", 1.0f, 10.0f, 3.0f, 0, 0, 0.1}, kControls), "", boost, "Mult 2");
  KSModul& saturate = b.Module(kIndexSaturator, kModules);
  b.Wire(boost, "", saturate, "In");
  KSModul& amp = b.Module(kIndexAmp, kMixing);
  b.Wire(saturate, "Out", amp, "In");
  b.Wire(b.Control({"Level", -40.0f, 0.0f, -6.0f, 1, 0, 0.5}, kControls), "", amp, "Lvl");
  b.Wire(amp, "Out", b.AudioOut("Out", kOutputs), "Out");
}
