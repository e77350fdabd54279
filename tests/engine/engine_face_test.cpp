// The windows' face of the engine: buffer lengths set through the module, the sample memory
// handle, a port's values per voice read from the module's entry, and a source's live values,
// the runtime record's while the module is in the engine.
#include "engine/engine_face.h"

#include <gtest/gtest.h>

#include "engine/buffer_events.h"
#include "engine/buffers.h"
#include "model/ports.h"
#include "routine_harness.h"

namespace {

class EngineFace : public RoutineHarness {
 protected:
  static constexpr int64_t kLimit = 500000000;  // the caller's bound of a length
};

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
    const TBufferResize resize = ResizeBuffer(m, 100, kLimit);
    EXPECT_FALSE(resize.taken);
    EXPECT_EQ(resize.frames, 0);
  }
}

// The length goes into the module's own buffer; a length at the caller's bound or beyond what
// the buffer can take is refused with the most it can take, and changes nothing.
TEST_F(EngineFace, BufferLengthIsTheBuffersOwn) {
  KSModul& delay = Add(kIndexStaticDelay, 2);
  KSModul& tape = Add(kIndexTapedeck1);
  TModuleBuffers& buffers = Core().moduleBuffers;
  IDelayBuffer& line = *buffers.DelayBufferOf(delay);
  const TBufferResize taken = ResizeBuffer(delay, 500, kLimit);
  EXPECT_TRUE(taken.taken);
  EXPECT_EQ(taken.frames, 500);
  EXPECT_EQ(line.LengthFrames(), 500);
  EXPECT_EQ(ResizeBuffer(tape, 48000, kLimit).frames, 48000);
  EXPECT_EQ(buffers.SampleBufferOf(tape)->LengthFrames(), 48000);
  EXPECT_EQ(line.LengthFrames(), 500);

  for (const int64_t asked : {line.MaxLength() + 1, kLimit}) {
    const TBufferResize refused = ResizeBuffer(delay, asked, kLimit);
    EXPECT_FALSE(refused.taken) << asked;
    EXPECT_EQ(refused.frames, line.MaxLength()) << asked;
    EXPECT_EQ(line.LengthFrames(), 500) << asked;
  }
}

// An audio in-port reads its own slot of every voice; a module outside the engine reads
// nothing and leaves the values as they were.
TEST_F(EngineFace, InPortValuesAreReadPerVoice) {
  KSModul& delay = Add(kIndexStaticDelay, 3);
  const std::vector<float> values = {0.25f, -1.0f, 3.5f};
  for (int v = 0; v < 3; ++v) Connect(delay, kDelayIn, values[v], v);
  const KInPort* in = nullptr;
  for (int i = 0; i < delay.GetInPortCount(); ++i) {
    if (delay.GetInPort(i)->GetIndex() == kDelayIn) in = delay.GetInPort(i);
  }
  ASSERT_NE(in, nullptr);
  std::vector<float> read;
  ASSERT_TRUE(ReadInPortValues(*in, read));
  EXPECT_EQ(read, values);
  EXPECT_TRUE(IsInEngine(delay));
  EXPECT_EQ(EngineVoicesOf(delay), 3);

  Driver().RemoveModule(delay);
  EXPECT_FALSE(IsInEngine(delay));
  EXPECT_FALSE(ReadInPortValues(*in, read));
  EXPECT_EQ(read, values);
  EXPECT_EQ(EngineVoicesOf(delay), delay.GetInstr().GetVoices());
}

// A source in the engine shows its runtime record's range, number and "Soft Takeover", which
// the engine and the MIDI thread use; outside it, the module's stored ones. Setting "Soft
// Takeover" writes both.
TEST_F(EngineFace, LiveValuesAreTheRecordsWhileInTheEngine) {
  KSModul& fader = Insert(kGroupSources, kSourceFader);
  CtrlSourceRec* record = fader.GetRuntime();
  ASSERT_NE(record, nullptr);
  record->lowValue = -3.0f;
  record->highValue = 7.0f;
  record->number = 42;
  record->option = 1;
  EXPECT_EQ(GetLiveLowValue(fader), -3.0f);
  EXPECT_EQ(GetLiveHighValue(fader), 7.0f);
  EXPECT_EQ(GetLiveSourceNumber(fader), 42);
  EXPECT_TRUE(IsSoftTakeover(fader));
  SetSoftTakeover(fader, false);
  EXPECT_EQ(record->option, 0);
  EXPECT_EQ(fader.GetSourceOption(), 0);

  Driver().RemoveModule(fader);
  fader.SetSourceOption(1);
  EXPECT_EQ(GetLiveLowValue(fader), fader.GetLowValue());
  EXPECT_EQ(GetLiveHighValue(fader), fader.GetHighValue());
  EXPECT_EQ(GetLiveSourceNumber(fader), fader.GetCtrlNumber());
  EXPECT_TRUE(IsSoftTakeover(fader));
}

}  // namespace
