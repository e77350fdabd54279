// The rate-code tables and the derived rate constants.
#include "engine/rates.h"

#include "engine/driver_base.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

constexpr WaveRate kWaveRates[kWaveRateCodes] = {
    {22050.0f, 0.5f, 0}, {22050.0f, 0.5f, 0},  {22050.0f, 0.5f, 0},  {22050.0f, 0.5f, 0},
    {22050.0f, 0.5f, 0}, {33075.0f, 0.75f, 1}, {33075.0f, 0.75f, 1}, {33075.0f, 0.75f, 1},
    {44100.0f, 1.0f, 2}, {44100.0f, 1.0f, 2},  {66150.0f, 1.5f, 3},  {66150.0f, 1.5f, 3},
    {88200.0f, 2.0f, 4}, {132300.0f, 3.0f, 5},
};

}  // namespace

void UpdateRateConstants(EngineRateBlock& rates) {
  const double m = static_cast<double>(rates.rate) * rates.rateScale;
  const double t = m > 0.0 ? 1.0 / m : 0.0;
  rates.T = static_cast<float>(t);
  rates.T2 = static_cast<float>(2 * t);
  rates.T3 = static_cast<float>(3 * t);
  rates.T4 = static_cast<float>(4 * t);
  rates.T5 = static_cast<float>(5 * t);
  rates.T6 = static_cast<float>(6 * t);
  rates.T8 = static_cast<float>(8 * t);
  rates.T1000 = static_cast<float>(1000 * t);
  rates.T6283 = static_cast<float>(6.283 * t);
  rates.samplesPerMs = static_cast<float>(0.001 * m);
  rates.samplesPer100Us = static_cast<float>(0.0001 * m);
}

int ConverterPairOfFactor(float factor) {
  constexpr float kFactors[] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f};
  for (int i = 0; i < 6; ++i) {
    if (kFactors[i] == factor) return i;
  }
  return -1;
}

const WaveRate* FindWaveRate(int code) {
  return code >= 0 && code < kWaveRateCodes ? &kWaveRates[code] : nullptr;
}

float BoardRate(int code) {
  if (code < 0 || code >= kBoardRateCodes) return 0.0f;
  return static_cast<float>(320000.0 / (16 - code));
}

// --- Switching the rate of an engine -----------------------------------------------------
//
// The Audio In and Audio Out leave the list while the rate changes, so that they re-enter it
// with the converters of the new rate. The whole switch holds the engine lock: the tick never
// sees half-updated constants.

void TAudioInOut::SetRate(int code) {
  TAudioLockGuard lock(core);
  core.usage.rateCode.store(code, std::memory_order_relaxed);
  KSModul* muted[2] = {};
  int mutedCount = 0;
  for (KSModul* module : {ensemble.GetAudioIn(), ensemble.GetAudioOut()}) {
    if (module && !module->IsMuted()) {
      module->Mute();
      muted[mutedCount++] = module;
    }
  }
  ApplyRateCode(code);
  DeviceRateChanged();
  for (int i = 0; i < mutedCount; ++i) muted[i]->Unmute();
  UpdateRateConstants(core.rates);
  ensemble.GetRoot().RefreshRuntime();
  // The usage measured at the old rate says nothing about the new one.
  core.ClearUsageWindow();
}

int TAudioInOut::GetRate() const {
  return core.usage.rateCode.load(std::memory_order_relaxed);
}

// Rate, factor and converters of `code`; a code outside the driver's list changes nothing.
void TAudioInOut::ApplyRateCode(int code) {
  if (HasBoardRates()) {
    if (const float rate = BoardRate(code)) core.rates.rate = rate;
    return;
  }
  const WaveRate* row = FindWaveRate(code);
  if (!row) return;
  core.rates.rate = row->rate;
  core.usage.rateFactor.store(row->factor, std::memory_order_relaxed);
  routineSlots[kAudioInSlot] = inputConverters[row->converters];
  routineSlots[kAudioOutSlot] = outputConverters[row->converters];
}
