// The seam between the event routines and the sample memory of delay, tape, sampler and
// BeatLoop modules.
//
// Delay lines and tapes are reached through the entry's input slots, where the module's
// buffer lays its memory pointers after (or around) the true audio inputs when it sets up its
// voices; the slot numbers below are shared by the buffers, the audio routines and the
// setters. Until a buffer has done so, every slot points at SilentValue: the line or tape has
// no length, and the setters leave it alone.
//
// Sample players and the BeatLoop keep their play state inside the sample buffer, so their
// setters pass the event on through IBufferEvents. The engine core holds one implementation;
// the null one below stands until the buffers are attached.
//
// Threads: called by setters with the engine lock held, possibly in the audio thread; an
// implementation never blocks, allocates or throws.
#pragma once

struct CtrlSourceRec;

// Input slots of "Static Delay" and "Diffuser Delay" (per voice): a ring of floats from
// start up to (not including) end; the routine reads at the read position and writes "In" at
// the write position, both moving on by one per frame.
enum DelaySlot : int {
  kDelayRead = 0,
  kDelayIn = 1,
  kDelayStart = 2,
  kDelayEnd = 3,
  kDelayWrite = 4,
};

// Input slots of "Tapedeck 1" and "Tapedeck 2" (voice 0): the tape memory from start up to
// end, the end of the recorded part, and the play and record positions, then the audio inputs
// ("Tapedeck 2": left, then right). The positions and
// the recorded end are null while the tape does not play, does not record, or holds nothing.
// The entry's seed word counts the recordings started since the tape entered the engine, so
// that an export reading the tape piece by piece notices that its data is being replaced.
enum TapeSlot : int {
  kTapeStart = 0,
  kTapeEnd = 1,
  kTapeRecordedEnd = 2,
  kTapePlay = 3,
  kTapeRecord = 4,
  kTapeIn = 5,
};

class IBufferEvents {
 public:
  // A "Trigger" of "Sampler": voice `voice` starts at the beginning of the sample (at its
  // last frame when the sample plays in reverse). Not called while stored values replay.
  virtual void StartSample(CtrlSourceRec& record, int voice) = 0;
  // A "Trigger" of "Sampler FM": as StartSample, from `startMs` into the sample (finite;
  // the implementation limits it to the sample).
  virtual void StartSampleAt(CtrlSourceRec& record, int voice, float startMs) = 0;
  // A "Trigger" of "Sampler Loop": as StartSampleAt, within the loop while it loops.
  virtual void StartLoopSampleAt(CtrlSourceRec& record, int voice, float startMs) = 0;
  // "LoopStrt" and "LoopLen" of "Sampler Loop", in ms (finite; limited to the sample by the
  // implementation). A running loop takes them at its next turn.
  virtual void SetLoopStart(CtrlSourceRec& record, int voice, float ms) = 0;
  virtual void SetLoopLength(CtrlSourceRec& record, int voice, float ms) = 0;
  // "Freeze" of "BeatLoop": on captures a loop from the last frames played, off lets the
  // input through again. Called while stored values replay only with off.
  virtual void SetFreeze(CtrlSourceRec& record, bool on) = 0;

 protected:
  ~IBufferEvents() = default;
};

// The buffer seam of an engine without buffers: does nothing. Stateless; lives for the whole
// program.
IBufferEvents& NullBufferEvents();
