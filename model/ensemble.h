// KEnsemble: the open ensemble.
//
// It owns the root of the structure tree and everything that lives as long as the ensemble:
// the engine core (the engine lock, the engine heap and the processing list), the audio
// driver, and the counter that hands out module ids. It also keeps the references the rest of
// the program needs: the ensemble's Audio In and Audio Out modules, the current instrument
// and the main window.
//
// This is the part the structure tree and the engine need. Files, undo, MIDI input and output
// and voice reduction join it later.
//
// User-interface thread, except GetAudioInOut and GetEngineCore, which any thread may call
// while the ensemble exists.
#pragma once

#include <cstdint>
#include <memory>

#include "model/audio_in_out.h"
#include "model/geometry.h"
#include "model/list.h"

class KSModul;
class KInstr;
class IEnsembleWindow;

class KEnsemble {
 public:
  // Client size used to place terminal boxes while no main window is attached.
  static constexpr TSize kDefaultClientSize{600, 440};

  // Makes the engine core, the audio driver (kind 0: chosen by the "AudioPort" setting; the
  // silent driver when no other can be made) and the root module (group 9, "Ensemble").
  explicit KEnsemble(const TEngineFactory& factory);
  // Deletes the modules (quietly), stops and destroys the driver (storing its kind), then the
  // engine core.
  ~KEnsemble();
  KEnsemble(const KEnsemble&) = delete;
  KEnsemble& operator=(const KEnsemble&) = delete;

  KSModul& GetRoot() const { return *root; }
  // The audio driver; never null while the ensemble exists.
  IAudioInOut& GetAudioInOut() const { return *driver; }
  IEngineCore& GetEngineCore() const { return *core; }

  // Replaces the driver by one of `kind` (the silent driver when that kind cannot be made).
  // The Audio In and Audio Out modules are muted meanwhile so that no entry refers to the
  // old driver; every other module keeps its entry.
  void SetAudioPort(int kind);

  KSModul* GetAudioIn() const { return audioIn; }
  KSModul* GetAudioOut() const { return audioOut; }
  void SetAudioIn(KSModul* module) { audioIn = module; }
  void SetAudioOut(KSModul* module) { audioOut = module; }

  // The instrument the control box shows (none allowed); tells the window's control box.
  void SetCurrentInstr(KInstr* instrument);
  KInstr* GetCurrentInstr() const { return currentInstr; }

  // Returns the next module id and raises the counter.
  uint32_t NewModuleId() { return nextModuleId++; }

  // The main window, none while headless. The window outlives its attachment.
  void SetWindow(IEnsembleWindow* window) { this->window = window; }
  IEnsembleWindow* GetWindow() const { return window; }
  TSize GetClientSize() const;

  // Called by a module that is being destroyed: every reference to it is dropped.
  void ForgetModule(const KSModul& module);

  // Nesting of edit brackets; changed only by the thread that holds the engine lock.
  int& EditNesting() { return editNesting; }

 private:
  IAudioInOut* MakeDriver(int kind);

  const TEngineFactory factory;
  IPtr<IEngineCore> core;
  IAudioInOut* driver = nullptr;  // released through SaveKindAndDelete
  std::unique_ptr<KSModul> root;
  KSModul* audioIn = nullptr;
  KSModul* audioOut = nullptr;
  KInstr* currentInstr = nullptr;
  IEnsembleWindow* window = nullptr;
  uint32_t nextModuleId = 0;
  int editNesting = 0;
};
