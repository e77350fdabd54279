// The floating-point underflow switch around each engine block.
//
// Recursive filters and envelopes decay towards zero; once their values fall into the
// denormal range every operation on them costs many times a normal one. Around each block the
// engine switches the calling thread's floating-point unit to flush results below the normal
// range to zero and to read denormal inputs as zero, and restores the previous mode after.
// On x86 that is MXCSR's flush-to-zero and denormals-are-zero bits, on AArch64 FPCR's FZ bit;
// elsewhere the switch does nothing.
//
// The mode belongs to the calling thread: both calls are made by the thread that runs the block.
#pragma once

#include <cstdint>

// The floating-point control word as it was before SetUnderflow.
struct TUnderflowState {
  uint64_t saved = 0;
};

// Switches the calling thread to flush-to-zero and denormals-are-zero; returns the mode to
// restore. Never blocks, never allocates.
TUnderflowState SetUnderflow();
// Restores the mode SetUnderflow returned.
void UnSetUnderflow(TUnderflowState state);
