// TNoAudio: the silent driver.
//
// Used when no device driver is available or chosen. It gives the engine a complete, inert
// device side: the ensemble can be built, edited, saved and measured, but no device calls the
// tick, so no sound is computed. It offers two inputs and two outputs and has no converters,
// so its Audio In and Audio Out get no routine entries. It starts at 33075 Hz (factor 0.75),
// with the rate constants set like every driver's.
#pragma once

#include "engine/driver_base.h"

class TNoAudio final : public TAudioInOut {
 public:
  static constexpr int kChannels = 2;

  explicit TNoAudio(KEnsemble& ensemble);

  int GetKind() const override { return kDriverNone; }
  int GetNumOutputs() const override { return kChannels; }
  int GetNumInputs() const override { return kChannels; }
  bool HasBoardRates() const override { return false; }
  bool HasSettings() const override { return false; }
  void ShowSettings(int) override {}
  void ResetBuffers() override {}
  void EnableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableInput(int) override {}
  void DisableOutput(int) override {}

 protected:
  void DeviceStart() override {}
  void DeviceStop() override {}
  void DevicePause() override {}
  void DeviceResume() override {}
  void DeviceRateChanged() override {}
  void DeviceBlockDone() override {}
};
