// The fan-out loops and the per-thread chain of running fan-outs that ends event loops.
#include "engine/event_dispatch.h"

#include "engine/setter_access.h"

namespace {

// One running fan-out, kept in the frame of the function that runs it.
struct TFanOutFrame {
  const CtrlSourceRec* record;
  const TFanOutFrame* below;
};

thread_local const TFanOutFrame* runningFanOuts = nullptr;
// Destinations the event that started the running chain may still reach; set again by every
// fan-out that starts with an empty chain.
thread_local int budgetLeft = 0;

bool IsRunning(const CtrlSourceRec& record) {
  for (const TFanOutFrame* f = runningFanOuts; f; f = f->below) {
    if (f->record == &record) return true;
  }
  return false;
}

// Enters `source` into the chain for the scope, unless it is already there (a loop). The
// chain points at a frame of this scope only while the scope lives: the destructor unlinks
// it, so the compiler's warning about a dangling pointer does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
class TFanOutScope {
 public:
  explicit TFanOutScope(const CtrlSourceRec& source)
      : frame{&source, runningFanOuts}, entered(!IsRunning(source)) {
    if (!runningFanOuts) budgetLeft = kFanOutBudget;
    if (entered) runningFanOuts = &frame;
  }
  ~TFanOutScope() {
    if (entered) runningFanOuts = frame.below;
  }
  TFanOutScope(const TFanOutScope&) = delete;
  TFanOutScope& operator=(const TFanOutScope&) = delete;

  bool Entered() const { return entered; }

 private:
  TFanOutFrame frame;
  bool entered;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

EventFanOut* FanOutOf(CtrlSourceRec& source, int output) {
  if (output < 0 || output >= source.eventOutputs || output >= kMaxEventRecords) return nullptr;
  return &source.fanOut[output];
}

// Calls every destination's setter while the budget lasts; `allVoices` gives each destination
// the value on all of its voices. The count is read again after each call, and never trusted
// beyond the arrays.
void Run(CtrlSourceRec& source, int output, int voice, float value, bool allVoices) {
  EventFanOut* fan = FanOutOf(source, output);
  if (!fan) return;
  const TFanOutScope scope(source);
  if (!scope.Entered()) return;
  for (int i = 0; i < fan->count && i < kMaxFanOut && budgetLeft > 0; ++i) {
    const SetterRoutine routine = fan->routines[i];
    CtrlSourceRec* destination = fan->destinations[i];
    if (!routine || !destination) continue;
    --budgetLeft;
    if (allVoices) {
      for (int j = 0; j < destination->voices; ++j) routine(destination, j, value);
    } else if (voice >= 0 && voice < destination->voices) {
      routine(destination, voice, value);
    }
  }
}

}  // namespace

void FanOut(CtrlSourceRec& source, int output, int voice, float value) noexcept {
  Run(source, output, voice, value, source.voices == 1);
}

void FanOutToAllVoices(CtrlSourceRec& source, int output, float value) noexcept {
  Run(source, output, 0, value, true);
}

void Emit(CtrlSourceRec& source, int output, int voice, float value) noexcept {
  if (const TVoiceState state = StateOf(source, voice)) state[output] = value;
  FanOut(source, output, voice, value);
}

bool IsFanningOut(const CtrlSourceRec& record) noexcept {
  return IsRunning(record);
}
