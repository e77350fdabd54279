// KEnsemble: construction, driver switching and the references to special modules.
#include "model/ensemble.h"

#include <cassert>

#include "model/instr.h"
#include "model/smodul.h"
#include "model/views.h"

KEnsemble::KEnsemble(const TEngineFactory& factory) : factory(factory) {
  core.Reset(factory.newEngineCore());
  driver = MakeDriver(kDriverNone);
  root = std::make_unique<KSModul>(*this, nullptr);
  root->SetKind(kGroupInstrument, 0);
}

KEnsemble::~KEnsemble() {
  window = nullptr;  // the window is going away; nothing may call back into it
  root->ClosePanels();
  root->CloseStructures();
  root->SetStructureWindow(nullptr);
  driver->Suspend();
  while (root->GetChildCount() > 0) {
    root->DeleteChild(root->GetChild(root->GetChildCount() - 1), true);
  }
  driver->Resume();
  audioIn = audioOut = nullptr;
  driver->StopAudio();
  root.reset();
  driver->SaveKindAndDelete();
  driver = nullptr;
  core.Reset();
}

IAudioInOut* KEnsemble::MakeDriver(int kind) {
  IAudioInOut* made = factory.newAudioInOut(kind, *this);
  // Never without a driver: a kind that cannot be made falls back to the automatic choice,
  // which ends at the silent driver.
  if (!made && kind != kDriverNone) made = factory.newAudioInOut(kDriverNone, *this);
  assert(made && "the engine factory must always make a driver for kind 0");
  return made;
}

void KEnsemble::SetAudioPort(int kind) {
  KSModul* muted[2] = {};
  int count = 0;
  for (KSModul* module : {audioIn, audioOut}) {
    if (module && !module->IsMuted()) {
      module->Mute();
      muted[count++] = module;
    }
  }
  driver->StopAudio();
  driver->SaveKindAndDelete();
  driver = MakeDriver(kind);
  driver->StartAudio();
  for (int i = 0; i < count; ++i) muted[i]->Unmute();
  root->UpdateAudioIOPorts();
}

void KEnsemble::SetCurrentInstr(KInstr* instrument) {
  currentInstr = instrument;
  if (window) window->ShowVoices(instrument ? instrument->GetVoices() : 0);
}

TSize KEnsemble::GetClientSize() const {
  return window ? window->GetClientSize() : kDefaultClientSize;
}

void KEnsemble::ForgetModule(const KSModul& module) {
  if (audioIn == &module) audioIn = nullptr;
  if (audioOut == &module) audioOut = nullptr;
  if (currentInstr && &currentInstr->GetModule() == &module) SetCurrentInstr(nullptr);
}
