// The capture driver and the test ensemble helpers.
#include "capture_driver.h"

#include "engine/engine_core.h"
#include "model/ports.h"

TCaptureSettings& CaptureSettings() {
  static TCaptureSettings settings;
  return settings;
}

TCaptureDriver::TCaptureDriver(KEnsemble& ensemble)
    : TAudioInOut(ensemble), settings(CaptureSettings()) {
  captured.resize(settings.captureFrames * settings.outputs);
  if (settings.converters) {
    const AudioRoutine outputs[kRateFactors] = {&Output<0>, &Output<1>, &Output<2>,
                                                &Output<3>, &Output<4>, &Output<5>};
    const AudioRoutine inputs[kRateFactors] = {&Input<0>, &Input<1>, &Input<2>,
                                               &Input<3>, &Input<4>, &Input<5>};
    SetConverters(outputs, inputs);
  }
  SetStartRate(44100.0f, 1.0f);
}

void TCaptureDriver::RunBlock(uint32_t frames) {
  SetBlockLength(frames);
  ProcessBlock();
}

// Audio Out: in-ports Tune, Master, then one audio input per channel (inputs 0..n-1).
template <int Factor>
void TCaptureDriver::Output(TEngineCore& engine) {
  auto& self = static_cast<TCaptureDriver&>(*engine.driver);
  self.lastFactor = Factor;
  const int e = engine.rates.currentEntry;
  float** in = engine.list.inputs[e][0];
  for (int c = 0; c < self.settings.outputs; ++c) {
    if (self.capturedFloats < self.captured.size()) self.captured[self.capturedFloats++] = *in[c];
  }
}

// Audio In: out-ports L and R are state words 0 and 1.
template <int Factor>
void TCaptureDriver::Input(TEngineCore& engine) {
  auto& self = static_cast<TCaptureDriver&>(*engine.driver);
  float* out = engine.list.state[engine.rates.currentEntry][0];
  for (int c = 0; c < self.settings.inputs; ++c) {
    out[c] = self.inputFloats < self.input.size() ? self.input[self.inputFloats++] : 0.0f;
  }
}

namespace {

IAudioInOut* NewCaptureDriver(int kind, KEnsemble& ensemble) {
  return kind == kDriverNone ? new TCaptureDriver(ensemble) : nullptr;
}

}  // namespace

const TEngineFactory& CaptureFactory() {
  static constexpr TEngineFactory factory{&NewEngineCore, &NewCaptureDriver};
  return factory;
}

namespace {

// Puts a module that the live analysis left out into the engine by hand.
void PutInEngine(IAudioInOut& driver, KSModul& module) {
  if (module.IsEngineGroup() && !module.IsMuted() && !module.GetRuntime()) {
    driver.AddModule(module);
  }
}

}  // namespace

KSModul& CaptureEnsemble::Insert(int group, int index, KSModul* parent) {
  KSModul* module =
      (parent ? parent : &Root())->InsertModule(group, index, kPlaceAtNewChild, false);
  EXPECT_NE(module, nullptr) << "insert " << group << "/" << index;
  PutInEngine(Driver(), *module);
  return *module;
}

KSModul& CaptureEnsemble::InsertAudioIn() {
  KSModul* module = Root().InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false);
  ensemble.SetAudioIn(module);
  PutInEngine(Driver(), *module);
  return *module;
}

KSModul& CaptureEnsemble::InsertAudioOut() {
  KSModul* module = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  ensemble.SetAudioOut(module);
  PutInEngine(Driver(), *module);
  return *module;
}

std::vector<KSModul*> CaptureEnsemble::Entries() {
  return std::vector<KSModul*>(List().module, List().module + List().count);
}

void CaptureEnsemble::Wire(KSModul& from, int out, KSModul& to, int in) {
  ASSERT_NE(from.GetOutPort(out), nullptr);
  ASSERT_NE(to.GetInPort(in), nullptr);
  EXPECT_EQ(to.GetInPort(in)->Connect(*from.GetOutPort(out)), 0)
      << from.GetName().CStr() << " -> " << to.GetName().CStr();
}
