// Wires between ports: the connect rules and limits, renumbering when wires or modules go,
// source resolution across macros, instruments, terminals and switches (with poly conflicts
// and loops), and what the ports register in their sources' fan-out lists.
#include <gtest/gtest.h>

#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"
#include "wiring_fixture.h"

namespace {

using namespace kind;

class Wiring : public WiringFixture {};

// --- Connect rules and limits ------------------------------------------------------------

TEST_F(Wiring, ConnectRules) {
  KSModul& saw = Add0(kSaw);
  KSModul& adder = Add0(kEventAdd2);
  KSModul& sum = Add0(kAudioAdd2);
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& inner = Add0(kAudioAdd2, &macro);
  struct Case {
    const char* what;
    KSModul& from;
    int out;
    KSModul& to;
    int in;
    bool accepted;
  };
  const Case cases[] = {
      {"audio into event", saw, 0, adder, 0, false}, {"event into audio", adder, 0, sum, 0, true},
      {"audio into audio", saw, 0, sum, 1, true},    {"event into event", adder, 0, saw, 0, true},
      {"same module", sum, 0, sum, 0, false},        {"not siblings", saw, 0, inner, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KInPort& in = *c.to.GetInPort(c.in);
    EXPECT_EQ(in.CanConnect(*c.from.GetOutPort(c.out)), c.accepted);
    EXPECT_EQ(Wire(c.from, c.out, c.to, c.in), c.accepted);
    EXPECT_EQ(in.IsFedBy(*c.from.GetOutPort(c.out)), c.accepted);
  }
  EXPECT_TRUE(prompter.texts.empty());  // refusals by rule are quiet
}

TEST_F(Wiring, AnAudioInPortHoldsOneWireAndASecondReplacesIt) {
  KSModul& a = Add0(kSaw);
  KSModul& b = Add0(kSaw);
  KSModul& sum = Add0(kAudioAdd2);
  ASSERT_TRUE(Wire(a, 0, sum, 0));
  ASSERT_TRUE(Wire(b, 0, sum, 0));
  KInPort& in = *sum.GetInPort(0);
  EXPECT_EQ(in.GetWireCount(), 1);
  EXPECT_EQ(in.GetWireSource(0), b.GetOutPort(0));
  EXPECT_EQ(a.GetOutPort(0)->GetTargetCount(), 0);
  EXPECT_EQ(in.GetSourceChildNumber(0), 1);
  EXPECT_EQ(in.GetSourceOutNumber(0), 0);
}

// The 21st wire into an event in-port and the 21st target of an out-port are refused with
// their messages, shown once the bracket has released the engine lock.
TEST_F(Wiring, TwentyWiresAndTwentyTargetsAtMost) {
  KSModul& adder = Add0(kEventAdd2);
  std::vector<KSModul*> faders;
  for (int i = 0; i < 21; ++i) faders.push_back(&Add(kGroupSources, kFader));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Wire(*faders[i], 0, adder, 0)) << i;
  EXPECT_FALSE(Wire(*faders[20], 0, adder, 0));
  EXPECT_EQ(adder.GetInPort(0)->GetWireCount(), 20);
  EXPECT_EQ(faders[20]->GetOutPort(0)->GetTargetCount(), 0);
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(Message(prompter.texts[0]), "Too many wires on the inport.");

  prompter.texts.clear();
  KSModul& fader = *faders[0];
  std::vector<KSModul*> sinks;
  for (int i = 0; i < 20; ++i) sinks.push_back(&Add0(kEventToAudio));
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Wire(fader, 0, *sinks[i], 0)) << i;
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 20);  // the adder and 19 converters
  EXPECT_FALSE(Wire(fader, 0, *sinks[19], 0));
  EXPECT_EQ(sinks[19]->GetInPort(0)->GetWireCount(), 0);
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(Message(prompter.texts[0]), "Too many wires on the inport");
  EXPECT_FALSE(prompter.lockedWhenShown);
}

// Two ports are joined by one wire: wiring them again changes nothing (the setter is called
// once per event, the limits count it once), also when the out-port is full, and a record
// that repeats a pair makes one wire.
TEST_F(Wiring, TwoPortsAreJoinedByOneWire) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& lamp = Add0(kEventLamp);
  KSModul& saw = Add0(kSaw);
  KSModul& sum = Add0(kAudioAdd2);
  ASSERT_TRUE(Wire(saw, 0, sum, 0));
  ASSERT_TRUE(Wire(fader, 0, lamp, 0));
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Wire(fader, 0, Add0(kEventLamp), 0));
  struct Case {
    const char* what;
    KSModul& from;
    KSModul& to;
  };
  const Case cases[] = {{"event in-port from a full out-port", fader, lamp},
                        {"one-wire audio in-port", saw, sum}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Wire(c.from, 0, c.to, 0));
    EXPECT_EQ(c.to.GetInPort(0)->GetWireCount(), 1);
    EXPECT_EQ(c.from.GetOutPort(0)->GetTarget(0), c.to.GetInPort(0));
  }
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 20);
  EXPECT_EQ(Destinations(fader).size(), 20u);
  EXPECT_TRUE(prompter.texts.empty());

  // The lamp's in-port record read again with the fader's pair twice.
  const uint32_t faderNumber = Root().ChildNumber(&fader);
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  out->BeginObject("KInPort", 1);
  for (uint32_t word : {uint32_t(kMonoEvent), 81u, 2u, faderNumber, 0u, faderNumber, 0u, 6u})
    out->WriteU32(word);  // kind, setter, wire count, the pairs, flags: default name and info
  out->EndObject();
  IPtr<IInStream> in(NewMemoryInStream(out->Data()));
  ASSERT_TRUE(lamp.ReadPortRecords(*in, 1, 0));
  EXPECT_EQ(Root().RebuildChildWires(), 0);
  EXPECT_EQ(lamp.GetInPort(0)->GetWireCount(), 1);
}

// A new wire into a one-wire port is checked before the old one goes: when it is refused,
// the old wire stays, also in its place among its out-port's targets.
TEST_F(Wiring, ARefusedReplacementKeepsTheOldWire) {
  KSModul& full = Add(kGroupSources, kFader);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Wire(full, 0, Add0(kEventToAudio), 0));
  KSModul& old = Add0(kSaw);
  KSModul& first = Add0(kAudioAdd2);
  KSModul& sum = Add0(kAudioAdd2);
  KSModul& last = Add0(kAudioAdd2);
  ASSERT_TRUE(Wire(old, 0, first, 0));
  ASSERT_TRUE(Wire(old, 0, sum, 0));
  ASSERT_TRUE(Wire(old, 0, last, 0));

  EXPECT_FALSE(Wire(full, 0, sum, 0));
  KInPort& in = *sum.GetInPort(0);
  ASSERT_EQ(in.GetWireCount(), 1);
  EXPECT_EQ(in.GetWireSource(0), old.GetOutPort(0));
  const KOutPort& oldOut = *old.GetOutPort(0);
  ASSERT_EQ(oldOut.GetTargetCount(), 3);
  EXPECT_EQ(oldOut.GetTarget(1), &in);
  EXPECT_EQ(oldOut.GetTargetWire(1), in.GetWire(0));
  EXPECT_EQ(full.GetOutPort(0)->GetTargetCount(), 20);
}

// An out-port's fan-out list holds 20 destinations; a wire that would let it reach more
// through a macro's terminal is refused and changes nothing.
TEST_F(Wiring, ATwentyFirstDestinationThroughAMacroIsRefused) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& terminal = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  // Lamps fed by the (live) fader are live, so their entries are registered.
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Wire(terminal, 0, Add0(kEventLamp, &macro), 0)) << i;
  ASSERT_TRUE(Wire(fader, 0, macro, 0));
  ASSERT_TRUE(Wire(fader, 0, Add0(kEventLamp), 0));  // the 20th destination
  EXPECT_EQ(Destinations(fader).size(), 20u);
  EXPECT_TRUE(prompter.texts.empty());

  // Inside: the In terminal's 20th target would be the fader's 21st destination.
  EXPECT_FALSE(Wire(terminal, 0, Add0(kEventLamp, &macro), 0));
  EXPECT_EQ(terminal.GetOutPort(0)->GetTargetCount(), 19);
  // Outside: a second route into the macro (through a switch) would add 19 more.
  KSModul& sw = Add(kGroupSwitch, kEventSwitch2);
  ASSERT_TRUE(Wire(fader, 0, sw, 1));
  EXPECT_FALSE(Wire(sw, 0, macro, 0));
  EXPECT_EQ(macro.GetInPort(0)->GetWireCount(), 1);
  ASSERT_EQ(prompter.texts.size(), 2u);
  for (const std::string& text : prompter.texts)
    EXPECT_EQ(Message(text), "Too many wires on the inport");
  // An audio input fed from the terminal adds no event destination.
  EXPECT_TRUE(Wire(terminal, 0, Add0(kSaw, &macro), 1));
  EXPECT_EQ(Destinations(fader).size(), 20u);
}

// A record whose wire would let a source reach more destinations than its fan-out list holds
// (a hostile file: the editor never makes one) gets no such wire, so the file is refused, and
// no later edit keeps finding a 21st destination to report.
TEST_F(Wiring, ALoadedWireBeyondTheFanOutIsNotMade) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& terminal = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Wire(terminal, 0, Add0(kEventLamp, &macro), 0)) << i;
  ASSERT_TRUE(Wire(fader, 0, Add0(kEventLamp), 0));
  ASSERT_TRUE(Wire(fader, 0, Add0(kEventLamp), 0));

  // The macro's in-port record with a wire from the fader: its 22nd destination.
  const uint32_t faderNumber = Root().ChildNumber(&fader);
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  out->BeginObject("KInPort", 1);
  for (uint32_t word : {uint32_t(kPolyEvent), 0xFFFFFFFFu, 1u, faderNumber, 0u, 6u})
    out->WriteU32(word);  // kind, no setter, one wire, its pair, flags: default name and info
  out->EndObject();
  IPtr<IInStream> in(NewMemoryInStream(out->Data()));
  ASSERT_TRUE(macro.ReadPortRecords(*in, 1, 0));
  EXPECT_EQ(Root().RebuildChildWires(), 1);
  EXPECT_EQ(macro.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 2);
  EXPECT_EQ(Destinations(fader).size(), 2u);
  Add0(kEventLamp);  // an edit
  EXPECT_TRUE(prompter.texts.empty());
}

// --- Removing wires and modules ----------------------------------------------------------

TEST_F(Wiring, RemovingAWireMovesTheLaterOnesUp) {
  KSModul& adder = Add0(kEventAdd2);
  KSModul& a = Add(kGroupSources, kFader);
  KSModul& b = Add(kGroupSources, kButton);
  KSModul& c = Add(kGroupSources, kFader);
  for (KSModul* m : {&a, &b, &c}) ASSERT_TRUE(Wire(*m, 0, adder, 1));
  KInPort& in = *adder.GetInPort(1);
  in.Disconnect(*a.GetOutPort(0));
  ASSERT_EQ(in.GetWireCount(), 2);
  EXPECT_EQ(in.GetWireSource(0), b.GetOutPort(0));
  EXPECT_EQ(in.GetWireSource(1), c.GetOutPort(0));
  EXPECT_EQ(in.GetSourceChildNumber(0), 2);
  EXPECT_EQ(in.GetSourceChildNumber(1), 3);
  EXPECT_EQ(in.GetSourceChildNumber(2), -1);
  EXPECT_EQ(in.GetSourceOutNumber(2), -1);
  EXPECT_EQ(a.GetOutPort(0)->GetTargetCount(), 0);
}

// Deleting a module unlinks its wires at both ends; the wires of later siblings keep their
// sources, stored with lowered numbers.
TEST_F(Wiring, DeletingAModuleUnlinksBothEnds) {
  KSModul& a = Add(kGroupSources, kFader);
  KSModul& b = Add0(kEventAdd2);
  KSModul& c = Add(kGroupSources, kFader);
  KSModul& d = Add0(kEventAdd2);
  ASSERT_TRUE(Wire(a, 0, b, 0));
  ASSERT_TRUE(Wire(b, 0, d, 0));
  ASSERT_TRUE(Wire(c, 0, d, 1));
  ASSERT_TRUE(Wire(c, 0, b, 1));
  EXPECT_TRUE(Root().DeleteChild(&b, false));
  EXPECT_EQ(a.GetOutPort(0)->GetTargetCount(), 0);
  ASSERT_EQ(c.GetOutPort(0)->GetTargetCount(), 1);
  EXPECT_EQ(c.GetOutPort(0)->GetTarget(0), d.GetInPort(1));
  EXPECT_EQ(d.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(d.GetInPort(1)->GetSourceChildNumber(0), 1);  // c moved from 2 to 1
}

// A terminal's macro port goes with the terminal, with its wires outside; later ports move
// down and the wires from them are renumbered.
TEST_F(Wiring, DeletingATerminalTakesItsPortAndWires) {
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& in0 = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  KSModul& out0 = Add(kGroupOutTerminal, kPolyEventTerminal, &macro);
  Add(kGroupOutTerminal, kPolyEventTerminal, &macro);
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& adder = Add0(kEventAdd2);
  ASSERT_TRUE(Wire(fader, 0, macro, 0));
  ASSERT_TRUE(Wire(macro, 0, adder, 0));
  ASSERT_TRUE(Wire(macro, 1, adder, 1));
  EXPECT_EQ(adder.GetInPort(1)->GetSourceOutNumber(0), 1);

  EXPECT_TRUE(macro.DeleteChild(&in0, false));
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 0);
  EXPECT_TRUE(macro.DeleteChild(&out0, false));
  EXPECT_EQ(adder.GetInPort(0)->GetWireCount(), 0);
  ASSERT_EQ(adder.GetInPort(1)->GetWireCount(), 1);
  EXPECT_EQ(adder.GetInPort(1)->GetWireSource(0), macro.GetOutPort(0));
  EXPECT_EQ(adder.GetInPort(1)->GetSourceOutNumber(0), 0);
}

// A module taken out of its level loses its wires there (wires only join siblings).
TEST_F(Wiring, RemovingAChildFromItsLevelUnlinksItsWires) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& adder = Add0(kEventAdd2);
  KSModul& later = Add0(kEventAdd2);
  ASSERT_TRUE(Wire(fader, 0, adder, 0));
  ASSERT_TRUE(Wire(adder, 0, later, 0));
  ASSERT_TRUE(Wire(fader, 0, later, 1));
  Root().RemoveChild(&adder);
  EXPECT_EQ(adder.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(adder.GetOutPort(0)->GetTargetCount(), 0);
  EXPECT_EQ(later.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(later.GetInPort(1)->GetSourceChildNumber(0), 0);
  KSModul::DeleteSubtree(&adder);
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 1);
}

// --- Source resolution -------------------------------------------------------------------

// Sources are found through macro ports, terminals (both ways) and the routed inputs of
// switches; a muted terminal passes nothing, a muted switch is a source itself.
TEST_F(Wiring, SourcesAreFoundAcrossMacrosTerminalsAndSwitches) {
  KSModul& out = AddAudioOut();
  KSModul& saw = Add0(kSaw);
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& inTerminal = Add(kGroupInTerminal, kPolyAudioTerminal, &macro);
  KSModul& inner = Add(kGroupMacro, 0, &macro);
  KSModul& innerIn = Add(kGroupInTerminal, kPolyAudioTerminal, &inner);
  KSModul& innerOut = Add(kGroupOutTerminal, kPolyAudioTerminal, &inner);
  KSModul& sw = Add(kGroupSwitch, kAudioSwitch2, &inner);
  KSModul& outTerminal = Add(kGroupOutTerminal, kPolyAudioTerminal, &macro);
  KSModul& other = Add0(kSaw, &inner);
  ASSERT_TRUE(Wire(saw, 0, macro, 0));
  ASSERT_TRUE(Wire(inTerminal, 0, inner, 0));
  ASSERT_TRUE(Wire(innerIn, 0, sw, 0));
  ASSERT_TRUE(Wire(other, 0, sw, 1));  // switched off
  ASSERT_TRUE(Wire(sw, 0, innerOut, 0));
  ASSERT_TRUE(Wire(inner, 0, outTerminal, 0));
  ASSERT_TRUE(Wire(macro, 0, out, 2));
  const KInPort& left = *out.GetInPort(2);
  EXPECT_EQ(Resolved(left), std::vector<KOutPort*>{saw.GetOutPort(0)});
  EXPECT_TRUE(InEngine(saw));
  EXPECT_FALSE(InEngine(other));

  sw.Mute();  // consumers of a muted switch read it, that is silence
  EXPECT_EQ(Resolved(left), std::vector<KOutPort*>{sw.GetOutPort(0)});
  EXPECT_FALSE(InEngine(saw));
  sw.Unmute();
  innerIn.Mute();
  EXPECT_TRUE(Resolved(left).empty());
  innerIn.Unmute();
  EXPECT_EQ(Resolved(left), std::vector<KOutPort*>{saw.GetOutPort(0)});
  // A switch whose out-port is muted passes nothing either: its consumers read that port.
  sw.GetOutPort(0)->Mute();
  EXPECT_EQ(Resolved(left), std::vector<KOutPort*>{sw.GetOutPort(0)});
  EXPECT_EQ(out.GetRuntime()->inputs[0][0], out.GetRuntime()->silentValue);
  sw.GetOutPort(0)->Unmute();
  EXPECT_EQ(Resolved(left), std::vector<KOutPort*>{saw.GetOutPort(0)});
}

// A muted audio source keeps its wire; its consumer reads silence until it is unmuted.
TEST_F(Wiring, AMutedAudioSourceIsReadAsSilence) {
  KSModul& out = AddAudioOut();
  KSModul& saw = Add0(kSaw);
  ASSERT_TRUE(Wire(saw, 0, out, 2));
  const CtrlSourceRec& record = *out.GetRuntime();
  ASSERT_NE(record.inputs[0][0], record.silentValue);
  saw.Mute();
  EXPECT_EQ(out.GetInPort(2)->GetWireCount(), 1);
  EXPECT_EQ(record.inputs[0][0], record.silentValue);
  saw.Unmute();
  ASSERT_TRUE(InEngine(saw));
  EXPECT_EQ(record.inputs[0][0], &saw.GetRuntime()->state[0][2]);
}

// A Fader (always live) through a switch whose out-port is muted reaches no destination.
TEST_F(Wiring, AMutedSwitchOutPortFeedsNoEvents) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& sw = Add(kGroupSwitch, kEventSwitch2);
  KSModul& lamp = Add0(kEventLamp);
  ASSERT_TRUE(Wire(fader, 0, sw, 0));  // the routed input
  ASSERT_TRUE(Wire(sw, 0, lamp, 0));
  ASSERT_EQ(Destinations(fader).size(), 1u);
  sw.GetOutPort(0)->Mute();
  EXPECT_TRUE(Destinations(fader).empty());
  EXPECT_EQ(Resolved(*lamp.GetInPort(0)), std::vector<KOutPort*>{sw.GetOutPort(0)});
  sw.GetOutPort(0)->Unmute();
  EXPECT_EQ(Destinations(fader).size(), 1u);
}

// Macros that feed each other through their terminals with no module in between form a pure
// loop: resolution ends there (no source) instead of recursing without end.
TEST_F(Wiring, APureTerminalLoopYieldsNoSource) {
  KSModul& a = Add(kGroupMacro, 0);
  KSModul& b = Add(kGroupMacro, 0);
  for (KSModul* m : {&a, &b}) {
    KSModul& in = Add(kGroupInTerminal, kPolyEventTerminal, m);
    KSModul& out = Add(kGroupOutTerminal, kPolyEventTerminal, m);
    ASSERT_TRUE(Wire(in, 0, out, 0));
  }
  ASSERT_TRUE(Wire(a, 0, b, 0));
  ASSERT_TRUE(Wire(b, 0, a, 0));
  KSModul& lamp = Add0(kEventLamp);
  ASSERT_TRUE(Wire(a, 0, lamp, 0));
  KSModul& fader = Add(kGroupSources, kFader);
  ASSERT_TRUE(Wire(fader, 0, b, 0));  // a real source joins the loop
  EXPECT_EQ(Resolved(*lamp.GetInPort(0)), std::vector<KOutPort*>{fader.GetOutPort(0)});
  EXPECT_TRUE(InEngine(lamp));  // fed by a live Fader
  EXPECT_EQ(Destinations(fader), std::vector<CtrlSourceRec*>{lamp.GetRuntime()});

  // Two switches feeding each other.
  KSModul& s1 = Add(kGroupSwitch, kEventSwitch2);
  KSModul& s2 = Add(kGroupSwitch, kEventSwitch2);
  ASSERT_TRUE(Wire(s1, 0, s2, 0));
  ASSERT_TRUE(Wire(s2, 0, s1, 0));
  KSModul& other = Add0(kEventLamp);
  ASSERT_TRUE(Wire(s1, 0, other, 0));
  EXPECT_TRUE(Resolved(*other.GetInPort(0)).empty());
}

// One out-port reaching an in-port by two routes counts once per route, as a source and in
// the fan-out.
TEST_F(Wiring, APortReachedByTwoRoutesCountsOnEach) {
  KSModul& fader = Add(kGroupSources, kFader);
  KSModul& macro = Add(kGroupMacro, 0);
  KSModul& t0 = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  KSModul& t1 = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
  KSModul& lamp = Add0(kEventLamp, &macro);
  ASSERT_TRUE(Wire(t0, 0, lamp, 0));
  ASSERT_TRUE(Wire(t1, 0, lamp, 0));
  ASSERT_TRUE(Wire(fader, 0, macro, 0));
  ASSERT_TRUE(Wire(fader, 0, macro, 1));
  EXPECT_EQ(Resolved(*lamp.GetInPort(0)),
            (std::vector<KOutPort*>{fader.GetOutPort(0), fader.GetOutPort(0)}));
  EXPECT_EQ(Destinations(fader),
            (std::vector<CtrlSourceRec*>{lamp.GetRuntime(), lamp.GetRuntime()}));
}

// A poly source inside a four-voice instrument, taken out through the instrument's (mono)
// terminal: the consumer outside has a poly conflict, reads silence and does not make the
// source live.
TEST_F(Wiring, APolySourceIntoAnInstrumentsMonoTerminalReadsSilence) {
  KSModul& out = AddAudioOut();
  KSModul& instrument = Add(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(4, 1, 1);
  KSModul& saw = Add0(kSaw, &instrument);
  KSModul& terminal = Add(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
  EXPECT_EQ(terminal.GetInPort(0)->GetKind(), kMonoAudio);
  ASSERT_TRUE(Wire(saw, 0, terminal, 0));
  ASSERT_TRUE(Wire(instrument, 0, out, 2));
  const KInPort& left = *out.GetInPort(2);
  EXPECT_TRUE(left.IsPolyConflict());
  EXPECT_FALSE(InEngine(saw));
  const CtrlSourceRec& record = *out.GetRuntime();
  EXPECT_EQ(record.inputs[0][0], record.silentValue);

  saw.SetMono();  // one voice: no conflict any more
  EXPECT_FALSE(left.IsPolyConflict());
  ASSERT_TRUE(InEngine(saw));
  EXPECT_EQ(record.inputs[0][0], &saw.GetRuntime()->state[0][2]);
  instrument.GetOutPort(0)->Disconnect(*out.GetInPort(2));
  EXPECT_EQ(out.GetRuntime()->inputs[0][0], out.GetRuntime()->silentValue);
}

// --- What the ports hand to the engine ---------------------------------------------------

// A mono source feeds a poly destination; a poly source is not registered with a destination
// that has fewer voices (a poly conflict). Disconnecting an event port calls its setter with
// 0 for every voice.
TEST_F(Wiring, FanOutListsAndTheSettersOfDisconnectedPorts) {
  KSModul& out = AddAudioOut();
  KSModul& instrument = Add(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(3, 1, 1);
  KSModul& terminal = Add(kGroupInTerminal, kPolyEventTerminal, &instrument);  // mono
  KSModul& converter = Add0(kEventToAudio, &instrument);
  KSModul& combiner = Add0(kVoiceCombiner, &instrument);
  KSModul& outTerminal = Add(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
  KSModul& fader = Add(kGroupSources, kFader);
  ASSERT_TRUE(Wire(terminal, 0, converter, 0));
  ASSERT_TRUE(Wire(converter, 0, combiner, 0));
  ASSERT_TRUE(Wire(combiner, 0, outTerminal, 0));
  ASSERT_TRUE(Wire(instrument, 0, out, 2));
  ASSERT_TRUE(Wire(fader, 0, instrument, 0));
  ASSERT_TRUE(InEngine(converter));
  EXPECT_EQ(converter.GetRuntime()->voices, 3);
  EXPECT_EQ(Destinations(fader), std::vector<CtrlSourceRec*>{converter.GetRuntime()});
  EXPECT_EQ(fader.GetRuntime()->fanOut[0].routines[0], Engine().GetSetter(11));
  // The combiner reads the converter voice by voice.
  const CtrlSourceRec& sum = *combiner.GetRuntime();
  for (int v = 0; v < 3; ++v) EXPECT_EQ(sum.inputs[v][0], &converter.GetRuntime()->state[v][0]);

  FakeSetterCalls().clear();
  Root().BeginEdit();  // every in-port leaves the engine
  EXPECT_TRUE(Destinations(fader).empty());
  std::vector<int> voices;
  for (const TSetterCall& call : FakeSetterCalls()) {
    if (call.record == converter.GetRuntime() && call.index == 11) voices.push_back(call.voice);
  }
  EXPECT_EQ(voices, (std::vector<int>{0, 1, 2}));
  Root().EndEdit();
  EXPECT_EQ(Destinations(fader).size(), 1u);

  // A muted source feeds nothing, but keeps its wires.
  fader.Mute();
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 1);
  EXPECT_FALSE(InEngine(fader));
}

}  // namespace
