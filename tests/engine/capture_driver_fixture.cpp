// The test ensemble helpers of the capture driver.
#include "capture_driver.h"

#include "engine/engine_core.h"
#include "model/ports.h"

namespace {

// Puts a module that the live analysis left out into the engine by hand.
void PutInEngine(IAudioInOut& driver, KSModul& module) {
  // A module that already has a runtime is skipped, so one the live analysis added is not added
  // twice; it joins the instrument only when AddModule succeeded.
  if (module.IsEngineGroup() && !module.IsMuted() && !module.GetRuntime()) {
    if (driver.AddModule(module)) module.JoinInstrument();
  }
}

}  // namespace

KSModul& CaptureEnsemble::Insert(int group, int index, KSModul* parent) {
  KSModul* module =
      (parent ? parent : &Root())->InsertModule(group, index, kPlaceAtNewChild, false);
  // EXPECT rather than ASSERT, because this helper returns a reference.
  EXPECT_NE(module, nullptr) << "insert " << group << "/" << index;
  PutInEngine(Driver(), *module);
  return *module;
}

KSModul& CaptureEnsemble::Place(int group, int index) {
  KSModul* module = Root().InsertModule(group, index, kPlaceAtNewChild, false);
  EXPECT_NE(module, nullptr) << "place " << group << "/" << index;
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
  // A snapshot of the first count entries: later edits to the list do not change the returned
  // vector.
  return std::vector<KSModul*>(List().module, List().module + List().count);
}

void CaptureEnsemble::Wire(KSModul& from, int out, KSModul& to, int in) {
  // ASSERT in a void helper returns at once, so Connect is never reached with a missing port.
  ASSERT_NE(from.GetOutPort(out), nullptr);
  ASSERT_NE(to.GetInPort(in), nullptr);
  // Connect returns 0 when the wire is accepted; the message names both modules.
  EXPECT_EQ(to.GetInPort(in)->Connect(*from.GetOutPort(out)), 0)
      << from.GetName().CStr() << " -> " << to.GetName().CStr();
}
