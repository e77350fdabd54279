// The tick, the run state and the processor-usage measure.
//
// Real-time rules for everything ProcessBlock reaches: no allocation, no lock but the engine
// lock, no exceptions, no logging, no window calls. Routines are called through the list's
// flat routine array, once per entry and frame; nothing is decided per voice here.
//
// Usage: the tick adds the frames of every block and the clock ticks spent computing them
// (less the clock's own reading overhead, never below 0) to the usage window. Once the window
// holds more than 100000 frames, a usage above the limit ("MaxUsage") sets the hold: from the
// next block on no routine runs, and an atomic notice tells the control box, which polls it.
// The hold ends with EndMeasureHold, Resume or StopAudio.
//
// The window (frames, ticks and the per-entry ticks) is written under the engine lock but read
// without it, by the control box. Every clearing empties all of it, frames first; the tick
// stores a block's frames before its ticks, except for the first block of a window, whose
// ticks go first. A reader reads the frames, the ticks and the frames again, and takes the
// pair only when both frame readings agree: then the ticks are never those of another window,
// nor (the window's) of a block whose frames it has not counted, so a reader never sees a
// false overload. (An entry's ticks, stored as the entry finishes, may run one block ahead.)
#include <cassert>

#include "engine/driver_base.h"
#include "platform/kernel/underflow.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr auto kRelease = std::memory_order_release;
constexpr auto kAcquire = std::memory_order_acquire;

// Frames of the window and `ticks` (the window's or an entry's) as one consistent pair, for
// a reader without the lock; {0, 0} when the window keeps changing under it.
struct WindowReading {
  uint64_t frames;
  uint64_t ticks;
};
WindowReading ReadWindow(const TUsageState& usage, const std::atomic<uint64_t>& ticks) {
  constexpr int kAttempts = 8;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const uint64_t frames = usage.frames.load(kAcquire);
    const uint64_t counted = ticks.load(kAcquire);
    if (usage.frames.load(kAcquire) == frames) return {frames, counted};
  }
  return {0, 0};
}

// Percent of real time that the window's ticks of computing took for its frames.
double Percent(const TEngineCore& core, const WindowReading& window) {
  if (window.frames == 0) return 0.0;
  const double seconds = static_cast<double>(window.ticks) / core.GetClock().Frequency();
  const double audioSeconds = static_cast<double>(window.frames) / core.rates.rate;
  return seconds / audioSeconds * 100.0;
}

}  // namespace

// --- The tick ----------------------------------------------------------------------------

void TAudioInOut::ProcessBlock() {
  core.lock.Enter();
  RunBlockLocked();
  core.lock.Leave();
}

bool TAudioInOut::ProcessBlockUnless(const std::atomic<bool>& stop) {
  if (!core.lock.EnterUnless(stop)) return false;
  RunBlockLocked();
  core.lock.Leave();
  return true;
}

bool TAudioInOut::TryProcessBlock(std::chrono::nanoseconds maxWait) {
  if (!core.lock.EnterWithin(maxWait)) return false;
  RunBlockLocked();
  core.lock.Leave();
  return true;
}

// The body of every entry to the tick; the caller holds the engine lock.
void TAudioInOut::RunBlockLocked() {
  const TUnderflowState floatingPoint = SetUnderflow();
  TUsageState& usage = core.usage;
  if (usage.hold.load(kRelaxed)) {
    DeviceBlockDone();
  } else {
    const uint32_t frames = blockLength;
    const bool measuring = usage.measuring.load(kRelaxed);
    const uint64_t start = core.GetClock().Now();
    PreparePlan();
    core.lanePlan.Begin();
    measuring ? RunMeasured(frames) : RunFrames(frames);
    core.lanePlan.End();
    const uint64_t end = core.GetClock().Now();
    if (measuring || !IsOutputLastLocked()) DeviceBlockDone();
    AccountBlock(frames, start, end);
    if (usage.frames.load(kRelaxed) > kEvaluateFrames) EvaluateUsage();
  }
  UnSetUnderflow(floatingPoint);
}

// The lane plan of the list as it stands: built again when the list is stale (every block
// in the reference form), kept otherwise; checking builds compare a kept plan with a fresh one.
void TAudioInOut::PreparePlan() {
  TProcessList& list = core.list;
  if (list.stale || core.tickReference) {
    core.lanePlan.Build(list);
    list.stale = false;
    return;
  }
#ifndef NDEBUG
  core.freshPlan->Build(list);
  assert(core.lanePlan.SameAs(*core.freshPlan, list) && "the kept lane plan is out of date");
#endif
}

// Frame by frame, every routine entry in list order. The routine count is read again after
// every call.
void TAudioInOut::RunFrames(uint32_t frames) {
  TProcessList& list = core.list;
  int& current = core.rates.currentEntry;
  for (uint32_t f = 0; f < frames; ++f) {
    for (int e = 0; e < list.routineCount; ++e) {
      current = e;
      list.routine[e](core);
    }
  }
}

// Entry by entry, each computing the whole block, timed one by one.
void TAudioInOut::RunMeasured(uint32_t frames) {
  TProcessList& list = core.list;
  IPerfClock& clock = core.GetClock();
  for (int e = 0; e < list.routineCount; ++e) {
    core.rates.currentEntry = e;
    const AudioRoutine routine = list.routine[e];
    const uint64_t before = clock.Now();
    for (uint32_t f = 0; f < frames; ++f) routine(core);
    const uint64_t after = clock.Now();
    list.ticks[e].store(list.ticks[e].load(kRelaxed) + core.Elapsed(before, after), kRelaxed);
  }
}

// The order of the stores is what makes ReadWindow's pairs consistent (see the top).
void TAudioInOut::AccountBlock(uint32_t frames, uint64_t start, uint64_t end) {
  TUsageState& usage = core.usage;
  const uint64_t counted = usage.frames.load(kRelaxed);
  const uint64_t elapsed = core.Elapsed(start, end);
  if (counted == 0) {
    usage.busyTicks.store(elapsed, kRelease);
    usage.frames.store(frames, kRelease);
  } else {
    usage.frames.store(counted + frames, kRelease);
    usage.busyTicks.store(usage.busyTicks.load(kRelaxed) + elapsed, kRelease);
  }
}

// Under the engine lock.
void TAudioInOut::EvaluateUsage() {
  TUsageState& usage = core.usage;
  if (usage.frames.load(kRelaxed) == 0) return;
  if (UsagePercent(usage.busyTicks.load(kRelaxed)) <= usage.maxUsage.load(kRelaxed)) return;
  core.ClearUsageWindow();
  usage.heldMeasuring.store(usage.measuring.load(kRelaxed), kRelaxed);
  usage.measuring.store(true, kRelaxed);
  usage.hold.store(true, kRelaxed);
  usage.overloadNotice.store(true, kRelaxed);
}

// --- Usage -------------------------------------------------------------------------------

// Percent of real time that `ticks` of computing took for the frames of the window. Under the
// engine lock.
double TAudioInOut::UsagePercent(uint64_t ticks) const {
  return Percent(core, {core.usage.frames.load(kRelaxed), ticks});
}

float TAudioInOut::GetUsage() const {
  return static_cast<float>(Percent(core, ReadWindow(core.usage, core.usage.busyTicks)));
}

float TAudioInOut::GetEntryUsage(int entry) const {
  if (!core.usage.measuring.load(kRelaxed)) return 0.0f;
  if (entry < 0 || entry >= TProcessList::kCapacity) return 0.0f;
  return static_cast<float>(Percent(core, ReadWindow(core.usage, core.list.ticks[entry])));
}

// An empty window uses nothing, so this is the usage against the limit.
bool TAudioInOut::IsOverloaded() const {
  return GetUsage() > GetMaxUsage();
}

void TAudioInOut::ResetUsage() {
  TAudioLockGuard lock(core);
  if (core.usage.frames.load(kRelaxed) > kResetEvaluateFrames) EvaluateUsage();
  core.ClearUsageWindow();
}

bool TAudioInOut::IsMeasuring() const {
  return core.usage.measuring.load(kRelaxed) && !core.usage.hold.load(kRelaxed);
}

// The user's measuring choice: while an overload hold lasts it is the held copy, which the
// end of the hold restores (the live flag is the hold's own meanwhile).
std::atomic<bool>& TAudioInOut::MeasuringChoice() {
  TUsageState& usage = core.usage;
  return usage.hold.load(kRelaxed) ? usage.heldMeasuring : usage.measuring;
}

void TAudioInOut::SetMeasuring(bool on) {
  TAudioLockGuard lock(core);
  if (on) {
    ResetUsage();
    MeasuringChoice().store(true, kRelaxed);
  } else {
    MeasuringChoice().store(false, kRelaxed);
    ResetUsage();
  }
}

void TAudioInOut::EndMeasureHold() {
  TAudioLockGuard lock(core);
  TUsageState& usage = core.usage;
  if (usage.hold.load(kRelaxed)) {
    usage.measuring.store(usage.heldMeasuring.load(kRelaxed), kRelaxed);
    usage.hold.store(false, kRelaxed);
  }
  core.ClearUsageWindow();
}

bool TAudioInOut::TakeOverloadNotice() {
  return core.usage.overloadNotice.exchange(false);
}
bool TAudioInOut::TakeInputClipFlag() {
  return core.usage.inputClip.exchange(false);
}
bool TAudioInOut::TakeOutputClipFlag() {
  return core.usage.outputClip.exchange(false);
}

void TAudioInOut::SetMaxUsage(int percent) {
  core.usage.maxUsage.store(percent < 0 ? 0 : percent, kRelaxed);
}

int TAudioInOut::GetMaxUsage() const {
  return core.usage.maxUsage.load(kRelaxed);
}

// --- Run state ---------------------------------------------------------------------------
//
// The run, suspend and hold words change under the engine lock, so that they never change
// inside a block: a block that overloads while the audio stops, or that ends while the last
// Resume empties the usage window, finishes first. The device calls that may wait for the
// audio thread (DeviceStart, DeviceStop) stand outside the lock.

void TAudioInOut::StartAudio() {
  TUsageState& usage = core.usage;
  {
    TAudioLockGuard lock(core);
    core.ClearUsageWindow();
  }
  DeviceStart();
  {
    TAudioLockGuard lock(core);
    usage.running.store(true, kRelaxed);
    SetMeasuring(MeasuringChoice().load(kRelaxed));
    if (IsSuspended()) DevicePause();
  }
  SetRate(GetRate());
}

void TAudioInOut::StopAudio() {
  TUsageState& usage = core.usage;
  {
    TAudioLockGuard lock(core);
    // The hold keeps the tick from computing while the device winds down.
    if (!usage.hold.load(kRelaxed)) {
      usage.heldMeasuring.store(usage.measuring.load(kRelaxed), kRelaxed);
      usage.hold.store(true, kRelaxed);
    }
    if (IsSuspended()) DeviceResume();
    usage.running.store(false, kRelaxed);
  }
  DeviceStop();
  TAudioLockGuard lock(core);
  usage.measuring.store(usage.heldMeasuring.load(kRelaxed), kRelaxed);
  usage.hold.store(false, kRelaxed);
}

int TAudioInOut::Suspend() {
  TAudioLockGuard lock(core);
  TUsageState& usage = core.usage;
  if (usage.suspendCount.load(kRelaxed) == 0 && usage.running.load(kRelaxed)) DevicePause();
  return usage.suspendCount.fetch_add(1, kRelaxed) + 1;
}

void TAudioInOut::Resume() {
  TAudioLockGuard lock(core);
  TUsageState& usage = core.usage;
  const int count = usage.suspendCount.load(kRelaxed);
  if (count <= 0) return;  // unbalanced: nothing to resume
  usage.suspendCount.store(count - 1, kRelaxed);
  if (count != 1 || !usage.running.load(kRelaxed)) return;
  core.ClearUsageWindow();
  if (usage.hold.load(kRelaxed)) {
    usage.measuring.store(usage.heldMeasuring.load(kRelaxed), kRelaxed);
    usage.hold.store(false, kRelaxed);
  }
  DeviceResume();
}

bool TAudioInOut::IsSuspended() const {
  return core.usage.suspendCount.load(kRelaxed) > 0;
}
