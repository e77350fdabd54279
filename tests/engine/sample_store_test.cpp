// The engine's sample store: samples kept in module files go into the buffers and come back
// out in each buffer's format, a module that goes away frees its memory, and an undo snapshot
// hands a module's recording back to the module of the same id.
#include <gtest/gtest.h>

#include <vector>

#include "../model/temp_home.h"
#include "engine/buffers.h"
#include "model/sample_store.h"
#include "model/undo.h"
#include "routine_harness.h"

namespace {

constexpr int kTape = kIndexTapedeck1;        // mono, 16-bit, length in seconds
constexpr int kStereoTape = kIndexTapedeck2;  // stereo, 16-bit
constexpr int kSampler = kIndexSampler;       // mono floats, length in ms
constexpr int kBeatLoop = kIndexBeatLoop;     // stereo floats, length in seconds

class SampleStore : protected TempHome, public RoutineHarness {
 protected:
  ISampleStore& Store() { return ensemble.GetSampleStore(); }
  ISampleBuffer& Sample(KSModul& m) { return *Core().moduleBuffers.SampleBufferOf(m); }
  TSampleData Copied(const KSModul& module) {
    TSampleData data;
    EXPECT_TRUE(Store().CopySamples(module, data));
    return data;
  }
};

// Values exact in 16 bits, so every format gives them back unchanged.
const TSampleData kMono{3, 1, {0.5f, -0.25f, 0.75f}};
const TSampleData kStereo{2, 2, {0.5f, 0.25f, -0.5f, 0.0f}};

TEST_F(SampleStore, EmbeddedSamplesTakeEachBuffersFormat) {
  struct TCase {
    int kind;
    const TSampleData& loaded;
    TSampleData copied;
    float lengthValue;  // the module's length: seconds for tapes and the BeatLoop, else ms
  };
  const float rate = 44100.0f;
  const std::vector<TCase> cases{
      {kTape, kMono, kMono, 3 / rate},
      {kStereoTape, kMono, {3, 2, {0.5f, 0.5f, -0.25f, -0.25f, 0.75f, 0.75f}}, 3 / rate},
      {kSampler, kStereo, {2, 1, {0.375f, -0.25f}}, (2 + 4) * 1000 / rate},  // a silent tail
      {kBeatLoop, kStereo, kStereo, 2 / rate},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    KSModul& module = Add(c.kind);
    ASSERT_TRUE(Store().LoadSamples(module, c.loaded));
    const TSampleData back = Copied(module);
    EXPECT_EQ(back.frames, c.copied.frames);
    EXPECT_EQ(back.channels, c.copied.channels);
    EXPECT_EQ(back.samples, c.copied.samples);
    EXPECT_FLOAT_EQ(module.GetHighValue(), c.lengthValue);
  }
}

// Module files keep no rate and are read at the engine's: a sampler's sample of another rate
// is written converted to the engine's rate (and so keeps its pitch and length when read
// again), a tape's recording as it is (it plays at the engine's rate anyway).
TEST_F(SampleStore, EmbeddedSamplesAreWrittenAtTheEnginesRate) {
  const TSampleData ramp{4, 1, {0.0f, 0.5f, -0.5f, 0.25f}};  // exact in 16 bits
  KSModul& sampler = Add(kSampler);
  KSModul& tape = Add(kTape);
  ASSERT_TRUE(Store().LoadSamples(sampler, ramp));  // at 44.1 kHz
  ASSERT_TRUE(Store().LoadSamples(tape, ramp));
  SetRate(kRate22050);
  EXPECT_EQ(Copied(tape).samples, ramp.samples);
  const TSampleData half = Copied(sampler);
  EXPECT_EQ(half.samples, (std::vector<float>{0.0f, -0.5f}));
  KSModul& reread = Add(kSampler);
  ASSERT_TRUE(Store().LoadSamples(reread, half));
  EXPECT_EQ(Sample(reread).GetRate(), 22050);
  EXPECT_DOUBLE_EQ(Sample(reread).PlayableFrames() * 1000.0 / 22050,
                   Sample(sampler).PlayableFrames() * 1000.0 / 44100);

  SetRate(kRate132300);  // three times: interpolated, the last frame held
  const TSampleData triple = Copied(sampler);
  ASSERT_EQ(triple.frames, 12);
  EXPECT_NEAR(triple.samples[1], 1.0f / 6.0f, 1e-6);
  EXPECT_NEAR(triple.samples[7], -0.25f, 1e-6);
  EXPECT_EQ(triple.samples[11], 0.25f);
}

// A sampler without a loaded sample has nothing to embed; a sample the memory cannot hold is
// refused and the old one stays.
TEST_F(SampleStore, NothingToCopyAndRefusedLoads) {
  TVirtualMemory memory(4u << 20);
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& sampler = Add(kSampler);
  TSampleData none;
  EXPECT_FALSE(Store().CopySamples(sampler, none));
  ASSERT_TRUE(Store().LoadSamples(sampler, kMono));
  const TSampleData big{1 << 20, 1, std::vector<float>(1 << 20, 0.5f)};  // 4 MB
  EXPECT_FALSE(Store().LoadSamples(sampler, big));
  EXPECT_EQ(Copied(sampler).samples, kMono.samples);
  const TSampleData torn{4, 2, {0.5f}};  // fewer values than the count says
  EXPECT_FALSE(Store().LoadSamples(sampler, torn));
  Root().DeleteChild(&sampler, true);  // the module's memory returns with it
  EXPECT_EQ(memory.Committed(), 0u);
}

// The snapshot holds only the tape's length; the tape read back with the same id has the
// recording it had, also when the step undone deleted it. Once no step can bring it back, its
// memory returns.
TEST_F(SampleStore, UndoHandsTheRecordingBack) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  ensemble.SetUndoType(2);
  ensemble.SetUndoNumber(5);
  KSModul& tape = Add(kTape);
  const uint32_t id = tape.GetId();
  const TSampleData recording{48000, 1, std::vector<float>(48000, 0.5f)};
  ASSERT_TRUE(Store().LoadSamples(tape, recording));
  Root().InsertModule(kGroupProcessing, kIndexComment, kPlaceAtNewChild, true);
  ensemble.Undo();
  KSModul* back = Root().FindById(id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Copied(*back).samples, recording.samples);

  ensemble.AddUndo(kUndoDeleteModules, back, 0);
  Root().DeleteChild(back, true);
  ensemble.Undo();
  back = Root().FindById(id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Copied(*back).samples, recording.samples);

  ensemble.Redo();  // deleted again, and kept while the step can be undone
  EXPECT_EQ(Root().FindById(id), nullptr);
  EXPECT_GT(memory.Committed(), 0u);
  ensemble.MarkSaved();  // the history goes
  EXPECT_EQ(memory.Committed(), 0u);
}

// A deleted tape's recording stays kept while a step recorded before the deletion can bring
// the tape back; once the full ring has pushed out every such step, its memory returns while
// the history goes on.
TEST_F(SampleStore, AKeptRecordingGoesWithTheStepsThatCouldBringItBack) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  ensemble.SetUndoType(2);
  ensemble.SetUndoNumber(3);
  const auto step = [this] {
    Root().InsertModule(kGroupProcessing, kIndexComment, kPlaceAtNewChild, true);
  };
  KSModul& tape = Add(kTape);
  const uint32_t id = tape.GetId();
  const TSampleData recording{48000, 1, std::vector<float>(48000, 0.5f)};
  ASSERT_TRUE(Store().LoadSamples(tape, recording));
  ensemble.AddUndo(kUndoDeleteModules, &tape, 0);
  Root().DeleteChild(&tape, true);
  step();
  step();  // the ring is full; the deletion is its oldest step
  for (int i = 0; i < 3; ++i) ensemble.Undo();
  const KSModul* back = Root().FindById(id);
  EXPECT_TRUE(back && Copied(*back).samples == recording.samples);

  for (int i = 0; i < 3; ++i) ensemble.Redo();  // deleted again
  EXPECT_EQ(Root().FindById(id), nullptr);
  EXPECT_GT(memory.Committed(), 0u);
  for (int i = 0; i < 3; ++i) step();  // every step recorded before the Redo is pushed out
  EXPECT_TRUE(ensemble.CanUndo());
  EXPECT_EQ(memory.Committed(), 0u);
  ensemble.MarkSaved();  // whatever is kept goes before the budget
}

// Deleted modules keep their recordings only up to a bound, the oldest going first, so the
// memory of modules long deleted returns while the history lives.
TEST_F(SampleStore, KeptRecordingsAreBounded) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  ensemble.SetUndoType(2);
  const TSampleData recording{44100, 1, std::vector<float>(44100, 0.5f)};
  std::vector<KSModul*> tapes;
  for (int i = 0; i < 18; ++i) {
    tapes.push_back(&Add(kTape));
    ASSERT_TRUE(Store().LoadSamples(*tapes.back(), recording));
  }
  ensemble.AddUndo(kUndoDeleteModules, nullptr, 0);
  const uint64_t all = memory.Committed();
  for (KSModul* tape : tapes) Root().DeleteChild(tape, true);
  EXPECT_EQ(memory.Committed(), all / 18 * 16);
  ensemble.MarkSaved();  // the history goes, and with it what was kept
  EXPECT_EQ(memory.Committed(), 0u);
}

}  // namespace
