// The port records: round trips through a memory stream (renamed and default names, macro
// ports without descriptors, wires made again from their sibling numbers), the flags derived
// on loading, old layouts, and hostile records refused without changing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"
#include "wiring_fixture.h"

namespace {

using namespace kind;

class PortRecords : public WiringFixture {
 protected:
  // The ports of every child of `level` in child order, as a stream.
  static std::vector<uint8_t> WriteLevel(const KSModul& level, bool withWires = true) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    for (int i = 0; i < level.GetChildCount(); ++i) {
      level.GetChild(i)->WritePortRecords(*out, withWires);
    }
    EXPECT_FALSE(out->Failed());
    return out->Data();
  }
  // Reads them back into the children of `level`, which must have the same kinds and port
  // counts, and makes the wires.
  static bool ReadLevel(KSModul& level, std::vector<uint8_t> bytes) {
    IPtr<IInStream> in(NewMemoryInStream(std::move(bytes)));
    for (int i = 0; i < level.GetChildCount(); ++i) {
      KSModul& m = *level.GetChild(i);
      if (!m.ReadPortRecords(*in, m.GetInPortCount(), m.GetOutPortCount())) return false;
    }
    level.RebuildChildWires();
    return true;
  }
  // One hand-made in-port record.
  static std::vector<uint8_t> InRecord(uint32_t kind, uint32_t wireCount,
                                       std::vector<uint32_t> pairs, uint32_t flags) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    out->BeginObject("KInPort", 1);
    out->WriteU32(kind);
    out->WriteU32(3);
    out->WriteU32(wireCount);
    for (uint32_t word : pairs) out->WriteU32(word);
    out->WriteU32(flags);
    out->WriteString("name");
    out->WriteString("info");
    out->EndObject();
    return out->Data();
  }
};

// Two copies of one structure: the second gets the first's ports from the stream.
TEST_F(PortRecords, RoundTripKeepsNamesFlagsAndWires) {
  auto build = [this](KSModul& level) {
    KSModul& fader = Add(kGroupSources, kFader, &level);
    KSModul& adder = Add0(kEventAdd2, &level);
    KSModul& sw = Add(kGroupSwitch, kEventSwitch2, &level);  // names the user may change
    KSModul& macro = Add(kGroupMacro, 0, &level);
    Add(kGroupInTerminal, kPolyEventTerminal, &macro);
    Add(kGroupOutTerminal, kPolyEventTerminal, &macro);
    return std::tuple<KSModul&, KSModul&, KSModul&, KSModul&>(fader, adder, sw, macro);
  };
  KSModul& from = Add(kGroupMacro, 0);
  auto [fader, adder, sw, macro] = build(from);
  ASSERT_TRUE(Wire(fader, 0, adder, 1));
  ASSERT_TRUE(Wire(adder, 0, macro, 0));
  ASSERT_TRUE(Wire(fader, 0, macro, 0));
  ASSERT_TRUE(Wire(fader, 0, sw, 0));
  sw.GetInPort(0)->SetName("Renamed");
  adder.GetInPort(0)->SetName("Not kept");  // the catalogue fixes this name
  macro.GetInPort(0)->SetName("Mac In");
  macro.GetOutPort(0)->SetInfo("Sum of both");
  adder.GetInPort(1)->Mute();

  KSModul& to = Add(kGroupMacro, 0);
  auto [fader2, adder2, sw2, macro2] = build(to);
  ASSERT_TRUE(ReadLevel(to, WriteLevel(from)));
  EXPECT_EQ(sw2.GetInPort(0)->GetName(), "Renamed");
  EXPECT_EQ(sw2.GetInPort(1)->GetName(), sw.GetInPort(1)->GetName());
  EXPECT_EQ(adder2.GetInPort(0)->GetName(), adder2.GetInPort(0)->GetPortDescriptor()->name);
  EXPECT_EQ(adder2.GetInPort(0)->GetKind(), kPolyEvent);
  EXPECT_EQ(adder2.GetInPort(0)->GetIndex(), 3);
  EXPECT_TRUE(adder2.GetInPort(1)->IsMuted());
  EXPECT_EQ(macro2.GetInPort(0)->GetName(), "Mac In");  // no descriptor: stored
  EXPECT_EQ(macro2.GetOutPort(0)->GetInfo(), "Sum of both");
  EXPECT_EQ(macro2.GetInPort(0)->GetKind(), kPolyEvent);
  EXPECT_EQ(macro2.GetInPort(0)->GetIndex(), -1);
  ASSERT_EQ(macro2.GetInPort(0)->GetWireCount(), 2);
  EXPECT_EQ(macro2.GetInPort(0)->GetWireSource(0), adder2.GetOutPort(0));
  EXPECT_EQ(macro2.GetInPort(0)->GetWireSource(1), fader2.GetOutPort(0));
  EXPECT_EQ(adder2.GetInPort(1)->GetWireSource(0), fader2.GetOutPort(0));
  EXPECT_EQ(sw2.GetInPort(0)->GetWireSource(0), fader2.GetOutPort(0));
  EXPECT_EQ(fader2.GetOutPort(0)->GetTargetCount(), 3);

  // Written again, the copy gives the same bytes but for the name the catalogue fixes.
  adder.GetInPort(0)->SetName(adder2.GetInPort(0)->GetName());
  EXPECT_EQ(WriteLevel(to), WriteLevel(from));
}

// The "name is the default" flag is worked out on every write: renaming a port after it was
// written as default stores the new name, and a name set back to the default is not stored.
TEST_F(PortRecords, DefaultNameFlagsFollowTheCurrentNames) {
  KSModul& level = Add(kGroupMacro, 0);
  KSModul& sw = Add(kGroupSwitch, kEventSwitch2, &level);
  const std::vector<uint8_t> defaults = WriteLevel(level);
  KInPort& port = *sw.GetInPort(0);
  const TStr original = port.GetName();
  port.SetName("Loud");
  const std::vector<uint8_t> renamed = WriteLevel(level);
  EXPECT_GT(renamed.size(), defaults.size());
  port.SetName("");
  ASSERT_TRUE(ReadLevel(level, renamed));
  EXPECT_EQ(sw.GetInPort(0)->GetName(), "Loud");
  sw.GetInPort(0)->SetName(original);
  EXPECT_EQ(WriteLevel(level), defaults);
}

// A module saved on its own leaves out its wires to the outside.
TEST_F(PortRecords, WiresCanBeLeftOut) {
  KSModul& level = Add(kGroupMacro, 0);
  KSModul& fader = Add(kGroupSources, kFader, &level);
  KSModul& adder = Add0(kEventAdd2, &level);
  ASSERT_TRUE(Wire(fader, 0, adder, 0));
  ASSERT_TRUE(ReadLevel(level, WriteLevel(level, false)));
  EXPECT_EQ(adder.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 0);
}

// Flags that follow from the module and the driver are set on loading, whatever was stored:
// no poly conflict, channels the driver lacks disabled, only the switch's routed input on.
TEST_F(PortRecords, DerivedFlagsComeFromTheDriverAndTheSwitchPosition) {
  FakeSettings().outputs = 8;
  ensemble.SetAudioPort(kDriverNone);
  KSModul& level = Add(kGroupMacro, 0);
  KSModul& out = Add0(kAudioOut, &level);
  KSModul& sw = Add(kGroupSwitch, kAudioSwitch2, &level);
  out.GetInPort(2)->Mute();
  ASSERT_FALSE(sw.GetInPort(0)->IsSwitchedOff());  // a new switch routes its first input
  sw.SetStoredPosition(0);                         // position 0 routes the last one
  const std::vector<uint8_t> bytes = WriteLevel(level);

  FakeSettings().outputs = 2;
  ensemble.SetAudioPort(kDriverNone);
  ASSERT_TRUE(ReadLevel(level, bytes));
  ASSERT_EQ(out.GetInPortCount(), 10);  // more ports than the driver's descriptor has
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out.GetInPort(i)->IsDisabled(), i >= 4) << i;
  EXPECT_TRUE(out.GetInPort(2)->IsMuted());
  EXPECT_EQ(out.GetInPort(9)->GetName(), "8");  // beyond the descriptor: as stored
  EXPECT_EQ(out.GetInPort(9)->GetIndex(), 7);
  EXPECT_TRUE(sw.GetInPort(0)->IsSwitchedOff());
  EXPECT_FALSE(sw.GetInPort(1)->IsSwitchedOff());
}

// A port beyond the driver's descriptor keeps what was stored, but it is a channel the driver
// lacks: one stored as an event port (whose index would pick a setter of another kind, writing
// into state the Audio Out does not have) is refused, and the module keeps its ports.
TEST_F(PortRecords, AChannelBeyondTheDriverIsAnAudioPort) {
  FakeSettings().outputs = 2;
  ensemble.SetAudioPort(kDriverNone);
  KSModul& level = Add(kGroupMacro, 0);
  KSModul& out = Add0(kAudioOut, &level);
  ASSERT_EQ(out.GetInPortCount(), 4);
  KInPort* const before = out.GetInPort(3);
  for (uint32_t kind : {uint32_t(kMonoEvent), uint32_t(kPolyEvent), uint32_t(kMonoAudio)}) {
    SCOPED_TRACE(kind);
    IPtr<IMemoryOutStream> stream(NewMemoryOutStream());
    out.WritePortRecords(*stream, true);
    stream->BeginObject("KInPort", 1);
    for (uint32_t word : {kind, 18u, 0u, 0u}) stream->WriteU32(word);  // setter 18, no wires
    stream->WriteString("5");
    stream->WriteString("");
    stream->EndObject();
    IPtr<IInStream> in(NewMemoryInStream(stream->Data()));
    FakeSetterCalls().clear();
    const bool audio = kind == kMonoAudio;
    EXPECT_EQ(out.ReadPortRecords(*in, 5, 0), audio);
    if (!audio) {
      EXPECT_EQ(out.GetInPort(3), before);
      EXPECT_EQ(out.GetInPortCount(), 4);
    } else {
      EXPECT_TRUE(out.GetInPort(4)->IsDisabled());
    }
    for (const TSetterCall& call : FakeSetterCalls()) EXPECT_NE(call.index, 18);
  }
}

// Reading routes what the engine routed: position p routes in-port n-1-p, and a one-input
// switch routes nothing at position 1.
TEST_F(PortRecords, ASwitchRoutesTheSameInputAfterReading) {
  struct TCase {
    int index;  // "Switch 1", "Switch 3"
    int position;
    int routed;  // -1: none
  };
  const TCase cases[] = {{0, 0, 0}, {0, 1, -1}, {2, 0, 2}, {2, 1, 1}, {2, 2, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "switch " << c.index << " position " << c.position);
    KSModul& level = Add(kGroupMacro, 0);
    KSModul& sw = Add(kGroupSwitch, c.index, &level);
    sw.SetStoredPosition(c.position);
    const std::vector<uint8_t> bytes = WriteLevel(level);
    ASSERT_TRUE(ReadLevel(level, bytes));
    for (int i = 0; i < sw.GetInPortCount(); ++i) {
      EXPECT_EQ(sw.GetInPort(i)->IsSwitchedOff(), i != c.routed) << i;
    }
    EXPECT_EQ(KSModul::SwitchRoutedInput(sw.GetInPortCount(), c.position), c.routed);
  }
}

TEST_F(PortRecords, OldLayoutsAndRepairsOfOutPorts) {
  KSModul& gate = Add(kGroupSources, kSourceGate);  // "Gate": its out-port is poly event
  KSModul& terminal = Add(kGroupInTerminal, kPolyEventTerminal, &Add(kGroupMacro, 0));
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  for (KSModul* m : {&gate, &terminal}) {
    out->BeginObject("KOutPort", 1);
    out->WriteU32(kMonoEvent);
    out->WriteU32(0);
    for (int i = 0; i < 3; ++i) out->WriteU32(0xDEAD);  // spare words of version 119
    out->WriteU32(0);                                   // flags: names stored
    out->WriteString("Old");
    out->WriteString("Old info");
    out->EndObject();
    (void)m;
  }
  IPtr<IInStream> in(NewMemoryInStream(out->Data()));
  for (KSModul* m : {&gate, &terminal}) {
    m->SetRecordVersion(119);
    ASSERT_TRUE(m->ReadPortRecords(*in, 0, 1));
  }
  EXPECT_FALSE(in->Failed());  // the spare words were stepped over
  EXPECT_EQ(gate.GetOutPort(0)->GetKind(), kPolyEvent);
  EXPECT_EQ(terminal.GetOutPort(0)->GetName(), "");
}

// A hostile or broken record fails the stream and leaves the module's ports as they were;
// wire pairs that name no fitting port are dropped when the wires are made.
TEST_F(PortRecords, BadRecordsChangeNothing) {
  KSModul& level = Add(kGroupMacro, 0);
  KSModul& fader = Add(kGroupSources, kFader, &level);
  KSModul& adder = Add0(kEventAdd2, &level);
  ASSERT_TRUE(Wire(fader, 0, adder, 0));
  KInPort* const before = adder.GetInPort(0);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated = InRecord(kPolyEvent, 0, {}, 0);
  truncated.resize(truncated.size() - 3);
  const Case cases[] = {
      {"kind 7", InRecord(7, 0, {}, 0)},
      {"21 wires", InRecord(kPolyEvent, 21, {}, 0)},
      {"cut short", truncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IPtr<IInStream> in(NewMemoryInStream(c.bytes));
    EXPECT_FALSE(adder.ReadPortRecords(*in, 1, 0));
    EXPECT_TRUE(in->Failed());
    EXPECT_EQ(adder.GetInPort(0), before);
    EXPECT_EQ(adder.GetInPort(0)->GetWireCount(), 1);
  }
  IPtr<IInStream> tooMany(NewMemoryInStream(InRecord(kPolyEvent, 0, {}, 0)));
  EXPECT_FALSE(adder.ReadPortRecords(*tooMany, 21, 0));

  // Pairs: a sibling that does not exist, a port it lacks, itself, the fader (fitting).
  IPtr<IInStream> in(NewMemoryInStream(InRecord(kPolyEvent, 4, {7, 0, 0, 5, 1, 0, 0, 0}, 0)));
  ASSERT_TRUE(adder.ReadPortRecords(*in, 1, 0));
  EXPECT_EQ(adder.GetInPort(0)->GetPendingWireCount(), 4);
  EXPECT_EQ(level.RebuildChildWires(), 3);
  ASSERT_EQ(adder.GetInPort(0)->GetWireCount(), 1);
  EXPECT_EQ(adder.GetInPort(0)->GetWireSource(0), fader.GetOutPort(0));
  EXPECT_EQ(fader.GetOutPort(0)->GetTargetCount(), 1);  // the old port's wire went with it
}

}  // namespace
