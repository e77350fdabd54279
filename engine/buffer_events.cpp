// The null buffer seam.
#include "engine/buffer_events.h"

namespace {

// Every override ignores its record and arguments and returns at once, so an event that reaches
// the seam before the buffers are attached changes no play state.
class TNullBufferEvents final : public IBufferEvents {
 public:
  void StartSample(CtrlSourceRec&, int) override {}
  void StartSampleAt(CtrlSourceRec&, int, float) override {}
  void StartLoopSampleAt(CtrlSourceRec&, int, float) override {}
  void SetLoopStart(CtrlSourceRec&, int, float) override {}
  void SetLoopLength(CtrlSourceRec&, int, float) override {}
  void SetFreeze(CtrlSourceRec&, bool) override {}
};

}  // namespace

IBufferEvents& NullBufferEvents() {
  // A function-local static, made on the first call; each caller gets the same object.
  static TNullBufferEvents events;
  return events;
}
