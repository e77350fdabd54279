// KInstr: voice settings of an instrument.
#include "model/instr.h"

#include <algorithm>

#include "model/smodul.h"

KInstr::KInstr(KSModul& module)
    : module(module), voices(module.GetParent() ? kInstrumentVoices : kRootVoices) {}

void KInstr::SetVoices(int newVoices, int newMaxUnison, int newMinUnison) {
  // The modules below take the new count when they enter the engine again at the end.
  module.BeginEdit();
  module.RemoveFromEngine();
  voices = std::clamp(newVoices, 1, kMaxVoices);
  if (newMaxUnison != -1) {
    maxUnison = std::clamp(newMaxUnison, 1, voices);
    minUnison = std::clamp(newMinUnison, 1, maxUnison);
  } else {
    maxUnison = std::min(maxUnison, voices);
    minUnison = std::min(minUnison, maxUnison);
  }
  module.EndEdit();
}

void KInstr::AddSource(KSModul&) {}

void KInstr::RemoveSource(CtrlSourceRec&) {}
