// The tick's real-time promise: computing a block allocates nothing, in normal and measuring
// mode and across the overload hold. This program replaces the global allocation functions to
// count what the calling thread allocates while a block runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "capture_driver.h"
#include "model/instr.h"

// GCC pairs the replaced operators with their inlined malloc/free and warns of a mismatch that
// cannot happen: every operator here allocates and frees with the C library.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

thread_local bool gCounting = false;
thread_local int gAllocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

int AllocationsOfBlock(TCaptureDriver& driver, uint32_t frames) {
  gAllocations = 0;
  gCounting = true;
  driver.RunBlock(frames);
  gCounting = false;
  return gAllocations;
}

TEST_F(CaptureEnsemble, TickAllocatesNothing) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(8, 1, 1);
  InsertAudioIn();
  for (int kind : {kIndexSawtooth, kIndexSine, kIndexCrossfade, kIndexEventAdd3, kIndexComment})
    Insert(0, kind, &instrument);
  InsertAudioOut();
  Driver().StartAudio();
  EXPECT_EQ(AllocationsOfBlock(Driver(), 256), 0);
  Driver().SetMeasuring(true);
  EXPECT_EQ(AllocationsOfBlock(Driver(), 256), 0);
  Driver().SetMaxUsage(0);
  int allocations = 0;
  for (int block = 0; block < 500; ++block) allocations += AllocationsOfBlock(Driver(), 256);
  EXPECT_TRUE(Driver().TakeOverloadNotice());  // the hold was reached on the way
  EXPECT_EQ(allocations, 0);
  Driver().StopAudio();
}

}  // namespace
