// TCaptureDriver: an audio driver without a device that lets tests and benchmarks see what the
// engine computes.
//
// Its converters work at every rate factor as if it were 1: the output converter copies the
// Audio Out's audio inputs (voice 0) of every frame into a preallocated capture buffer, the
// input converter writes the frames of a test-supplied input buffer into the Audio In's
// outputs. RunBlock sets the block length and calls the tick, as a device thread would. The
// device operations are counted.
//
// CaptureFactory() makes ensembles whose kind-0 driver is a TCaptureDriver configured by
// CaptureSettings(); every other kind cannot be made. One thread per ensemble, except where a
// test starts threads itself. Free of the test framework, so benchmarks use it too.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/driver_base.h"
#include "model/ensemble.h"
#include "model/smodul.h"

struct TCaptureSettings {
  int outputs = 2;
  int inputs = 2;
  bool boardRates = false;
  bool converters = true;  // false: no converters, like the silent driver
  int kind = kDriverNone;  // what GetKind reports
  size_t captureFrames = 1 << 16;
};

// The settings the next TCaptureDriver is made with; tests change and restore them.
TCaptureSettings& CaptureSettings();

class TCaptureDriver final : public TAudioInOut {
 public:
  explicit TCaptureDriver(KEnsemble& ensemble);

  int GetKind() const override { return settings.kind; }
  int GetNumOutputs() const override { return settings.outputs; }
  int GetNumInputs() const override { return settings.inputs; }
  bool HasBoardRates() const override { return settings.boardRates; }
  bool HasSettings() const override { return false; }
  void ShowSettings(int) override {}
  void ResetBuffers() override { ++resetBuffers; }
  void EnableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableInput(int) override {}
  void DisableOutput(int) override {}

  // Computes `frames` frames as the device thread would.
  void RunBlock(uint32_t frames);

  // Frames captured so far, channel-interleaved (GetNumOutputs() floats per frame).
  const std::vector<float>& Captured() const { return captured; }
  size_t CapturedFrames() const { return capturedFloats / settings.outputs; }
  // Input frames for the Audio In, channel-interleaved (GetNumInputs() floats per frame).
  void SetInput(std::vector<float> frames) { input = std::move(frames); }
  // Which converter pair the rate installed: the factor index 0..5 the converters ran with.
  int LastConverterFactor() const { return lastFactor; }

  std::atomic<int> blocksDone{0};
  int starts = 0, stops = 0, pauses = 0, resumes = 0, rateChanges = 0, resetBuffers = 0;

 protected:
  void DeviceStart() override { ++starts; }
  void DeviceStop() override { ++stops; }
  void DevicePause() override { ++pauses; }
  void DeviceResume() override { ++resumes; }
  void DeviceRateChanged() override { ++rateChanges; }
  void DeviceBlockDone() override { ++blocksDone; }

 private:
  template <int Factor>
  static void Output(TEngineCore& engine);
  template <int Factor>
  static void Input(TEngineCore& engine);

  const TCaptureSettings settings;
  std::vector<float> captured;  // preallocated: the audio thread never allocates
  size_t capturedFloats = 0;
  std::vector<float> input;
  size_t inputFloats = 0;
  int lastFactor = -1;
};

// Engine factory for tests: the library's core, TCaptureDriver for kind 0.
const TEngineFactory& CaptureFactory();
