// The processing list: where AddModule places entries, how RemoveModule closes the hole,
// what an entry gets, and the limits (999 entries, an exhausted engine heap).
#include <gtest/gtest.h>

#include <algorithm>

#include "capture_driver.h"
#include "engine/routine_table.h"
#include "model/instr.h"

namespace {

// Group-0 kinds used below: "Sawtooth" (88) and "Sine" (49) have routines, "+" (event, 3) and
// "Comment" (151) have none.

class ProcessList : public CaptureEnsemble {
 protected:
  // Takes every module out of the engine, so that the test adds them by hand. Tests insert
  // everything they need first.
  void DetachAll() {
    while (List().count > 0) Driver().RemoveModule(*List().module[0]);
  }
  // Fills the list to its 999 entries with "Sine" modules (ten macros of 99 children, the rest
  // in the root).
  void FillList() {
    for (int macro = 0; macro < 10 && List().count + 99 <= 999; ++macro) {
      KSModul& m = Insert(kGroupMacro, 0);
      for (int i = 0; i < 99; ++i) Insert(kGroupProcessing, kIndexSine, &m);
    }
    while (List().count < 999) Insert(kGroupProcessing, kIndexSine);
  }
  void ExpectOrder(std::initializer_list<KSModul*> order, int routineEntries) {
    EXPECT_EQ(Entries(), std::vector<KSModul*>(order));
    EXPECT_EQ(List().routineCount, routineEntries);
    for (int e = 0; e < List().count; ++e) {
      ASSERT_NE(List().record[e], nullptr);
      EXPECT_EQ(List().record[e]->entry, e) << "record of entry " << e;
      EXPECT_EQ(List().module[e]->GetRuntime(), List().record[e]);
    }
    // The places behind the list hold no pointers.
    for (int e = List().count; e < TProcessList::kCapacity; ++e) {
      ASSERT_EQ(List().module[e], nullptr);
      ASSERT_EQ(List().record[e], nullptr);
    }
  }
};

TEST_F(ProcessList, AudioInGoesFirstAndAudioOutStaysLast) {
  KSModul& m1 = Insert(kGroupProcessing, kIndexSawtooth);
  KSModul& m2 = Insert(kGroupProcessing, kIndexSine);
  KSModul& m3 = Insert(kGroupProcessing, kIndexSawtooth);
  KSModul& event = Insert(kGroupProcessing, kIndexEventAdd3);
  KSModul& out = InsertAudioOut();
  KSModul& in = InsertAudioIn();
  DetachAll();

  for (KSModul* m : {&m1, &m2, &out}) ASSERT_TRUE(Driver().AddModule(*m));
  ASSERT_TRUE(Driver().AddModule(in));
  ExpectOrder({&in, &m1, &m2, &out}, 4);
  EXPECT_TRUE(Driver().IsInputFirst());
  EXPECT_TRUE(Driver().IsOutputLast());

  ASSERT_TRUE(Driver().AddModule(m3));
  ExpectOrder({&in, &m1, &m2, &m3, &out}, 5);

  // An event-only module stands behind Audio Out and leaves the routine count alone.
  ASSERT_TRUE(Driver().AddModule(event));
  ExpectOrder({&in, &m1, &m2, &m3, &out, &event}, 5);
  EXPECT_EQ(List().routine[5], nullptr);
  EXPECT_EQ(List().routine[0], Driver().GetRoutineSlot(kAudioInSlot));
  EXPECT_EQ(List().routine[1], KindRoutine(kIndexSawtooth));
  EXPECT_FALSE(Driver().AddModule(event));  // already in
}

// The last routine entry fills the hole; the order is restored by the next rebuild.
TEST_F(ProcessList, RemovalMovesTheLastRoutineEntryIntoTheHole) {
  KSModul& in = InsertAudioIn();
  KSModul& m1 = Insert(kGroupProcessing, kIndexSawtooth);
  KSModul& m2 = Insert(kGroupProcessing, kIndexSine);
  KSModul& out = InsertAudioOut();
  ExpectOrder({&in, &m1, &m2, &out}, 4);
  Driver().RemoveModule(m1);
  ExpectOrder({&in, &out, &m2}, 3);
  EXPECT_EQ(m1.GetRuntime(), nullptr);
}

// Then the last entry fills the place the moved routine entry left.
TEST_F(ProcessList, RemovalThenMovesTheLastEntryBehindTheRoutines) {
  KSModul& in = InsertAudioIn();
  KSModul& m1 = Insert(kGroupProcessing, kIndexSawtooth);
  KSModul& m2 = Insert(kGroupProcessing, kIndexSine);
  KSModul& out = InsertAudioOut();
  KSModul& e1 = Insert(kGroupProcessing, kIndexEventAdd3);
  KSModul& e2 = Insert(kGroupProcessing, kIndexComment);
  ExpectOrder({&in, &m1, &m2, &out, &e1, &e2}, 4);
  Driver().RemoveModule(m1);
  ExpectOrder({&in, &out, &m2, &e2, &e1}, 3);
  Driver().RemoveModule(out);  // a routine entry with event-only entries behind
  ExpectOrder({&in, &m2, &e1, &e2}, 2);
  Driver().RemoveModule(e1);  // an event-only entry: the last entry fills it
  ExpectOrder({&in, &m2, &e2}, 2);
  Driver().RemoveModule(e2);
  ExpectOrder({&in, &m2}, 2);
}

// Per-entry words travel with their entries; a new entry keeps the seed its place held unless
// its kind sets one.
TEST_F(ProcessList, NoiseSeedsMoveWithTheirEntries) {
  KSModul& out = InsertAudioOut();
  KSModul& noise = Insert(kGroupProcessing, kIndexNoise);
  ExpectOrder({&noise, &out}, 2);
  EXPECT_EQ(List().noiseSeed[0], 0xAFAA5505u);
  EXPECT_EQ(List().noiseSeed[1], 1u);
  List().noiseSeed[1] = 77;  // e.g. a sequencer's step

  KSModul& in = InsertAudioIn();  // everything moves up by one
  ExpectOrder({&in, &noise, &out}, 3);
  EXPECT_EQ(List().noiseSeed[1], 0xAFAA5505u);
  EXPECT_EQ(List().noiseSeed[2], 77u);
  EXPECT_EQ(List().noiseSeed[0], 0xAFAA5505u);  // the place kept its word

  Driver().RemoveModule(noise);  // Audio Out moves into the hole, with its word
  ExpectOrder({&in, &out}, 2);
  EXPECT_EQ(List().noiseSeed[1], 77u);
}

TEST_F(ProcessList, EntryArraysFollowTheCatalogueAndTheVoices) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(4, 1, 1);
  KSModul& poly = Insert(kGroupProcessing, kIndexCrossfade,
                         &instrument);  // "Crossfade": 3 audio inputs, 1 state word
  KSModul& mono = Insert(kGroupProcessing, kIndexCrossfade, &instrument);
  mono.SetMono();
  for (KSModul* m : {&poly, &mono}) {
    const int e = m->GetRuntime()->entry;
    const int voices = m == &poly ? 4 : 1;
    EXPECT_EQ(List().voices[e], voices);
    EXPECT_EQ(m->GetRuntime()->voices, voices);
    for (int v = 0; v < voices; ++v) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(List().inputs[e][v][i], &Core().rates.silentValue);
      EXPECT_EQ(List().state[e][v][0], 0.0f);
    }
  }
  // Event multipliers start with their factors at 1.
  KSModul& mult = Insert(kGroupProcessing, kIndexEventMult3);
  const int e = mult.GetRuntime()->entry;
  for (int w = 1; w <= 4; ++w) EXPECT_EQ(List().state[e][0][w], 1.0f);
}

TEST_F(ProcessList, AFullListRefusesTheThousandthModule) {
  FillList();
  ASSERT_EQ(List().count, 999);
  const int heapBefore = static_cast<int>(Core().heap.BytesInUse());
  // A Fader is always live: the live analysis wants it in the engine.
  KSModul* extra = Root().InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
  ASSERT_NE(extra, nullptr);  // the tree takes it ...
  EXPECT_FALSE(extra->IsInactive());
  EXPECT_EQ(extra->GetRuntime(), nullptr);  // ... the engine does not
  EXPECT_EQ(List().count, 999);
  EXPECT_EQ(static_cast<int>(Core().heap.BytesInUse()), heapBefore);
  // Muting and deleting a module without entry is harmless.
  extra->Mute();
  extra->Unmute();
  EXPECT_TRUE(Root().DeleteChild(extra, true));
  EXPECT_EQ(List().count, 999);
}

// An Audio In refused by a full list does not pause and resume the device first: the resume
// would end an overload hold and compute again while the engine is overloaded.
TEST_F(ProcessList, AFullListRefusesTheAudioInWithoutTouchingTheDevice) {
  Insert(kGroupProcessing, kIndexSine);
  Driver().StartAudio();
  Driver().SetMaxUsage(0);
  Driver().RunBlock(100001);
  ASSERT_TRUE(Driver().TakeOverloadNotice());
  FillList();
  ASSERT_EQ(List().count, 999);
  KSModul* in = Root().InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false);
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(Driver().AddModule(*in));
  EXPECT_EQ(in->GetRuntime(), nullptr);
  EXPECT_EQ(Driver().pauses, 0);
  EXPECT_EQ(Driver().resumes, 0);
  EXPECT_TRUE(Core().usage.hold.load());
}

TEST(ProcessListHeap, AnExhaustedHeapRefusesLikeAFullList) {
  static TEngineFactory smallHeap{[]() -> IEngineCore* { return new TEngineCore(64 * 1024); },
                                  CaptureFactory().newAudioInOut};
  KEnsemble ensemble(smallHeap);
  TProcessList& list = EngineCoreOf(ensemble).list;
  KSModul& instrument = *ensemble.GetRoot().InsertModule(kGroupInstrument, 0, 1, false);
  instrument.GetInstr().SetVoices(64, 1, 1);
  int refused = 0;
  KSModul* waiting = nullptr;
  for (int i = 0; i < 60; ++i) {
    KSModul* m = instrument.InsertModule(kGroupProcessing, kIndexAdd8, 1,
                                         false);  // "+" with 8 inputs, 64 voices
    ASSERT_NE(m, nullptr);
    if (!ensemble.GetAudioInOut().AddModule(*m)) {  // by hand: nothing makes it live
      ++refused;
      waiting = m;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(list.count + refused, 60);
  for (int e = 0; e < list.count; ++e) EXPECT_NE(list.inputs[e], nullptr);
  // Freed space lets a refused module in.
  const int inEngine = list.count;
  ensemble.GetRoot().DeleteChild(list.module[0], true);
  EXPECT_EQ(list.count, inEngine - 1);
  EXPECT_TRUE(ensemble.GetAudioInOut().AddModule(*waiting));
  EXPECT_EQ(list.count, inEngine);
}

}  // namespace
