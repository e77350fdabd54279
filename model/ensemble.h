// KEnsemble: the open ensemble.
//
// It owns the root of the structure tree and everything that lives as long as the ensemble:
// the engine core (the engine lock, the engine heap and the processing list), the audio
// driver, and the counter that hands out module ids. It also keeps the references the rest of
// the program needs: the ensemble's Audio In and Audio Out modules, the current instrument
// and the main window.
//
// The MIDI output and the MIDI input thread come from the engine (AttachMidi in
// engine/midi_thread.h); the ensemble owns them from then on, together with the receive lists
// and activity flags they share with the instruments. Files, undo and voice reduction join it
// later.
//
// User-interface thread, except GetAudioInOut, GetEngineCore and the MIDI accessors, which
// any thread may call while the ensemble exists (the lists under the engine lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/audio_in_out.h"
#include "model/geometry.h"
#include "model/list.h"
#include "model/midi_link.h"
#include "model/str.h"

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
  // old driver; the modules whose signal only reaches the Audio Out leave the engine with it
  // (the live analysis) and come back, with fresh entries, when it is unmuted.
  void SetAudioPort(int kind);

  KSModul* GetAudioIn() const { return audioIn; }
  KSModul* GetAudioOut() const { return audioOut; }
  void SetAudioIn(KSModul* module) { audioIn = module; }
  void SetAudioOut(KSModul* module) { audioOut = module; }

  // The instrument the control box shows and the computer keyboard plays (none allowed);
  // tells the window's control box. Any thread may read it.
  void SetCurrentInstr(KInstr* instrument);
  KInstr* GetCurrentInstr() const { return currentInstr.load(std::memory_order_acquire); }

  // --- MIDI -------------------------------------------------------------------------------
  // Starts what runs while the ensemble is open: the MIDI input thread, the audio driver, then
  // the remembered MIDI inputs. Called once, when the main window is set up.
  void Start();
  // Takes ownership of the MIDI output and the MIDI input thread and keeps the engine's source
  // handlers (static, not owned). Called once, right after construction, before modules come.
  // Without it the ensemble has no MIDI input, drops MIDI output and registers no sources.
  void AttachMidi(IMidiOut* out, IMidiThread* thread, const TSourceHandlers* handlers);
  // The MIDI output: the null output while none is attached.
  IMidiOut& GetMidiOut() const { return midiOut ? *midiOut : NullMidiOut(); }
  IMidiThread* GetMidiThread() const { return midiThread.Get(); }
  const TSourceHandlers* GetSourceHandlers() const { return sourceHandlers; }
  TMidiReceivers& GetMidiReceivers() { return receivers; }
  TMidiActivity& GetMidiActivity() { return activity; }
  // The user interface's mailbox (not owned; it must outlive its attachment; null detaches).
  // Any thread may post to it; a detached ensemble drops every request.
  void SetUiMailbox(IUiMailbox* mailbox) { uiMailbox.store(mailbox, std::memory_order_release); }
  IUiMailbox& GetUiMailbox() const {
    IUiMailbox* mailbox = uiMailbox.load(std::memory_order_acquire);
    return mailbox ? *mailbox : NullUiMailbox();
  }

  // Returns the next module id and raises the counter.
  uint32_t NewModuleId() { return nextModuleId++; }

  // The main window, none while headless. The window outlives its attachment.
  void SetWindow(IEnsembleWindow* window) { this->window = window; }
  IEnsembleWindow* GetWindow() const { return window; }
  TSize GetClientSize() const;

  // Called by a module that is being destroyed: every reference to it is dropped.
  void ForgetModule(const KSModul& module);

  // Nesting of edit brackets; changed only by the thread that holds the engine lock. It stays
  // above 0 until the outermost bracket has finished its closing step, so code called from
  // the closing step (setters, the runtime refresh) still sees an open bracket.
  int& EditNesting() { return editNesting; }
  // True while an edit bracket is open (under the engine lock; setters called by the bracket
  // ask it, e.g. to keep MIDI output quiet while ports are disconnected and reconnected).
  bool IsEditOpen() const { return editNesting > 0; }
  // The calling thread's engine-lock nesting taken by the outermost BeginEdit: 1 when the
  // bracket took the lock first, so that it is free again after the outermost EndEdit.
  void SetBracketLockDepth(int depth) { bracketLockDepth = depth; }
  int GetBracketLockDepth() const { return bracketLockDepth; }
  // True during the step of the outermost bracket's end in which the in-ports connect to the
  // engine; ports connect nowhere else.
  bool IsConnectingPorts() const { return connectingPorts; }
  void SetConnectingPorts(bool on) { connectingPorts = on; }
  // Shows `text` in an error box once the outermost edit bracket has ended and released the
  // engine lock (at once when no bracket is open); the same text is shown once per bracket.
  // User-interface thread.
  void ShowAfterEdit(const TStr& text);
  // Hands over the texts kept by ShowAfterEdit (the outermost EndEdit takes them before it
  // unlocks and shows them after).
  std::vector<TStr> TakeEditMessages();

 private:
  IAudioInOut* MakeDriver(int kind);

  const TEngineFactory factory;
  IPtr<IEngineCore> core;
  IAudioInOut* driver = nullptr;  // released through SaveKindAndDelete
  std::unique_ptr<KSModul> root;
  KSModul* audioIn = nullptr;
  KSModul* audioOut = nullptr;
  std::atomic<KInstr*> currentInstr{nullptr};
  IPtr<IMidiOut> midiOut;
  IPtr<IMidiThread> midiThread;
  const TSourceHandlers* sourceHandlers = nullptr;
  TMidiReceivers receivers;
  TMidiActivity activity;
  std::atomic<IUiMailbox*> uiMailbox{nullptr};
  IEnsembleWindow* window = nullptr;
  uint32_t nextModuleId = 0;
  int editNesting = 0;
  int bracketLockDepth = 0;
  bool connectingPorts = false;
  std::vector<TStr> editMessages;  // waiting for the end of the bracket
};
