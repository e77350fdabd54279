// The edit bracket and the live analysis: nesting, which modules stay in the engine, the
// setters the bracket runs, the order of the entries, and messages shown after the bracket.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "wiring_fixture.h"

namespace {

using namespace kind;

class Bracket : public WiringFixture {};

TEST_F(Bracket, NestedBracketsHoldTheLockThroughoutAndRebuildOnce) {
  const int orders = Engine().orders;
  Root().BeginEdit();
  Root().BeginEdit();
  KSModul& tape = Add0(kTape);
  KSModul& saw = Add0(kSaw);
  ASSERT_TRUE(Wire(saw, 0, tape, 3));
  EXPECT_EQ(Engine().orders, orders);  // the inner brackets of the edits did not rebuild
  EXPECT_FALSE(InEngine(saw) || InEngine(tape));
  EXPECT_TRUE(Root().IsInactive() && saw.IsInactive());
  Root().EndEdit();
  EXPECT_EQ(Engine().orders, orders);
  EXPECT_GE(Engine().nesting, 1);  // still locked
  EXPECT_TRUE(ensemble.IsEditOpen());
  Root().EndEdit();
  EXPECT_EQ(Engine().orders, orders + 1);
  EXPECT_EQ(Engine().nesting, 0);
  EXPECT_FALSE(ensemble.IsEditOpen());
  EXPECT_TRUE(InEngine(saw) && InEngine(tape));
  EXPECT_EQ(Engine().replaying, 0);
}

// Each case is built inside a macro of its own (sinks work at any level) and names the
// modules that must end up live: active and in the engine. All others must be out.
struct LiveCase {
  const char* name;
  std::function<std::set<KSModul*>(KSModul& macro)> build;
};

class Liveness : public WiringFixture {};

TEST_F(Liveness, OnlyWhatReachesAnOutputStaysInTheEngine) {
  auto add = [this](KSModul& m, int group, int index) -> KSModul& { return Add(group, index, &m); };
  const LiveCase cases[] = {
      {"lone oscillator",
       [&](KSModul& m) -> std::set<KSModul*> {
         add(m, 0, kSaw);
         return {};
       }},
      {"oscillator into a sink",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& saw = add(m, 0, kSaw);
         KSModul& tape = add(m, 0, kTape);
         EXPECT_TRUE(Wire(saw, 0, tape, 3));
         return {&saw, &tape};
       }},
      {"oscillator into the Audio Out",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& saw = add(m, 0, kSaw);
         KSModul& out = add(m, 0, kAudioOut);
         EXPECT_TRUE(Wire(saw, 0, out, 2));
         return {&saw, &out};
       }},
      {"lamp fed by a lone oscillator",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& saw = add(m, 0, kSaw);
         KSModul& lamp = add(m, 0, kAudioLamp);
         EXPECT_TRUE(Wire(saw, 0, lamp, 0));
         return {};
       }},
      {"lamp fed by an oscillator that takes an input from a live module",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& live = add(m, 0, kSaw);
         KSModul& tape = add(m, 0, kTape);
         KSModul& saw = add(m, 0, kSaw);
         KSModul& lamp = add(m, 0, kAudioLamp);
         EXPECT_TRUE(Wire(live, 0, tape, 3));
         EXPECT_TRUE(Wire(saw, 0, lamp, 0));
         EXPECT_TRUE(Wire(live, 0, saw, 1));
         return {&live, &tape, &saw, &lamp};
       }},
      {"lone Fader",
       [&](KSModul& m) -> std::set<KSModul*> { return {&add(m, kGroupSources, kFader)}; }},
      {"lamp lit by a Button",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& button = add(m, kGroupSources, kButton);
         KSModul& lamp = add(m, 0, kEventLamp);
         EXPECT_TRUE(Wire(button, 0, lamp, 0));
         return {&button, &lamp};
       }},
      // The switch is always live, so the lamp's probe succeeds there; what feeds the routed
      // input is live with it, what feeds the other input is not.
      {"lamp fed through a switch",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& fader = add(m, kGroupSources, kFader);
         KSModul& saw = add(m, 0, kSaw);
         KSModul& other = add(m, 0, kSaw);
         KSModul& sw = add(m, kGroupSwitch, kAudioSwitch2);
         KSModul& lamp = add(m, 0, kAudioLamp);
         EXPECT_TRUE(Wire(fader, 0, saw, 0));
         EXPECT_TRUE(Wire(saw, 0, sw, 0));
         EXPECT_TRUE(Wire(other, 0, sw, 1));
         EXPECT_TRUE(Wire(sw, 0, lamp, 0));
         EXPECT_TRUE(sw.GetInPort(1)->IsSwitchedOff());
         return {&fader, &saw, &sw, &lamp};
       }},
      {"muted path to the sink",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& saw = add(m, 0, kSaw);
         KSModul& sum = add(m, 0, kAudioAdd2);
         KSModul& tape = add(m, 0, kTape);
         EXPECT_TRUE(Wire(saw, 0, sum, 0));
         EXPECT_TRUE(Wire(sum, 0, tape, 3));
         sum.Mute();
         return {&tape};
       }},
      {"delay feedback loop into a sink",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& saw = add(m, 0, kSaw);
         KSModul& sum = add(m, 0, kAudioAdd2);
         KSModul& delay = add(m, 0, kStaticDelay);
         KSModul& tape = add(m, 0, kTape);
         EXPECT_TRUE(Wire(saw, 0, sum, 0));
         EXPECT_TRUE(Wire(sum, 0, delay, 1));
         EXPECT_TRUE(Wire(delay, 0, sum, 1));
         EXPECT_TRUE(Wire(sum, 0, tape, 3));
         return {&saw, &sum, &delay, &tape};
       }},
      {"delay feedback loop without a sink",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& sum = add(m, 0, kAudioAdd2);
         KSModul& delay = add(m, 0, kStaticDelay);
         KSModul& lamp = add(m, 0, kAudioLamp);
         EXPECT_TRUE(Wire(sum, 0, delay, 1));
         EXPECT_TRUE(Wire(delay, 0, sum, 1));
         EXPECT_TRUE(Wire(delay, 0, lamp, 0));
         return {};
       }},
      // The first lamp's probe fails in the first pass; the second lamp's succeeds and makes
      // the oscillator they share live, so the first lamp succeeds in the next pass.
      {"lamp live only in a later pass",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& first = add(m, 0, kAudioLamp);
         KSModul& fm = add(m, 0, 15);  // "Saw FM": in-port 1 is an audio frequency input
         KSModul& shared = add(m, 0, kSaw);
         KSModul& sum = add(m, 0, kAudioAdd2);
         KSModul& second = add(m, 0, kAudioLamp);
         KSModul& live = add(m, 0, kSaw);
         KSModul& tape = add(m, 0, kTape);
         EXPECT_TRUE(Wire(fm, 0, first, 0));
         EXPECT_TRUE(Wire(shared, 0, fm, 1));
         EXPECT_TRUE(Wire(shared, 0, sum, 0));
         EXPECT_TRUE(Wire(live, 0, sum, 1));
         EXPECT_TRUE(Wire(sum, 0, second, 0));
         EXPECT_TRUE(Wire(live, 0, tape, 3));
         return {&first, &fm, &shared, &sum, &second, &live, &tape};
       }},
      // A probe does not pass a module whose way to a sink is muted: the sinks decide it.
      {"lamp behind a module with a muted way to a sink",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& fader = add(m, kGroupSources, kFader);
         KSModul& converter = add(m, 0, kEventToAudio);
         KSModul& sum = add(m, 0, kAudioAdd2);
         KSModul& tape = add(m, 0, kTape);
         KSModul& lamp = add(m, 0, kAudioLamp);
         EXPECT_TRUE(Wire(fader, 0, converter, 0));
         EXPECT_TRUE(Wire(converter, 0, sum, 0));
         EXPECT_TRUE(Wire(sum, 0, tape, 3));
         EXPECT_TRUE(Wire(converter, 0, lamp, 0));
         sum.Mute();
         return {&fader, &tape};
       }},
      {"signal through macro terminals",
       [&](KSModul& m) -> std::set<KSModul*> {
         KSModul& inner = add(m, kGroupMacro, 0);
         KSModul& in = Add(kGroupInTerminal, kPolyAudioTerminal, &inner);
         KSModul& out = Add(kGroupOutTerminal, kPolyAudioTerminal, &inner);
         KSModul& sum = Add0(kAudioAdd2, &inner);
         KSModul& saw = add(m, 0, kSaw);
         KSModul& tape = add(m, 0, kTape);
         EXPECT_TRUE(Wire(in, 0, sum, 0));
         EXPECT_TRUE(Wire(sum, 0, out, 0));
         EXPECT_TRUE(Wire(saw, 0, inner, 0));
         EXPECT_TRUE(Wire(inner, 0, tape, 3));
         return {&inner, &in, &out, &sum, &saw, &tape};
       }},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    KSModul& macro = Add(kGroupMacro, 0);
    const std::set<KSModul*> live = c.build(macro);
    for (int i = 0; i < macro.GetChildCount(); ++i) {
      KSModul* m = macro.GetChild(i);
      SCOPED_TRACE(m->GetName().CStr());
      const bool expected = live.count(m) > 0;
      EXPECT_EQ(!m->IsInactive(), expected);
      EXPECT_EQ(InEngine(*m), expected && m->IsEngineGroup());
    }
  }
}

// The analysis notes, for each module a poly conflict keeps out of the engine, the in-port
// that stops its signal (the nearest one on its way) and why that port refuses it; modules
// that reach nothing learn no reason, and a resolved conflict takes the reasons with it.
TEST_F(Liveness, APolyConflictIsTheReasonOfWhatItStops) {
  const auto at = [](const KSModul& m, int port) { return std::pair(m.GetId(), port); };
  const auto reason = [](const KSModul& m) {
    return std::pair(m.GetInactiveReason().conflictModule, m.GetInactiveReason().conflictPort);
  };
  Root().GetInstr().SetVoices(4, 1, 1);
  KSModul& out = AddAudioOut();
  KSModul& saw = Add0(kSaw);
  KSModul& sum = Add0(kAudioAdd2);
  KSModul& lone = Add0(kSaw);
  KSModul& idle = Add0(kSaw);
  ASSERT_TRUE(Wire(saw, 0, sum, 0));
  ASSERT_TRUE(Wire(sum, 0, out, 2));
  ASSERT_TRUE(Wire(idle, 0, lone, 1));
  const KInPort& left = *out.GetInPort(2);
  ASSERT_TRUE(left.IsPolyConflict());
  EXPECT_EQ(left.GetPolyCause(), TPolyCause::kMonoInput);
  for (const KSModul* m : {&saw, &sum}) {
    EXPECT_TRUE(m->IsLiveInactive());
    EXPECT_EQ(reason(*m), at(out, 2));
  }
  for (const KSModul* m : {&lone, &idle, &out}) EXPECT_FALSE(m->GetInactiveReason().IsKnown());

  // A mono sum takes one voice: the conflict moves to its input, which is nearer to the saw.
  sum.SetMono();
  EXPECT_FALSE(left.IsPolyConflict());
  EXPECT_FALSE(sum.IsLiveInactive());
  EXPECT_EQ(sum.GetInPort(0)->GetPolyCause(), TPolyCause::kMonoModule);
  EXPECT_EQ(reason(saw), at(sum, 0));
  EXPECT_FALSE(sum.GetInactiveReason().IsKnown());

  // The voices of an instrument reach a poly input of the root's poly module.
  sum.SetPoly();
  Root().GetInstr().SetVoices(1, 1, 1);
  Root().BeginEdit();
  Root().EndEdit();
  EXPECT_FALSE(saw.IsLiveInactive());
  EXPECT_FALSE(saw.GetInactiveReason().IsKnown());
  KSModul& instrument = Add(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(3, 1, 1);
  KSModul& inner = Add0(kSaw, &instrument);
  KSModul& terminal = Add(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
  ASSERT_TRUE(Wire(inner, 0, terminal, 0));
  ASSERT_TRUE(Wire(instrument, 0, sum, 1));
  EXPECT_EQ(sum.GetInPort(1)->GetPolyCause(), TPolyCause::kOtherInstrument);
  EXPECT_TRUE(inner.IsLiveInactive());
  EXPECT_EQ(reason(inner), at(sum, 1));
  EXPECT_EQ(reason(terminal), at(sum, 1));
}

// Modules entering the engine run their event setters with 0 for every voice; the bracket's
// disconnects call setters too. All of it happens while the bracket is open (MIDI outputs
// stay quiet) and the replay counter is raised (nothing triggers).
TEST_F(Bracket, SettersRunInsideTheOpenBracket) {
  KSModul& instrument = Add(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(2, 1, 1);
  KSModul& tape = Add0(kTape);
  KSModul& sum = Add0(kVoiceCombiner, &instrument);
  KSModul& out = Add(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
  KSModul& saw = Add0(kSaw, &instrument);
  ASSERT_TRUE(Wire(sum, 0, out, 0));
  ASSERT_TRUE(Wire(instrument, 0, tape, 3));
  FakeSetterCalls().clear();
  ASSERT_TRUE(Wire(saw, 0, sum, 0));
  ASSERT_TRUE(InEngine(saw));
  std::vector<int> pitchVoices;
  for (const TSetterCall& call : FakeSetterCalls()) {
    EXPECT_TRUE(call.editOpen);
    EXPECT_TRUE(call.replaying);
    if (call.record == saw.GetRuntime() && call.index == 119) {
      EXPECT_EQ(call.value, 0.0f);
      pitchVoices.push_back(call.voice);
    }
  }
  EXPECT_EQ(pitchVoices, (std::vector<int>{0, 1}));
}

// After any edits the entries stand in tree order (a module, then its children), as a
// reloaded ensemble would have them.
TEST_F(Bracket, EntriesStandInTreeOrderAfterEdits) {
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& tape = Add0(kTape);
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& a = Add0(kSaw, &macro);
  KSModul& out = Add(kGroupOutTerminal, kPolyAudioTerminal, &macro);
  ASSERT_TRUE(Wire(macro, 0, tape, 3));
  ASSERT_TRUE(Wire(a, 0, out, 0));
  KSModul& b = Add(kGroupSources, kButton, &macro);
  a.SetMono();  // a leaves and comes back: it was appended
  tape.Mute();
  tape.Unmute();
  EXPECT_EQ(Engine().entries, (std::vector<KSModul*>{&a, &b, &tape, &fader}));
}

// Boxes raised inside a bracket wait until the engine lock is free.
TEST_F(Bracket, MessagesWaitUntilTheLockIsFree) {
  KSModul& macro = Add(kGroupMacro, 0);
  for (int i = 0; i < KSModul::kMaxTerminalPorts; ++i) Add(kGroupInTerminal, 1, &macro);
  Root().BeginEdit();
  EXPECT_EQ(macro.InsertModule(kGroupInTerminal, 1, kPlaceInTerminal, false), nullptr);
  EXPECT_TRUE(prompter.texts.empty());
  Root().EndEdit();
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_FALSE(prompter.lockedWhenShown);

  // A caller that holds the lock around a bracket gets the box at a later bracket.
  prompter.texts.clear();
  Engine().LockAudio();
  EXPECT_EQ(macro.InsertModule(kGroupInTerminal, 1, kPlaceInTerminal, false), nullptr);
  Engine().UnlockAudio();
  EXPECT_TRUE(prompter.texts.empty());
  Add0(kSaw);
  EXPECT_EQ(prompter.texts.size(), 1u);
  EXPECT_FALSE(prompter.lockedWhenShown);
}

}  // namespace
