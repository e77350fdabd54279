// Edit brackets under load, for ThreadSanitizer: an audio thread ticks and a second thread
// moves a Fader the way MIDI dispatch does (under the engine lock, through the fan-out), while
// this (user-interface) thread opens and closes brackets that add, wire, rewire, mute, switch
// to mono and delete modules, and sends panel values. Every bracket rebuilds input pointers and
// fan-out lists that the other two threads read.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/sources.h"
#include "midi_fixture.h"
#include "model/ports.h"

namespace {

class BracketThreads : public MidiEnsemble {
 protected:
  static void Link(KSModul& from, int out, KSModul& to, int in) {
    to.GetInPort(in)->AddWire(*from.GetOutPort(out));
  }
};

TEST_F(BracketThreads, TickAndValuesRunWhileBracketsRebuild) {
  KSModul* out = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  ensemble.SetAudioOut(out);
  KSModul& fader = Place(kGroupSources, kSourceFader);
  KSModul& converter = Place(kGroupProcessing, kIndexEventToAudio);
  Wire(fader, 0, converter, 0);
  Wire(converter, 0, *out, 3);
  Driver().StartAudio();

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop) Driver().RunBlock(32);
  });
  std::thread midi([&] {
    for (int position = 0; !stop; position = (position + 1) & 127) {
      TAudioLockGuard lock(ensemble.GetEngineCore());
      if (CtrlSourceRec* record = fader.GetRuntime()) SetSourcePosition(*record, position);
    }
  });

  // Each round adds a saw whose pitch a Fader-driven adder sets, and a sum that adds the saw
  // to the previous round's sum: a chain of live modules whose head feeds the Audio Out.
  std::vector<KSModul*> added;
  KSModul* previous = nullptr;
  for (int round = 0; round < 120; ++round) {
    Root().BeginEdit();
    KSModul& saw = Place(kGroupProcessing, kIndexSawtooth);
    KSModul& sum = Place(kGroupProcessing, kIndexAdd2);
    KSModul& adder = Place(kGroupProcessing, kIndexEventAdd2);
    Link(saw, 0, sum, 0);
    if (previous) Link(*previous, 0, sum, 1);
    Link(sum, 0, *out, 2);  // replaces the previous round's wire
    Link(fader, 0, adder, 0);
    Link(adder, 0, saw, 0);
    Root().EndEdit();
    previous = &sum;
    added.insert(added.end(), {&saw, &sum, &adder});
    SetCtrlPosition(fader, (round * 7) & 127);
    if (round % 3 == 1) sum.SetMono();
    if (round % 4 == 2) {
      saw.Mute();
      saw.Unmute();
    }
    if (round % 5 == 4) adder.GetInPort(0)->Disconnect(*fader.GetOutPort(0));
    if (added.size() > 12) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Root().DeleteChild(added.front(), true));
        added.erase(added.begin());
      }
    }
    std::this_thread::yield();
  }
  stop = true;
  audio.join();
  midi.join();
  Driver().StopAudio();

  // The list is consistent: every record knows its place, in tree order.
  const TProcessList& list = List();
  for (int e = 0; e < list.count; ++e) {
    EXPECT_EQ(list.record[e]->entry, e);
    EXPECT_EQ(list.module[e]->GetRuntime(), list.record[e]);
  }
  int wired = 1;  // the converter and the adders still wired, and those of them that are live
  int live = 1;
  for (KSModul* m : added) {
    const bool fed = m->IsIndex(kIndexEventAdd2) && m->GetInPort(0)->GetWireCount() > 0;
    wired += fed;
    live += fed && m->GetRuntime();
  }
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), wired);
  EXPECT_EQ(fader.GetRuntime()->fanOut[0].count, live);
  EXPECT_EQ(live, wired);  // the whole chain is live
  EXPECT_GE(list.count, 14);
}

}  // namespace
