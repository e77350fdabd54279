// KInstr: the runtime object of one instrument (and of the ensemble root).
//
// The structure tree makes one for every Instrument module and one for the root; every other
// module uses its parent's. The engine asks it for the polyphony of the modules below it, and
// source modules register their runtime records with it when they enter the engine.
//
// This is the part the structure tree and the processing list need: the voice settings and the
// registration calls. Voice allocation, MIDI receive settings, source lists and snapshots come
// with the MIDI path and are not here yet; AddSource and RemoveSource accept and ignore.
//
// User-interface thread; the engine reads the voice count under the engine lock.
#pragma once

class KSModul;
struct CtrlSourceRec;

class KInstr {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kInstrumentVoices = 6;  // default of an Instrument module
  static constexpr int kRootVoices = 1;        // default of the ensemble root

  // `module` is the Instrument module (or the root) the object belongs to.
  explicit KInstr(KSModul& module);
  KInstr(const KInstr&) = delete;
  KInstr& operator=(const KInstr&) = delete;

  KSModul& GetModule() const { return module; }

  // "Number of Voices", "Max Unison Voices", "Min Unison Voices". SetVoices clamps the voices
  // to 1..64 (0 gives 1), max unison to 1..voices and min unison to 1..max unison; -1 for
  // maxUnison keeps both unison values. The change is made inside an edit bracket of the
  // instrument module, so every module below it re-enters the engine with the new count.
  void SetVoices(int voices, int maxUnison, int minUnison);
  int GetVoices() const { return voices; }
  int GetMaxUnison() const { return maxUnison; }
  int GetMinUnison() const { return minUnison; }

  // Registration of a source's runtime record (panel and MIDI sources, switches).
  void AddSource(KSModul& source);
  void RemoveSource(CtrlSourceRec& record);

 private:
  KSModul& module;
  int voices;
  int maxUnison = 1;
  int minUnison = 1;
};
