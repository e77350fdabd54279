// ISampleStore: the buffers of the delay and sample modules, as the model reaches them.
//
// The engine owns the buffers of the delay, tape, sampler, scrub, shuttle and BeatLoop
// modules. The model reaches them for the file jobs and for the modules' life: a module file
// with "Save Sample with Module File" set carries the sample itself (copied out when written,
// loaded when read); a module that goes away frees its buffers, except that a sample or
// recording is kept by module id while the undo history may bring the module back (an undo
// snapshot stores only a buffer's length), and a module read back with a kept id gets its
// buffer again; the engine's refresh sends the sample lengths again.
//
// The engine core offers its store (IEngineCore::GetSampleStore); KEnsemble::SetSampleStore
// replaces it (tests). NullSampleStore() has no samples to copy, drops loaded samples and
// keeps nothing. User-interface thread; the store takes the engine lock where it touches the
// engine.
#pragma once

#include <cstdint>
#include <vector>

class KSModul;

// One module's sample: `frames` frames of `channels` interleaved floats (full scale +-1).
struct TSampleData {
  int64_t frames = 0;
  int channels = 1;
  std::vector<float> samples;  // frames × channels values
};

class ISampleStore {
 public:
  // The sample (or recording) of a tape or sample module; false when it holds none.
  virtual bool CopySamples(const KSModul& module, TSampleData& data) = 0;
  // Replaces the module's sample by `data`; false when the memory cannot hold it (the module
  // then keeps an empty buffer).
  virtual bool LoadSamples(KSModul& module, const TSampleData& data) = 0;
  // Every module of the tree under `root` whose id was kept (and of the same kind) takes its
  // buffer back. Buffers not taken stay kept for a later call.
  virtual void ReclaimBuffers(KSModul& root) = 0;
  // Frees every kept buffer (no module can come back any more).
  virtual void DropKeptBuffers() = 0;
  // The module goes away (it has left the engine): its buffers are freed; with `keep` its
  // sample or recording, when it holds one, is kept by the module's id instead.
  virtual void ForgetBuffers(const KSModul& module, bool keep) = 0;
  // How many samples were kept so far; an undo step notes it when it is recorded. Only a step
  // recorded before a sample was kept can bring its module back: a snapshot written later
  // never holds the module, since the module's return takes its sample back.
  virtual uint64_t KeptMark() const { return 0; }
  // Frees the samples kept up to `mark` (a KeptMark): the oldest step left was recorded after
  // them. A store that keeps nothing by mark ignores it.
  virtual void DropKeptUpTo(uint64_t mark) { (void)mark; }
  // The module is in the engine: its sample length goes to its "Lng" destinations again.
  // Engine lock held.
  virtual void RefreshBuffers(KSModul& module) = 0;
  // The sample buffers made since the last call whose modules name a sample file read that
  // file, each once; problems are shown to the user. Called at the end of the outermost edit
  // bracket, with the engine lock free.
  virtual void LoadPendingFiles() {}

 protected:
  ~ISampleStore() = default;
};

// The store of an engine without buffers: shared and stateless.
ISampleStore& NullSampleStore();
