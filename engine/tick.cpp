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
#include "engine/audio_in_out.h"
#include "platform/kernel/underflow.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

// --- The tick ----------------------------------------------------------------------------

void TAudioInOut::ProcessBlock() {
  core.lock.Enter();
  const TUnderflowState floatingPoint = SetUnderflow();
  TUsageState& usage = core.usage;
  if (usage.hold.load(kRelaxed)) {
    DeviceBlockDone();
  } else {
    const uint32_t frames = blockLength;
    const bool measuring = usage.measuring.load(kRelaxed);
    const uint64_t start = core.GetClock().Now();
    core.lanePlan.Build(core.list);
    measuring ? RunMeasured(frames) : RunFrames(frames);
    core.lanePlan.Clear();
    const uint64_t end = core.GetClock().Now();
    if (measuring || !IsOutputLastLocked()) DeviceBlockDone();
    AccountBlock(frames, start, end);
    if (usage.frames.load(kRelaxed) > kEvaluateFrames) EvaluateUsage();
  }
  UnSetUnderflow(floatingPoint);
  core.lock.Leave();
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

void TAudioInOut::AccountBlock(uint32_t frames, uint64_t start, uint64_t end) {
  TUsageState& usage = core.usage;
  const uint64_t counted = usage.frames.load(kRelaxed);
  const uint64_t busy = counted == 0 ? 0 : usage.busyTicks.load(kRelaxed);
  usage.busyTicks.store(busy + core.Elapsed(start, end), kRelaxed);
  usage.frames.store(counted + frames, kRelaxed);
}

// Under the engine lock.
void TAudioInOut::EvaluateUsage() {
  TUsageState& usage = core.usage;
  if (usage.frames.load(kRelaxed) == 0) return;
  if (UsagePercent(usage.busyTicks.load(kRelaxed)) <= usage.maxUsage.load(kRelaxed)) return;
  usage.frames.store(0, kRelaxed);
  usage.heldMeasuring.store(usage.measuring.load(kRelaxed), kRelaxed);
  usage.measuring.store(true, kRelaxed);
  usage.hold.store(true, kRelaxed);
  usage.overloadNotice.store(true, kRelaxed);
}

// --- Usage -------------------------------------------------------------------------------

// Percent of real time that `ticks` of computing took for the frames of the window.
double TAudioInOut::UsagePercent(uint64_t ticks) const {
  const uint64_t frames = core.usage.frames.load(kRelaxed);
  if (frames == 0) return 0.0;
  const double seconds = static_cast<double>(ticks) / core.GetClock().Frequency();
  const double audioSeconds = static_cast<double>(frames) / core.rates.rate;
  return seconds / audioSeconds * 100.0;
}

float TAudioInOut::GetUsage() const {
  return static_cast<float>(UsagePercent(core.usage.busyTicks.load(kRelaxed)));
}

float TAudioInOut::GetEntryUsage(int entry) const {
  if (!core.usage.measuring.load(kRelaxed)) return 0.0f;
  if (entry < 0 || entry >= TProcessList::kCapacity) return 0.0f;
  return static_cast<float>(UsagePercent(core.list.ticks[entry].load(kRelaxed)));
}

bool TAudioInOut::IsOverloaded() const {
  return core.usage.frames.load(kRelaxed) > 0 && GetUsage() > GetMaxUsage();
}

void TAudioInOut::ResetUsage() {
  TAudioLockGuard lock(core);
  if (core.usage.frames.load(kRelaxed) > kResetEvaluateFrames) EvaluateUsage();
  core.usage.frames.store(0, kRelaxed);
  for (std::atomic<uint64_t>& ticks : core.list.ticks) ticks.store(0, kRelaxed);
}

bool TAudioInOut::IsMeasuring() const {
  return core.usage.measuring.load(kRelaxed) && !core.usage.hold.load(kRelaxed);
}

void TAudioInOut::SetMeasuring(bool on) {
  TAudioLockGuard lock(core);
  if (on) {
    ResetUsage();
    core.usage.measuring.store(true, kRelaxed);
  } else {
    core.usage.measuring.store(false, kRelaxed);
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
  usage.frames.store(0, kRelaxed);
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

void TAudioInOut::StartAudio() {
  TUsageState& usage = core.usage;
  usage.frames.store(0, kRelaxed);
  DeviceStart();
  usage.running.store(true, kRelaxed);
  SetMeasuring(usage.measuring.load(kRelaxed));
  if (IsSuspended()) DevicePause();
  SetRate(GetRate());
}

void TAudioInOut::StopAudio() {
  TUsageState& usage = core.usage;
  // The hold keeps the tick from computing while the device winds down.
  if (!usage.hold.load(kRelaxed)) {
    usage.heldMeasuring.store(usage.measuring.load(kRelaxed), kRelaxed);
    usage.hold.store(true, kRelaxed);
  }
  if (IsSuspended()) DeviceResume();
  usage.running.store(false, kRelaxed);
  DeviceStop();
  usage.measuring.store(usage.heldMeasuring.load(kRelaxed), kRelaxed);
  usage.hold.store(false, kRelaxed);
}

int TAudioInOut::Suspend() {
  TUsageState& usage = core.usage;
  if (usage.suspendCount.load(kRelaxed) == 0 && usage.running.load(kRelaxed)) DevicePause();
  return usage.suspendCount.fetch_add(1, kRelaxed) + 1;
}

void TAudioInOut::Resume() {
  TUsageState& usage = core.usage;
  const int count = usage.suspendCount.load(kRelaxed);
  if (count <= 0) return;  // unbalanced: nothing to resume
  usage.suspendCount.store(count - 1, kRelaxed);
  if (count != 1 || !usage.running.load(kRelaxed)) return;
  usage.frames.store(0, kRelaxed);
  if (usage.hold.load(kRelaxed)) {
    usage.measuring.store(usage.heldMeasuring.load(kRelaxed), kRelaxed);
    usage.hold.store(false, kRelaxed);
  }
  DeviceResume();
}

bool TAudioInOut::IsSuspended() const {
  return core.usage.suspendCount.load(kRelaxed) > 0;
}
