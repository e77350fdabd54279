// KEnsemble: construction, driver switching and the references to special modules.
#include "model/ensemble.h"

#include <algorithm>
#include <cassert>

#include "base/errors.h"

#include "model/instr.h"
#include "model/sample_store.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/views.h"

KEnsemble::KEnsemble(const TEngineFactory& factory) : factory(factory) {
  undo = std::make_unique<TUndoHistory>(*this);
  core.Reset(factory.newEngineCore());
  driver = MakeDriver(kDriverNone);
  root = std::make_unique<KSModul>(*this, nullptr);
  root->SetKind(kGroupInstrument, 0);
}

KEnsemble::~KEnsemble() {
  window = nullptr;  // the window is going away; nothing may call back into it
  // No MIDI message may reach an instrument that is going away.
  if (midiThread) midiThread->Stop();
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
  midiThread.Reset();
  midiOut.Reset();
  core.Reset();
  // Writes the undo settings; this run's snapshot files go, so no restore is offered later.
  undo.reset();
}

void KEnsemble::Start() {
  if (midiThread) midiThread->Start();
  driver->StartAudio();
  if (midiThread) midiThread->OpenInputs(0);
}

void KEnsemble::AttachMidi(IMidiOut* out, IMidiThread* thread, const TSourceHandlers* handlers) {
  assert(!midiOut && !midiThread && "the MIDI path is attached once");
  midiOut.Reset(out);
  midiThread.Reset(thread);
  sourceHandlers = handlers;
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
  // The audio modules take the new driver's ports while still muted: they enter its engine
  // only with the counts of its kinds.
  root->UpdateAudioIOPorts();
  for (int i = 0; i < count; ++i) muted[i]->Unmute();
}

void KEnsemble::SetCurrentInstr(KInstr* instrument) {
  currentInstr.store(instrument, std::memory_order_release);
  if (window) window->ShowVoices(instrument ? instrument->GetVoices() : 0);
}

TSize KEnsemble::GetClientSize() const {
  return window ? window->GetClientSize() : kDefaultClientSize;
}

bool KEnsemble::ReduceVoices() {
  KSModul* found = root->FindPolyInstrument(lastReduced);
  if (!found && lastReduced) found = root->FindPolyInstrument(nullptr);
  if (!found) return false;
  lastReduced = found;
  KInstr& instrument = found->GetInstr();
  instrument.SetVoices(instrument.GetVoices() - 1, -1, -1);
  driver->EndMeasureHold();
  if (GetCurrentInstr() == &instrument && window) window->ShowVoices(instrument.GetVoices());
  return true;
}

void KEnsemble::ForgetModule(const KSModul& module) {
  if (audioIn == &module) audioIn = nullptr;
  if (audioOut == &module) audioOut = nullptr;
  if (lastReduced == &module) lastReduced = nullptr;
  KInstr* current = GetCurrentInstr();
  if (current && &current->GetModule() == &module) SetCurrentInstr(nullptr);
  GetSampleStore().ForgetBuffers(module, undo && undo->MayBringBack());
}

void KEnsemble::ShowAfterEdit(const TStr& text) {
  if (editNesting == 0) {
    ErrorBox(text);
    return;
  }
  if (std::find(editMessages.begin(), editMessages.end(), text) == editMessages.end()) {
    editMessages.push_back(text);
  }
}

std::vector<TStr> KEnsemble::TakeEditMessages() {
  std::vector<TStr> texts;
  texts.swap(editMessages);
  return texts;
}
