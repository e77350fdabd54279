// Passing events on: the fan-out of a module's event outputs.
//
// When a setter, an audio routine or a source has a new value for one of its module's event
// outputs, it sends it to every destination of that output's EventFanOut, in order, by
// calling the destination's setter. A mono module (one voice) feeds every voice of each
// destination with the same value; a poly module feeds each destination the voice it was
// given. The destination count is read again after every call.
//
// Event output i of a module is its event out-port whose descriptor index is i; its value is
// kept in state word i of the voice (voice 0 for a mono module).
//
// Loops: wires may close a circle (A -> B -> A, also through branches). Each thread keeps a
// stack of the records whose fan-out it is running, as a chain of frames on its own call
// stack (no memory of its own, no fixed depth). A fan-out that reaches a record already on
// the chain does not run: the setter has stored its new value, but the event goes no
// further, so every loop ends after one round. A record reached twice along different
// branches (not in a loop) fans out each time.
//
// Work: a mesh of event modules wired across each other has a number of loop-free paths that
// grows with the factorial of its size, and every path is a chain of setter calls. So each
// event that enters the fan-out from outside (a source, a setter called directly, an audio
// routine) may reach at most kFanOutBudget destinations, counting every destination of every
// fan-out it sets off; past it, setters still store their values but pass nothing on. The
// budget is above what an event can need when it reaches every record once: a full list of
// 999 entries with two event outputs of 20 destinations each has 39960 destinations. Only
// paths that come back to the same records many times (dense meshes) reach it.
//
// Threads: any thread that may call setters (the engine lock held); real-time safe.
#pragma once

#include "model/audio_in_out.h"

// Destinations one outside event reaches at most, with all the fan-outs it sets off.
inline constexpr int kFanOutBudget = 1 << 16;

// Sends `value` of `voice` to the destinations of event output `output` of `source`: every
// voice of each destination when the source is mono, else the same voice (skipped for a
// destination with fewer voices).
void FanOut(CtrlSourceRec& source, int output, int voice, float value) noexcept;

// Sends one value to every voice of every destination of event output `output`, whatever the
// voices of the source: mono outputs of poly modules, and sources that set all voices at once.
void FanOutToAllVoices(CtrlSourceRec& source, int output, float value) noexcept;

// Stores `value` as event output `output` of `voice` and fans it out (FanOut).
void Emit(CtrlSourceRec& source, int output, int voice, float value) noexcept;

// True while the calling thread runs the fan-out of `record` (for tests and assertions).
bool IsFanningOut(const CtrlSourceRec& record) noexcept;
