// ISampleStore: the sample memory of tape and sample modules, as the model's files need it.
//
// The engine owns the buffers of the tape, sampler, scrub, shuttle and BeatLoop modules. The
// model reaches them only for three file jobs: a module file with "Save Sample with Module
// File" set carries the sample itself (copied out when written, loaded when read), and an
// undo snapshot, which stores only a buffer's length, must not erase what a module recorded:
// while the tree is replaced by a snapshot, the buffers are kept aside by module id and every
// module of the new tree with a kept id gets its buffer back.
//
// The engine implements it and attaches it with KEnsemble::SetSampleStore; an ensemble without
// one uses NullSampleStore() (no samples to copy, loaded samples dropped, nothing kept).
// User-interface thread; the store takes the engine lock where it touches the engine.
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
  // The tree under `root` is about to be replaced: the buffers of its modules are kept aside
  // by module id (the modules themselves go away).
  virtual void KeepBuffers(KSModul& root) = 0;
  // Every module of the tree under `root` whose id was kept takes its buffer back. Buffers
  // not taken stay kept for a later call.
  virtual void ReclaimBuffers(KSModul& root) = 0;
  // Frees the buffers still kept.
  virtual void DropKeptBuffers() = 0;

 protected:
  ~ISampleStore() = default;
};

// The store of an ensemble without an engine store: shared and stateless.
ISampleStore& NullSampleStore();
