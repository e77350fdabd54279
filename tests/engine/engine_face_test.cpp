// The windows' face of the engine: buffer lengths set through the module, the sample memory
// handle, and a port's values per voice read from the module's entry.
#include "engine/engine_face.h"

#include <gtest/gtest.h>

#include "engine/buffer_events.h"
#include "engine/buffers.h"
#include "routine_harness.h"

namespace {

class EngineFace : public RoutineHarness {};

// Delay lines and sample memories are told apart; a kind with neither answers "none", takes
// no length and has no sample memory.
TEST_F(EngineFace, BufferKindFollowsTheModule) {
  struct TCase {
    int kind;
    TBufferKind buffer;
  };
  const TCase cases[] = {{kIndexStaticDelay, TBufferKind::kDelay},
                         {kIndexModDelay, TBufferKind::kDelay},
                         {kIndexTapedeck1, TBufferKind::kSample},
                         {kIndexSampler, TBufferKind::kSample},
                         {kIndexEventDelay, TBufferKind::kNone}};
  for (const TCase& c : cases) {
    KSModul& m = Add(c.kind);
    EXPECT_EQ(BufferKindOf(m), c.buffer) << c.kind;
    EXPECT_EQ(IsBufferKind(c.kind), c.buffer != TBufferKind::kNone) << c.kind;
    EXPECT_EQ(bool(TSampleMemory(m)), c.buffer == TBufferKind::kSample) << c.kind;
    if (c.buffer != TBufferKind::kNone) continue;
    TAudioLockGuard lock(Core());
    EXPECT_FALSE(CanTakeBufferLength(m, 100));
    EXPECT_EQ(LargestBufferLength(m), 0);
    EXPECT_EQ(SetBufferLength(m, 100), 0);
  }
}

// The length goes into the module's own buffer, and the answers are the buffer's.
TEST_F(EngineFace, BufferLengthIsTheBuffersOwn) {
  KSModul& delay = Add(kIndexStaticDelay, 2);
  KSModul& tape = Add(kIndexTapedeck1);
  TModuleBuffers& buffers = Core().moduleBuffers;
  TAudioLockGuard lock(Core());
  EXPECT_EQ(LargestBufferLength(delay), buffers.DelayBufferOf(delay)->MaxLength());
  EXPECT_EQ(LargestBufferLength(tape), buffers.SampleBufferOf(tape)->MaxLength());
  EXPECT_TRUE(CanTakeBufferLength(delay, 500));
  EXPECT_EQ(SetBufferLength(delay, 500), 500);
  EXPECT_EQ(buffers.DelayBufferOf(delay)->LengthFrames(), 500);
  const int64_t held = SetBufferLength(tape, 48000);
  EXPECT_EQ(held, 48000);
  EXPECT_EQ(buffers.SampleBufferOf(tape)->LengthFrames(), held);
  EXPECT_EQ(buffers.DelayBufferOf(delay)->LengthFrames(), 500);
}

// Every voice's input slot and state word is read from that voice.
TEST_F(EngineFace, PortValuesAreReadPerVoice) {
  KSModul& delay = Add(kIndexStaticDelay, 3);
  const float values[] = {0.25f, -1.0f, 3.5f};
  for (int v = 0; v < 3; ++v) Connect(delay, kDelayIn, values[v], v);
  const CtrlSourceRec& record = *delay.GetRuntime();
  ASSERT_EQ(EntryVoiceCount(record), 3);
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(AudioInputValue(record, v, kDelayIn), values[v]) << v;
    Word(delay, 0, v) = 10.0f + float(v);
    float word = 0.0f;
    ASSERT_TRUE(StateWordValue(record, v, 0, word)) << v;
    EXPECT_EQ(word, 10.0f + float(v)) << v;
  }
}

}  // namespace
