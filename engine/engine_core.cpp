// TEngineCore and the library's engine factory.
#include "engine/engine_core.h"
#include "engine/engine_face.h"

#include "engine/no_audio.h"
#include "engine/setter_table.h"
#include "model/ensemble.h"

// Gives the rates the core's own heap and starts with the monotonic clock, so the timer overhead
// is measured from construction on.
TEngineCore::TEngineCore(size_t heapBytes) : heap(heapBytes) {
  rates.heap = &heap;
  SetClock(MonotonicClock());
}

void TEngineCore::SetClock(IPerfClock& newClock) {
  clock = &newClock;
  // Two back-to-back readings: their difference is the cost of one clock call, kept as
  // timerOverhead.
  const uint64_t first = clock->Now();
  const uint64_t second = clock->Now();
  timerOverhead = second - first;
}

void TEngineCore::ClearUsageWindow() {
  constexpr auto kRelease = std::memory_order_release;
  // Zeroes the frame count, the busy ticks and every entry's ticks, each with a release store.
  usage.frames.store(0, kRelease);
  usage.busyTicks.store(0, kRelease);
  for (std::atomic<uint64_t>& ticks : list.ticks) ticks.store(0, kRelease);
}

SetterRoutine TEngineCore::GetSetter(int index) const {
  return SetterAt(index);
}

IEngineCore* NewEngineCore() {
  return new TEngineCore();
}

IAudioInOut* NewAudioInOut(int kind, KEnsemble& ensemble) {
  // Only the no-audio kind is built here; every other kind returns null.
  if (kind == kDriverNone) return new TNoAudio(ensemble);
  return nullptr;
}

const TEngineFactory& EngineFactory() {
  static constexpr TEngineFactory factory{&NewEngineCore, &NewAudioInOut};
  return factory;
}

TEngineCore& EngineCoreOf(KEnsemble& ensemble) {
  return static_cast<TEngineCore&>(ensemble.GetEngineCore());
}
