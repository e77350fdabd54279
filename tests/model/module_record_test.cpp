// The module record: a round trip through every kind tail that rewrites byte for byte, the
// version gate, the repairs of older records, and hostile records refused with nothing kept.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>

#include "files_fixture.h"
#include "model/instr.h"

namespace {

using namespace kind;

constexpr int kNotePitch = 7;
constexpr int kGate = 6;
constexpr int kController = 12;
constexpr int kSync = 21;

class ModuleRecord : public FilesFixture {
 protected:
  // For a source in the engine its runtime record holds the values that count: what the test
  // set on the module goes there too.
  static KSModul& ToRecord(KSModul& m) {
    if (CtrlSourceRec* record = m.GetRuntime()) {
      record->lowValue = m.GetLowValue();
      record->highValue = m.GetHighValue();
      record->number = m.GetCtrlNumber();
    }
    return m;
  }
  static void SetRange(KSModul& m, float low, float high) {
    m.SetLowValue(low);
    m.SetHighValue(high);
    ToRecord(m);
  }

  // A tree with every kind tail: sources with step sizes, tables and sync settings, a switch,
  // lamp, meter, MIDI output, "S", delay, tape, samplers (a file name, an embedded sample),
  // an instrument with snapshots and receive channels, a macro with a terminal, renamed and
  // default names, and the Audio Out.
  void BuildRichTree() {
    KSModul& fader = Add(kGroupSources, kFader);
    fader.SetName("Volume");
    SetRange(fader, -3.0f, 5.5f);
    fader.SetStepSize(0.25);
    fader.GetPositionTable()[1] = 99;
    Root().GetInstr().SetSnapshotEntry(1, "Loud", true);
    KSModul& controller = Add(kGroupSources, kController);
    controller.SetCtrlNumber(7);
    ToRecord(controller);
    controller.GetValueTable()[5] = 0.125f;
    Add(kGroupSources, kSync);
    Add(kGroupSwitch, kAudioSwitch2);
    SetRange(Add0(kAudioLamp), 0.5f, 1.0f);
    Add0(154);
    Add0(156).SetCtrlNumber(10);
    Add0(167);
    Add0(kStaticDelay).SetHighValue(1234.0f);
    Add0(kTape);
    KSModul& sampler = Add0(130);
    sampler.SetFileName("/samples/x.wav");
    sampler.SetRootNote(57);
    KSModul& embedded = Add0(131);
    embedded.SetSaveSample(true);
    store.samples[embedded.GetId()] = {3, 1, {0.5f, -0.25f, 0.0f}};
    KSModul& instrument = Add(kGroupInstrument, 0);
    instrument.SetVoiceSettings(8, 2, 1);
    instrument.GetInstr().AddReceiveChannel(3);
    instrument.GetInstr().SetSnapshotEntry(0, "", true);
    instrument.GetInstr().SetSnapshotEntry(2, "Soft", true);
    Add(kGroupSources, kGate, &instrument);
    Add(kGroupOutTerminal, kPolyAudioTerminal, &instrument);
    KSModul& macro = Add(kGroupMacro, 0);
    KSModul& in = Add(kGroupInTerminal, kPolyEventTerminal, &macro);
    KSModul& saw = Add0(kSaw, &macro);
    KSModul& macroOut = Add(kGroupOutTerminal, kPolyAudioTerminal, &macro);
    EXPECT_TRUE(Wire(in, 0, saw, 0));
    EXPECT_TRUE(Wire(saw, 0, macroOut, 0));
    KSModul& comment = Add0(151);
    comment.SetInfo("A note of mine.");
    KSModul& out = AddAudioOut();
    EXPECT_TRUE(Wire(macro, 0, out, 2));
    EXPECT_TRUE(Wire(fader, 0, macro, 0));
  }
};

// A tree written, read into another ensemble and written again gives the same bytes; only the
// first record carries "Module".
TEST_F(ModuleRecord, EveryTailRewritesByteForByte) {
  BuildRichTree();
  const std::vector<uint8_t> first = EnsembleBytes(ensemble);
  EXPECT_EQ(Count(first, std::string("\x06\0\0\0Module", 10)), 1);
  SaveSeed("rich.ens", first);
  SaveSeed("rich-snapshot.ens", EnsembleBytes(ensemble, true));

  KEnsemble copy(FakeFactory());
  MemorySampleStore copyStore;
  copy.SetSampleStore(&copyStore);
  ASSERT_EQ(ReadEnsembleBytes(copy, first), "");
  EXPECT_EQ(Difference(EnsembleBytes(copy), first), "");

  // What came back, as far as the bytes do not show it already.
  KSModul& root = copy.GetRoot();
  ASSERT_EQ(root.GetChildCount(), Root().GetChildCount());
  const KSModul& fader = *root.GetChild(0);
  EXPECT_EQ(fader.GetName(), "Volume");
  EXPECT_EQ(fader.GetStepSize(), 0.25);
  EXPECT_EQ(fader.GetPositionTable()[1], 99);
  EXPECT_FLOAT_EQ(fader.GetValueTable()[127], 5.5f);  // recomputed from the range
  EXPECT_EQ(root.GetChild(1)->GetValueTable()[5], 0.125f);
  EXPECT_EQ(root.GetChild(2)->GetSyncSetting(0), 12);
  EXPECT_EQ(root.GetChild(10)->GetFileName(), "/samples/x.wav");
  EXPECT_EQ(root.GetChild(10)->GetRootNote(), 57);
  const KSModul& instrument = *root.GetChild(12);
  EXPECT_EQ(instrument.GetVoices(), 8);
  EXPECT_EQ(instrument.GetInstr().GetReceiveChannel(0), 3);
  EXPECT_EQ(instrument.GetInstr().GetSnapshotName(2), "Soft");
  EXPECT_TRUE(instrument.GetInstr().IsSnapshotStored(0));
  EXPECT_EQ(root.GetChild(14)->GetInfo(), "A note of mine.");
  EXPECT_EQ(root.GetChild(13)->GetInPort(0)->GetWireCount(), 1);
  // The embedded sample went through 16 bits: 0.5 and -0.25 are exact.
  const TSampleData& sample = copyStore.samples.at(root.GetChild(11)->GetId());
  EXPECT_EQ(sample.samples, (std::vector<float>{0.5f, -0.25f, 0.0f}));
  copy.SetSampleStore(nullptr);
}

// Samples keep full scale without wrapping: +1.0 is 32767, NaN is 0; a frame count that a
// float cannot hold exactly is written as the next exact count, with silence after the data.
TEST_F(ModuleRecord, EmbeddedSamplesAreClampedAndCountedExactly) {
  KSModul& sampler = Add0(130);
  sampler.SetSaveSample(true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  store.samples[sampler.GetId()] = {5, 1, {1.0f, -1.0f, nan, 2.0f, -0.5f}};
  std::vector<uint8_t> bytes = EnsembleBytes(ensemble);
  KEnsemble copy(FakeFactory());
  MemorySampleStore copyStore;
  copy.SetSampleStore(&copyStore);
  ASSERT_EQ(ReadEnsembleBytes(copy, bytes), "");
  const TSampleData& back = copyStore.samples.at(copy.GetRoot().GetChild(0)->GetId());
  EXPECT_EQ(back.samples,
            (std::vector<float>{32767 / 32768.0f, -1.0f, 0.0f, 32767 / 32768.0f, -0.5f}));

  const int64_t frames = (int64_t{1} << 24) + 1;  // 16777217 has no float
  store.samples[sampler.GetId()] = {frames, 1, std::vector<float>(frames, 0.25f)};
  bytes = EnsembleBytes(ensemble);
  copyStore.samples.clear();
  KEnsemble second(FakeFactory());
  second.SetSampleStore(&copyStore);
  ASSERT_EQ(ReadEnsembleBytes(second, bytes), "");
  const TSampleData& big = copyStore.samples.at(second.GetRoot().GetChild(0)->GetId());
  ASSERT_EQ(big.frames, frames + 1);
  EXPECT_EQ(big.samples[frames - 1], 0.25f);
  EXPECT_EQ(big.samples[frames], 0.0f);
  copy.SetSampleStore(nullptr);
  second.SetSampleStore(nullptr);
}

TEST(FileVersion, Formats) {
  EXPECT_EQ(FormatFileVersion(150), "1.5.3");
  EXPECT_EQ(FormatFileVersion(151), "1.5.1");
  EXPECT_EQ(FormatFileVersion(99), "0.9.9");
  EXPECT_EQ(FormatFileVersion(1234), "12.3.4");
}

struct GateCase {
  const char* what;
  uint32_t header;
  const char* keyword;
  int stage;
  const char* refusal;  // "" when read
};

class VersionGate : public ModuleRecord, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VersionGate, DecidesByHeaderKeywordAndStage) {
  const GateCase& c = GetParam();
  RecordSpec r;
  r.header = c.header;
  r.keyword = c.keyword;
  EXPECT_EQ(ReadTreeBytes(StreamOf({r}), c.stage), c.refusal) << c.what;
}

constexpr const char* kNewer =
    "This file was created by a newer version of Zandorine (1.5.1).\nPlease get a software "
    "update!";

INSTANTIATE_TEST_SUITE_P(
    Records, VersionGate,
    ::testing::Values(GateCase{"current", 0x00F09600, "Module", 1, ""},
                      GateCase{"newer", 0x00F09700, "Module", 1, kNewer},
                      GateCase{"old without keyword", 0x00006300, nullptr, 1, ""},
                      GateCase{"old with a field", 0x00F06300, nullptr, 1, kNotValidFile},
                      GateCase{"kind byte", 0x00F09601, "Module", 1, kNotValidFile},
                      GateCase{"keyword missing", 0x00F09600, nullptr, 1, kNotValidFile},
                      GateCase{"keyword wrong", 0x00F09600, "module", 1, kNotValidFile},
                      GateCase{"nothing announced", 0x00F09600, "Module", 0, kNotValidFile},
                      GateCase{"later record", 0x00F09600, nullptr, 2, ""},
                      GateCase{"transformed index", 0x80F09600, "Module", 1, kNotValidFile}));

// Records of version 99: spare words skipped, interpolation Linear, kinds renumbered.
TEST_F(ModuleRecord, OlderRecordsAreRepaired) {
  struct Repair {
    int group, index, wantIndex;
    bool wantMono;
  };
  const auto gateTail = [](IOutStream& out) {
    out.WriteF32(0.0f);
    out.WriteF32(1.0f);
    for (int word : {1, 0, 127, 0, 0, 5}) out.WriteI32(word);  // number, positions, options
    out.WriteI32(0);                                           // Remote
    out.WriteI32(0);                                           // its type
    out.WriteI32(24);                                          // panel place
    out.WriteI32(32);
    for (int i = 0; i < 128; ++i) out.WriteF32(i / 127.0f);  // value table
  };
  KSModul& macro = Add(kGroupMacro, 0);  // terminals inside instruments are mono anyway
  for (const Repair& c :
       {Repair{0, 23, 88, false}, Repair{kGroupInTerminal, 0, 1, true},
        Repair{kGroupOutTerminal, 2, 3, true}, Repair{kGroupSources, 2, 6, true}}) {
    RecordSpec r;
    r.header = 0x00006300;  // version 99, no keyword
    r.keyword = nullptr;
    r.group = c.group;
    r.index = c.index;
    if (c.group == kGroupSources) r.tail = gateTail;
    KSModul* m = nullptr;
    ASSERT_EQ(ReadTreeBytes(StreamOf({r}), 1, &m, &macro), "") << c.group << "/" << c.index;
    EXPECT_EQ(m->GetIndex(), c.wantIndex);
    EXPECT_EQ(m->IsMono(), c.wantMono);
    EXPECT_EQ(m->GetInterpolation(), 1);
    EXPECT_EQ(m->GetRecordVersion(), 99);
    KSModul::DeleteSubtree(m);
  }
}

// An Instrument record of version 98 or older plays through its parent's KInstr, and so do
// its children; the settings in its tail are dropped and the parent's stay. From version 99
// on it has a KInstr of its own with those settings.
TEST_F(ModuleRecord, OldInstrumentsPlayThroughTheirParents) {
  KSModul& outer = Add(kGroupInstrument, 0);
  outer.GetInstr().SetNoteShift(-3);
  for (const bool own : {false, true}) {
    RecordSpec instrument;
    instrument.header = own ? 0x00006300 : 0x00006200;
    instrument.keyword = nullptr;
    instrument.group = kGroupInstrument;
    instrument.index = 0;
    instrument.children = 1;
    instrument.tail = [](IOutStream& out) {
      for (int i = 0; i < 9; ++i) out.WriteI32(i == 0 ? 0 : 100);  // Lock word, placements
      out.WriteU32(3 + 256 + 65536);                               // voices and unison
      for (int word : {0, 127, 5, 64, 1, 9}) out.WriteI32(word);   // shift 5, channel 9
      out.WriteI32(0);                                             // no snapshots
    };
    RecordSpec comment;
    comment.header = instrument.header;
    comment.keyword = nullptr;
    KSModul* m = nullptr;
    ASSERT_EQ(ReadTreeBytes(StreamOf({instrument, comment}), 1, &m, &outer), "") << own;
    EXPECT_EQ(&m->GetInstr() != &outer.GetInstr(), own);
    EXPECT_EQ(&m->GetOwnerInstr(), own ? m : &outer);
    EXPECT_EQ(&m->GetChild(0)->GetInstr(), &m->GetInstr());
    EXPECT_EQ(m->GetInstr().GetNoteShift(), own ? 5 : -3);
    EXPECT_EQ(m->GetInstr().GetReceiveChannelCount(), own ? 1 : 0);
    EXPECT_EQ(outer.GetInstr().GetNoteShift(), -3);
    KSModul::DeleteSubtree(m);
  }
}

// What an older record does not hold, the module takes from its kind as a new one would: the
// buffer length of Mod. Delay and GrainDelay (none before version 99), the range of the MIDI
// outputs (none before 150), the sync settings of "Sync" (none before 140).
TEST_F(ModuleRecord, OlderTailsTakeWhatNewModulesStart) {
  const auto syncTail = [](IOutStream& out) {
    out.WriteF32(0.5f);
    out.WriteF32(1.0f);
    for (int word : {0, 0, 127, 0, 0, 0, 24, 32}) out.WriteI32(word);  // ..., panel place
  };
  struct Case {
    const char* what;
    uint32_t header;
    int group, index;
    std::function<void(IOutStream&)> tail;
    float low, high;
    int syncA, syncB;
  };
  const Case cases[] = {
      {"Mod. Delay, 98", 0x00006200, 0, 120, nullptr, 0.0f, 1000.0f, 0, 0},
      {"GrainDelay, 98", 0x00006200, 0, 169, nullptr, 0.0f, 1000.0f, 0, 0},
      {"Note, 149", 0x00F09500, 0, 158, nullptr, 0.0f, 127.0f, 0, 0},
      {"Pitchbend, 149", 0x00F09500, 0, 159, nullptr, -2.0f, 2.0f, 0, 0},
      {"Sync, 139", 0x00F08B00, kGroupSources, kSync, syncTail, 0.5f, 1.0f, 12, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordSpec r;
    r.header = c.header;
    if ((c.header >> 8 & 0xFFF) < 100) r.keyword = nullptr;
    r.group = c.group;
    r.index = c.index;
    r.tail = c.tail;
    KSModul* m = nullptr;
    ASSERT_EQ(ReadTreeBytes(StreamOf({r}), 1, &m), "");
    EXPECT_EQ(m->GetLowValue(), c.low);
    EXPECT_EQ(m->GetHighValue(), c.high);
    EXPECT_EQ(m->GetSyncSetting(0), c.syncA);
    EXPECT_EQ(m->GetSyncSetting(1), c.syncB);
    KSModul::DeleteSubtree(m);
  }
}

// A name equal to the catalogue's is not stored (the flag bit says so) and is the catalogue's
// again when read; a kind whose name is not the user's takes the catalogue's whatever the
// record holds.
TEST_F(ModuleRecord, CatalogueNamesAreNotStored) {
  struct NameCase {
    const char* what;
    int index;
    const char* stored;  // null: the flag bit says "the catalogue's"
    const char* want;
    bool written;  // the name is in the record written again
  };
  for (const NameCase& c :
       {NameCase{"default", kSaw, nullptr, "Sawtooth", false},
        NameCase{"renamed", kSaw, "Lead", "Lead", true},
        NameCase{"stored as the catalogue's", kSaw, "Sawtooth", "Sawtooth", false},
        NameCase{"not the user's", kAudioAdd2, "Mine", "+", false}}) {
    RecordSpec r;
    r.index = c.index;
    if (c.stored) {
      r.flags[0] = 0x04;  // the name stored, the info the catalogue's
      r.tail = [&c](IOutStream& out) { out.WriteString(c.stored); };
    }
    KSModul* m = nullptr;
    ASSERT_EQ(ReadTreeBytes(StreamOf({r}), 1, &m), "") << c.what;
    EXPECT_EQ(m->GetName(), c.want) << c.what;
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    out->Context().SetStage(TStreamContext::kHeaderStreamed);
    m->WriteTree(*out);
    const std::string name = c.want;
    const std::string asStored = std::string{static_cast<char>(name.size()), 0, 0, 0} + name;
    EXPECT_EQ(Count(out->Data(), asStored), c.written ? 1 : 0) << c.what;
    KSModul::DeleteSubtree(m);
  }
}

struct HostileCase {
  const char* what;
  std::function<void(RecordSpec&)> change;
};

class HostileRecord : public ModuleRecord, public ::testing::WithParamInterface<HostileCase> {};

// Each change makes a record that is refused; the module read so far keeps nothing.
TEST_P(HostileRecord, IsRefusedWithNothingKept) {
  RecordSpec macro;
  macro.group = kGroupMacro;
  macro.index = 0;
  macro.children = 1;
  macro.tail = [](IOutStream& out) {
    for (int i = 0; i < 8; ++i) out.WriteI32(100);  // placements
    out.WriteI32(kStyleMacroFrame);
  };
  RecordSpec child;
  child.keyword = nullptr;
  GetParam().change(child);
  const int before = Root().GetPanelControlCount();
  EXPECT_EQ(ReadTreeBytes(StreamOf({macro, child})), kNotValidFile) << GetParam().what;
  EXPECT_EQ(Root().GetPanelControlCount(), before);
  EXPECT_EQ(Root().GetChildCount(), 0);
}

const auto kFaderTail = [](float low, int position, int style = kStyleFader) {
  return [=](IOutStream& out) {
    out.WriteI32(style);
    out.WriteF32(low);
    out.WriteF32(1.0f);
    for (int word : {1, 0, 127, 0, 0, position, 8, 8}) out.WriteI32(word);
    out.WriteI32(0);  // no snapshot positions
    out.WriteF64(0.0);
  };
};

INSTANTIATE_TEST_SUITE_P(
    Records, HostileRecord,
    ::testing::Values(HostileCase{"21 in-ports", [](RecordSpec& r) { r.inPorts = 21; }},
                      HostileCase{"ports beyond the kind's", [](RecordSpec& r) { r.outPorts = 1; }},
                      HostileCase{"children of a plain module",
                                  [](RecordSpec& r) { r.children = 1; }},
                      HostileCase{"101 children",
                                  [](RecordSpec& r) {
                                    r.group = kGroupMacro;
                                    r.children = 101;
                                  }},
                      HostileCase{"empty group", [](RecordSpec& r) { r.group = 3; }},
                      HostileCase{"unknown terminal",
                                  [](RecordSpec& r) {
                                    r.group = kGroupInTerminal;
                                    r.index = 4;
                                  }},
                      HostileCase{"terminal without its port",
                                  [](RecordSpec& r) {
                                    r.group = kGroupInTerminal;
                                    r.index = 1;
                                    r.terminal = 0;  // the macro has no in-port
                                  }},
                      HostileCase{"huge index", [](RecordSpec& r) { r.index = 70000; }},
                      HostileCase{"NaN value",
                                  [](RecordSpec& r) {
                                    r.group = kGroupSources;
                                    r.index = kFader;
                                    r.tail = kFaderTail(std::numeric_limits<float>::quiet_NaN(), 0);
                                  }},
                      HostileCase{"a switch's style on a fader",
                                  [](RecordSpec& r) {
                                    r.group = kGroupSources;
                                    r.index = kFader;
                                    r.tail = kFaderTail(0.0f, 0, kStyleSwitch);
                                  }},
                      HostileCase{"position 128",
                                  [](RecordSpec& r) {
                                    r.group = kGroupSources;
                                    r.index = kFader;
                                    r.tail = kFaderTail(0.0f, 128);
                                  }},
                      HostileCase{"bytes left over", [](RecordSpec& r) {
                                    r.tail = [](IOutStream& out) { out.WriteI32(0); };
                                  }}));

// A snapshot's module ids are read back; an id used twice is refused.
TEST_F(ModuleRecord, SnapshotIdsAreUniqueAndRaiseTheCounter) {
  RecordSpec macro;
  macro.group = kGroupMacro;
  macro.index = 0;
  macro.children = 2;
  macro.tail = [](IOutStream& out) {
    for (int i = 0; i < 10; ++i) out.WriteI32(0);  // placements and stamps
    out.WriteI32(kStyleMacroFrame);
    out.WriteU32(500);
  };
  RecordSpec a;
  a.keyword = nullptr;
  a.tail = [](IOutStream& out) { out.WriteU32(501); };
  RecordSpec b = a;
  auto read = [&](uint32_t secondId) {
    b.tail = [=](IOutStream& out) { out.WriteU32(secondId); };
    IPtr<IInStream> in(NewMemoryInStream(StreamOf({macro, a, b})));
    in->Context().SetStage(1);
    in->Context().SetSnapshot(true);
    auto* m = new KSModul(ensemble, &Root());
    bool ok = true;
    try {
      m->ReadTree(*in);
    } catch (int) {
      ok = false;
      TakePendingText();
    }
    if (ok) {
      EXPECT_EQ(m->GetChild(1)->GetId(), secondId);
    }
    KSModul::DeleteSubtree(m);
    return ok;
  };
  EXPECT_FALSE(read(501));
  EXPECT_TRUE(read(900));
  EXPECT_GT(ensemble.NewModuleId(), 900u);
}

// One rule for ids: a snapshot is refused when an id (of a module, or the one before the
// stored counter) leaves no room for the next one; whatever is read is written back in a form
// that reads again. The id 0x7FFFFFFF was read, and the snapshot written next was refused.
TEST_F(ModuleRecord, SnapshotIdsLeaveRoomForTheNextOne) {
  constexpr uint32_t kLast = 0x7FFFFFFF;
  const struct {
    const char* seed;
    uint32_t moduleId;  // the comment's id
    uint32_t counter;   // stored as the counter (0: the writer's own)
    bool accepted;
  } cases[] = {
      {"id-below-last-but-one.ens", kLast - 2, 0, true},
      {"id-last-but-one.ens", kLast - 1, 0, true},
      {"id-last.ens", kLast, 5, false},
      {"id-last-counter-past.ens", kLast, 0, false},
      {"counter-last.ens", 0x01234567, kLast, true},
      {"counter-past-last.ens", 0x01234567, kLast + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    KEnsemble source(FakeFactory());
    source.ReserveModuleId(c.moduleId - 1);
    const KSModul& comment =
        *source.GetRoot().InsertModule(kGroupProcessing, kIndexComment, kPlaceAtNewChild, false);
    ASSERT_EQ(comment.GetId(), c.moduleId);
    std::vector<uint8_t> bytes = EnsembleBytes(source, true);
    if (c.counter != 0) {  // the counter is the first word after the rate
      const std::vector<uint8_t> stored = {uint8_t(c.moduleId + 1), uint8_t((c.moduleId + 1) >> 8),
                                           uint8_t((c.moduleId + 1) >> 16),
                                           uint8_t((c.moduleId + 1) >> 24)};
      const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
      ASSERT_NE(at, bytes.end());
      for (int i = 0; i < 4; ++i) at[i] = uint8_t(c.counter >> (8 * i));
    }
    SaveSeed(c.seed, bytes);

    KEnsemble first(FakeFactory());
    const std::string refusal = ReadEnsembleBytes(first, bytes, true);
    EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
    if (!c.accepted) {
      EXPECT_EQ(first.GetRoot().GetChildCount(), 0);
      continue;
    }
    EXPECT_TRUE(first.IdsLeaveRoom());
    const std::vector<uint8_t> once = EnsembleBytes(first, true);
    KEnsemble second(FakeFactory());
    ASSERT_EQ(ReadEnsembleBytes(second, once, true), "");
    EXPECT_EQ(Difference(EnsembleBytes(second, true), once), "");
  }
}

}  // namespace
