// The underflow switch: MXCSR on x86, FPCR on AArch64.
#include "platform/kernel/underflow.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>

namespace {
constexpr unsigned kFlushToZero = 0x8000;       // MXCSR bit 15
constexpr unsigned kDenormalsAreZero = 0x0040;  // MXCSR bit 6
}  // namespace

TUnderflowState SetUnderflow() {
  const unsigned saved = _mm_getcsr();
  // Only these two bits are added, so the rounding mode and exception masks stay as they were, and
  // the untouched word in saved lets UnSetUnderflow undo exactly this change.
  _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
  return {saved};
}

void UnSetUnderflow(TUnderflowState state) {
  // The cast loses nothing, because saved was filled from a 32-bit MXCSR read.
  _mm_setcsr(static_cast<unsigned>(state.saved));
}

#elif defined(__aarch64__)

namespace {
constexpr uint64_t kFlushToZero = uint64_t{1} << 24;  // FPCR.FZ

uint64_t ReadFpcr() {
  uint64_t value;
  asm volatile("mrs %0, fpcr" : "=r"(value));
  return value;
}

void WriteFpcr(uint64_t value) {
  asm volatile("msr fpcr, %0" : : "r"(value));
}
}  // namespace

TUnderflowState SetUnderflow() {
  const uint64_t saved = ReadFpcr();
  // The other FPCR fields, such as the rounding mode, are kept, because saved holds the whole
  // previous word.
  WriteFpcr(saved | kFlushToZero);
  return {saved};
}

void UnSetUnderflow(TUnderflowState state) {
  WriteFpcr(state.saved);
}

#else

TUnderflowState SetUnderflow() {
  return {};
}
void UnSetUnderflow(TUnderflowState) {}

#endif
