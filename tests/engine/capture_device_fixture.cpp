// The capture driver: its converters and factory.
#include "capture_device.h"

#include "engine/engine_core.h"

// A function-local static gives one settings object for the whole process; each TCaptureDriver
// copies it when constructed, so a test's change reaches only drivers made after it.
TCaptureSettings& CaptureSettings() {
  static TCaptureSettings settings;
  return settings;
}

TCaptureDriver::TCaptureDriver(KEnsemble& ensemble)
    : TAudioInOut(ensemble), settings(CaptureSettings()) {
  // The capture buffer is sized once: captureFrames × outputs floats, e.g. 65536 × 2 = 131072, so
  // the audio routine only writes into existing slots.
  captured.resize(settings.captureFrames * settings.outputs);
  if (settings.converters) {
    // All six factor slots get a routine that does the same copy; the template argument only
    // records which factor the engine picked.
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
  // The cast holds because only this class's constructor installs these routines.
  auto& self = static_cast<TCaptureDriver&>(*engine.driver);
  self.lastFactor = Factor;
  const int e = engine.rates.currentEntry;
  // Voice 0 of the current rate entry; in[c] reads audio input c, and one call appends one
  // interleaved frame.
  float** in = engine.list.inputs[e][0];
  for (int c = 0; c < self.settings.outputs; ++c) {
    // Once the buffer is full, later frames are dropped, so CapturedFrames stops at captureFrames.
    if (self.capturedFloats < self.captured.size()) self.captured[self.capturedFloats++] = *in[c];
  }
}

// Audio In: out-ports L and R are state words 0 and 1.
template <int Factor>
void TCaptureDriver::Input(TEngineCore& engine) {
  auto& self = static_cast<TCaptureDriver&>(*engine.driver);
  const TVoiceState out = engine.list.state[engine.rates.currentEntry][0];
  for (int c = 0; c < self.settings.inputs; ++c) {
    // Without supplied input, or once it is used up, the Audio In outputs 0.0f.
    out[c] = self.inputFloats < self.input.size() ? self.input[self.inputFloats++] : 0.0f;
  }
}

namespace {

IAudioInOut* NewCaptureDriver(int kind, KEnsemble& ensemble) {
  // Every other kind yields nullptr.
  return kind == kDriverNone ? new TCaptureDriver(ensemble) : nullptr;
}

}  // namespace

const TEngineFactory& CaptureFactory() {
  static constexpr TEngineFactory factory{&NewEngineCore, &NewCaptureDriver};
  return factory;
}
