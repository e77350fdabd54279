// The standard benchmark patch, built through the model into a given ensemble.
#include "bench/standard_patch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/engine_core.h"
#include "engine/sources.h"
#include "model/instr.h"
#include "model/ports.h"

namespace {

// Catalogue kinds (group, index) and port numbers of the patch.
constexpr int kSawtooth = 88;
constexpr int kTwoPole = 42;
constexpr int kAdsr = 38;
constexpr int kMult2 = 9;
constexpr int kVoiceSum = 69;
constexpr int kSine = 49;
constexpr int kAdd2 = 0;
constexpr int kPitchToHz = 103;
constexpr int kConstant = 0;       // group 1
constexpr int kAudioTerminal = 1;  // group 6

// Envelope time controls: 2^(x / 6 - 10) s, so 20.14 is about 10 ms and 40.07 about 100 ms.
constexpr float kAttack = 20.14f;
constexpr float kDecay = 40.07f;
constexpr float kSustain = 0.7f;
// The note 2 kHz is: the sine's ±12 around it sweeps the cutoff ±1 octave.
constexpr float k2kHzNote = 95.2131f;

}  // namespace

TStandardPatch::TStandardPatch(KEnsemble& ensemble, int voices)
    : voices(voices), ensemble(ensemble) {
  Build();
  Play();
}

KSModul& TStandardPatch::Place(KSModul& parent, int group, int index, int placement) {
  KSModul* module = parent.InsertModule(group, index, placement, false);
  if (!module) Fail("a module was refused");
  return *module;
}

KSModul& TStandardPatch::Constant(KSModul& parent, float value) {
  KSModul& constant = Place(parent, kGroupSources, kConstant);
  constant.SetLowValue(value);
  constants.push_back(&constant);
  return constant;
}

KSModul& TStandardPatch::MonoModule(KSModul& parent, int index) {
  KSModul& module = Place(parent, kGroupProcessing, index);
  module.SetMono();
  return module;
}

void TStandardPatch::Wire(KSModul& from, int out, KSModul& to, int in) {
  if (to.GetInPort(in)->Connect(*from.GetOutPort(out)) != 0) Fail("a wire was refused");
}

void TStandardPatch::Fail(const char* what) {
  std::fprintf(stderr, "standard patch: %s\n", what);
  std::exit(1);
}

// Everything in one edit bracket, as loading the ensemble would build it.
void TStandardPatch::Build() {
  KSModul& root = ensemble.GetRoot();
  root.BeginEdit();
  audioOut = &Place(root, kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal);
  ensemble.SetAudioOut(audioOut);
  KSModul& instrument = Place(root, kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(voices, 1, 1);
  // The cutoff, in mono modules: a 0.5 Hz sine of amplitude 12 around the 2 kHz note.
  KSModul& one = Constant(instrument, 1.0f);
  KSModul& twelve = Constant(instrument, 12.0f);
  KSModul& center = Constant(instrument, k2kHzNote);
  sine = &MonoModule(instrument, kSine);
  KSModul& add = MonoModule(instrument, kAdd2);
  KSModul& exp = MonoModule(instrument, kPitchToHz);
  Wire(twelve, 0, *sine, 2);
  Wire(*sine, 0, add, 0);
  Wire(center, 0, add, 1);
  Wire(add, 0, exp, 0);
  // The voices.
  saw = &Place(instrument, kGroupProcessing, kSawtooth);
  filter = &Place(instrument, kGroupProcessing, kTwoPole);
  envelope = &Place(instrument, kGroupProcessing, kAdsr);
  KSModul& amp = Place(instrument, kGroupProcessing, kMult2);
  KSModul& sum = Place(instrument, kGroupProcessing, kVoiceSum);
  KSModul& out = Place(instrument, kGroupOutTerminal, kAudioTerminal, kPlaceOutTerminal);
  Wire(one, 0, *saw, 1);
  Wire(*saw, 0, *filter, 3);
  Wire(exp, 0, *filter, 1);
  Wire(*filter, 2, amp, 0);  // the low-pass
  Wire(*envelope, 0, amp, 1);
  Wire(amp, 0, sum, 0);
  Wire(sum, 0, out, 0);
  Wire(instrument, 0, *audioOut, 2);
  Wire(instrument, 0, *audioOut, 3);
  root.EndEdit();
  if (!saw->GetRuntime() || saw->GetRuntime()->voices != voices) Fail("the voices are missing");
}

// Event in-port `in` of `module` receives `value` in `voice`, through its setter.
void TStandardPatch::Send(KSModul& module, int in, int voice, float value) {
  TEngineCore& core = EngineCoreOf(ensemble);
  TAudioLockGuard lock(core);
  core.GetSetter(module.GetInPort(in)->GetIndex())(module.GetRuntime(), voice, value);
}

// After the bracket: constants, levels, pitches, then the gates.
void TStandardPatch::Play() {
  for (KSModul* constant : constants) SendCtrlValue(*constant);
  Send(*audioOut, 1, 0, 20.0f * std::log10(0.5f / static_cast<float>(voices)));
  Send(*sine, 0, 0, 69.0f + 12.0f * std::log2(0.5f / 440.0f));  // 0.5 Hz
  for (int v = 0; v < voices; ++v) {
    const float i = static_cast<float>(v);
    Send(*saw, 0, v, 45.0f + 12.0f * std::log2(1.0f + i / static_cast<float>(voices)));
    Send(*filter, 0, v, -300.0f);  // no cutoff of its own: F gives it all
    Send(*filter, 2, v, 0.75f);
    Send(*envelope, 1, v, kAttack);
    Send(*envelope, 2, v, kDecay);
    Send(*envelope, 3, v, kSustain);
  }
  Gate(true);
}

void TStandardPatch::Gate(bool on) {
  for (int v = 0; v < voices; ++v) Send(*envelope, 0, v, on ? 1.0f : 0.0f);
}
