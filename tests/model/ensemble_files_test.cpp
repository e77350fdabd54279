// The open ensemble's files: save and open through files (into the engine), the load failure
// recovery, failed saves, Save As, New with and without its template, a cancelled save query,
// instrument files opened by name, the audio modules of a loaded file against the driver's,
// the stored rate against the port's rate lists, the ensemble record's gate, old ensemble
// records and the output levels of old files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "files_fixture.h"
#include "model/data_folder.h"
#include "model/ensemble_record.h"
#include "model/files.h"
#include "model/instr.h"

namespace {

using namespace kind;

constexpr int kComment = 151;
constexpr int kLevelPort = 1;  // "Lvl" of the Audio Out
constexpr int kLeftPort = 2;   // the first output channel
constexpr int kGate = 6;
constexpr uint32_t kVersion142 = 0x00F08E00;  // the last version with the old full scale

constexpr const char* kNewer =
    "This file was created by a newer version of Zandorine (1.5.1).\nPlease get a software "
    "update!";

// One instrument block of an ensemble record below version 100: 4 voices, notes 10 to 100
// shifted by -2, sustain 64, receive channel `channel`, from version 97 hold 70 and program
// change on; snapshot 3 is "Third" (flagged from version 97).
void WriteOldInstrument(IOutStream& out, int version, int channel) {
  for (int word : {4, 10, 100, -2, 64, 1}) out.WriteI32(word);
  if (version > 96) {
    out.WriteI32(70);
    out.WriteI32(1);
  }
  out.WriteI32(channel);
  out.WriteString("unused");
  for (int i = 0; i < 128; ++i) {
    out.WriteString(i == 3 ? "Third" : "");
    if (version > 96) out.WriteU32(i == 3 ? 1 : 0);
  }
}

// An ensemble record written by hand: the header, the keyword (none when null), the rate
// command from version 98 on, and below version 100 as many instrument blocks as the count
// byte says (at least one), on receive channels 5, 9, 13...
struct EnsembleRecordSpec {
  uint32_t header = kRecordHeaderWord;
  const char* keyword = "Ensemble";
  int rate = 1104;
  int blocks = -1;  // instrument blocks written when fewer than the count byte says

  int Version() const { return static_cast<int>((header >> 8) & 0xFFF); }
  void Write(IOutStream& out) const {
    out.BeginObject("KEnsemble", 1);
    out.WriteU32(header);
    if (keyword) out.WriteString(keyword);
    if (Version() > 97) out.WriteI32(rate);
    if (Version() < 100) {
      const int count = blocks >= 0 ? blocks : std::max(1, static_cast<int>(header & 0xFF));
      for (int i = 0; i < count; ++i) WriteOldInstrument(out, Version(), 5 + 4 * i);
    }
    out.EndObject();
  }
  std::vector<uint8_t> Bytes() const {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    Write(*out);
    return out->Data();
  }
};

// The root record of a version-142 file: an Instrument with `children` children.
RecordSpec OldRoot(int children) {
  RecordSpec root;
  root.header = kVersion142;
  root.group = kGroupInstrument;
  root.index = 0;
  root.children = children;
  root.tail = [](IOutStream& o) {
    for (int i = 0; i < 8; ++i) o.WriteI32(100);  // placements
    o.WriteI32(0);                                // style
    o.WriteU32(1 + 256 + 65536);                  // voices and unison
    for (int word : {0, 127, 0, 64, 0}) o.WriteI32(word);
    o.WriteI32(0);  // no snapshots
  };
  return root;
}

// The first module of kind (group, index) in the tree under `root`, or null.
KSModul* FindKind(KSModul& root, int group, int index) {
  KSModul* found = nullptr;
  root.Walk([&](KSModul& m) {
    if (!found && m.IsType(group, index)) found = &m;
  });
  return found;
}

class EnsembleFiles : public FilesFixture {
 protected:
  // An ensemble as New makes it, with a fader on the output level and a tape.
  void Build() {
    ensemble.AddAudioModules(true);
    KSModul& fader = Add(kGroupSources, kFader);
    EXPECT_TRUE(Wire(fader, 0, *ensemble.GetAudioOut(), kLevelPort));
    KSModul& saw = Add0(kSaw);
    EXPECT_TRUE(Wire(saw, 0, *ensemble.GetAudioOut(), kLeftPort));
    ensemble.SetSampleRate(6);
  }
  // A second ensemble (on its own fake driver, made with FakeSettings() as they are now) that
  // shows through `otherView`.
  struct Other {
    explicit Other(RecordingView& view) { ensemble.SetView(&view); }
    ~Other() { ensemble.SetView(nullptr); }
    KEnsemble ensemble{FakeFactory()};
  };
  // Saves the fixture's ensemble to `name` in the temporary folder and returns the path.
  TStr Saved(const char* name) {
    const TStr path = PathOf(name);
    EXPECT_TRUE(ensemble.SaveEnsemble(path));
    return path;
  }
  // Reads `bytes` as an ensemble record into `e` with the stream at `stage`: the refusal text,
  // or "" with the stored rate command in `rate`.
  static std::string ReadRecord(KEnsemble& e, std::vector<uint8_t> bytes, int stage = 0,
                                int* rate = nullptr) {
    IPtr<IInStream> in(NewMemoryInStream(std::move(bytes)));
    in->Context().SetStage(stage);
    try {
      const int stored = KEnsemble::Streamer::Read(e, *in);
      if (rate) *rate = stored;
      EXPECT_EQ(in->Context().GetStage(), TStreamContext::kHeaderStreamed);
      return "";
    } catch (int) {
      return TakePendingText();
    }
  }
};

// Saved, then opened in another ensemble: the same structure, the file's audio modules in the
// driver's place, its rate, the file name and the recent-file list; the engine computes it.
TEST_F(EnsembleFiles, SaveAndOpenRoundTrip) {
  Build();
  const TStr path = Saved("song.ens");
  EXPECT_TRUE(ensemble.IsUnmodified());

  RecordingView otherView;
  Other other(otherView);
  KEnsemble& e = other.ensemble;
  ASSERT_TRUE(e.OpenEnsemble(path, kFileEnsemble));
  EXPECT_EQ(otherView.queries, 1);
  KSModul& root = e.GetRoot();
  ASSERT_EQ(root.GetChildCount(), 4);
  EXPECT_EQ(e.GetAudioIn(), root.GetChild(0));
  EXPECT_EQ(e.GetAudioOut(), root.GetChild(1));
  EXPECT_EQ(e.GetAudioOut()->GetInPort(kLevelPort)->GetWireSource(0),
            root.GetChild(2)->GetOutPort(0));
  EXPECT_EQ(e.GetRateCommand(), 1106);
  EXPECT_EQ(otherView.rateIndex, 6);
  EXPECT_EQ(e.GetFileName(), path);
  EXPECT_EQ(otherView.shownName, path);
  EXPECT_EQ(e.GetRecentFiles().GetEntry(0), path);
  EXPECT_EQ(ReadRegStr("ActPath", ""), path);
  EXPECT_TRUE(e.IsUnmodified());
  EXPECT_EQ(otherView.panelReopens, 1);
  auto& entries = static_cast<TFakeEngine&>(e.GetEngineCore()).entries;
  for (int i = 1; i < 4; ++i) {  // the Audio Out, the fader and the saw feed the output
    EXPECT_NE(std::find(entries.begin(), entries.end(), root.GetChild(i)), entries.end()) << i;
  }
}

// A file that cannot be read leaves an empty untitled ensemble with its audio modules, drops
// the name from the recent files and says why.
TEST_F(EnsembleFiles, AFailedOpenLeavesAnEmptyUntitledEnsemble) {
  Build();
  const TStr path = Saved("bad.ens");
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble));
  ASSERT_EQ(ensemble.GetRecentFiles().GetEntry(0), path);
  std::vector<uint8_t> bytes = ReadBytes(path);
  bytes.resize(bytes.size() - 10);
  WriteBytes(path, bytes);

  EXPECT_FALSE(ensemble.OpenEnsemble(path, kFileEnsemble));
  EXPECT_EQ(scripted.Find("Error while reading ensemble file"),
            "Error while reading ensemble file " + std::string(path.CStr()) +
                ":\n\nNot a valid Zandorine file.");
  EXPECT_EQ(ensemble.GetFileName(), "Untitled.ens");
  EXPECT_EQ(ensemble.GetRecentFiles().Count(), 0);
  EXPECT_EQ(Root().GetChildCount(), 2);
  EXPECT_NE(ensemble.GetAudioOut(), nullptr);
  EXPECT_EQ(Root().GetInstr().GetReceiveChannel(0), 0);
  EXPECT_EQ(ensemble.GetRateCommand(), kCmRate9);
  EXPECT_TRUE(ensemble.IsUnmodified());

  // A file that cannot be opened says why.
  const TStr missing = PathOf("missing.ens");
  EXPECT_FALSE(ensemble.OpenEnsemble(missing, kFileEnsemble));
  EXPECT_EQ(scripted.Find("Error while reading ensemble file " + std::string(missing.CStr())),
            "Error while reading ensemble file " + std::string(missing.CStr()) +
                ":\n\nNo such file or directory");
}

// A save that fails keeps the old file and the modified mark.
TEST_F(EnsembleFiles, AFailedSaveKeepsTheFileAndTheMark) {
  Build();
  const TStr path = Saved("keep.ens");
  const std::vector<uint8_t> before = ReadBytes(path);
  for (int i = 0; i < 40; ++i) Add0(kComment);
  ensemble.SetModified();

  const bool saved =
      WithFileSizeLimit(before.size() + 64, [&] { return ensemble.SaveEnsemble(path); });

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_FALSE(ensemble.IsUnmodified());
  EXPECT_NE(scripted.Find("Error while writing file"), "");
}

// Save As asks for the path, writes, and makes it the name and the newest recent file; Save of
// an untitled ensemble is Save As, and a cancelled dialog saves nothing.
TEST_F(EnsembleFiles, SaveAsNamesTheEnsemble) {
  Build();
  EXPECT_FALSE(ensemble.Save());
  scripted.savePath = PathOf("named.ens");
  ASSERT_TRUE(ensemble.Save());
  EXPECT_TRUE(fs::exists(scripted.savePath.CStr()));
  EXPECT_EQ(ensemble.GetFileName(), scripted.savePath);
  EXPECT_EQ(ensemble.GetRecentFiles().GetEntry(0), scripted.savePath);
  EXPECT_EQ(view.shownName, scripted.savePath);
  EXPECT_EQ(ReadRegStr("ActPath", ""), scripted.savePath);
}

// New loads "new.ens" of the data folder as an untitled ensemble; without it, New ends in the
// failure recovery.
TEST_F(EnsembleFiles, NewLoadsTheTemplate) {
  ensemble.NewEnsemble();
  EXPECT_NE(scripted.Find("Error while reading ensemble file " +
                          std::string(NewEnsembleTemplatePath().CStr())),
            "");
  EXPECT_EQ(Root().GetChildCount(), 2);

  Build();
  ensemble.SaveEnsemble(NewEnsembleTemplatePath());
  ensemble.NewEnsemble();
  EXPECT_EQ(Root().GetChildCount(), 4);
  EXPECT_EQ(ensemble.GetFileName(), "Untitled.ens");
  EXPECT_EQ(ensemble.GetRecentFiles().Count(), 0);
  EXPECT_TRUE(ensemble.IsUnmodified());
  EXPECT_EQ(view.queries, 2);
}

// An instrument or macro file opened by name goes into the root, without the save query;
// "Insert Module" is recorded.
TEST_F(EnsembleFiles, InstrumentFilesAreInserted) {
  ensemble.SetUndoType(1);
  KSModul& instrument = Add(kGroupInstrument, 0);
  Add(kGroupSources, kGate, &instrument);
  const TStr path = PathOf("piano.ism");
  ASSERT_TRUE(instrument.SaveToFile(path));
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileInstrument));
  EXPECT_EQ(view.queries, 0);
  ASSERT_EQ(Root().GetChildCount(), 2);
  EXPECT_EQ(Root().GetChild(1)->GetChildCount(), 1);
  EXPECT_NE(&Root().GetChild(1)->GetInstr(), &instrument.GetInstr());
  EXPECT_TRUE(ensemble.CanUndo());
}

// A file made with an eight-channel Audio Out opened with a two-channel driver: its Audio Out
// keeps every port and wire, the channels the driver lacks disabled, nothing is said, and the
// file is saved as it was: with eight channels again, every wire is there and plays.
TEST_F(EnsembleFiles, WiresBeyondTheDriversChannelsStayDisabled) {
  FakeSettings().outputs = 8;
  const TStr path = PathOf("wide.ens");
  {
    RecordingView wideView;
    Other wide(wideView);
    wide.ensemble.AddAudioModules(true);
    KSModul& out = *wide.ensemble.GetAudioOut();
    ASSERT_EQ(out.GetInPortCount(), 10);
    KSModul* saw = wide.ensemble.GetRoot().InsertModule(0, kSaw, kPlaceAtNewChild, false);
    EXPECT_TRUE(Wire(*saw, 0, out, kLeftPort));
    EXPECT_TRUE(Wire(*saw, 0, out, kLeftPort + 5));
    ASSERT_TRUE(wide.ensemble.SaveEnsemble(path));
  }
  // Opens the file in `other`, whose driver has `outputs` channels: the Audio Out keeps its ten
  // ports and both wires, channel 6 enabled only when the driver has it.
  const auto open = [&](Other& other, int outputs) -> KSModul& {
    EXPECT_TRUE(other.ensemble.OpenEnsemble(path, kFileEnsemble)) << outputs;
    KSModul& out = *other.ensemble.GetAudioOut();
    EXPECT_EQ(out.GetInPortCount(), 10) << outputs;
    for (int port : {kLeftPort, kLeftPort + 5}) {
      EXPECT_EQ(out.GetInPort(port)->GetWireCount(), 1) << outputs;
      EXPECT_EQ(out.GetInPort(port)->IsDisabled(), port - kLeftPort >= outputs) << outputs;
    }
    return out;
  };
  FakeSettings().outputs = 2;
  {
    RecordingView narrowView;
    Other narrow(narrowView);
    open(narrow, 2);
    EXPECT_TRUE(scripted.texts.empty());
    EXPECT_TRUE(narrow.ensemble.IsUnmodified());
    ASSERT_TRUE(narrow.ensemble.SaveEnsemble(path));
  }
  FakeSettings().outputs = 8;
  RecordingView wideView;
  Other wide(wideView);
  KSModul& out = open(wide, 8);
  EXPECT_EQ(out.GetInPort(kLeftPort + 5)->GetName(), "6");
  auto& entries = static_cast<TFakeEngine&>(wide.ensemble.GetEngineCore()).entries;
  KSModul* saw = &out.GetInPort(kLeftPort + 5)->GetWireSource(0)->GetOwner();
  EXPECT_NE(std::find(entries.begin(), entries.end(), saw), entries.end());
}

// A root already holding 99 children leaves no room for the driver's modules: the file's own
// Audio In and Audio Out serve, with their wires, and nothing is reported.
TEST_F(EnsembleFiles, AFullRootKeepsItsOwnAudioModules) {
  FakeSettings().inputs = 2;
  ensemble.AddAudioModules(true);
  KSModul& saw = Add0(kSaw);
  EXPECT_TRUE(Wire(*ensemble.GetAudioIn(), 0, *ensemble.GetAudioOut(), kLeftPort + 1));
  EXPECT_TRUE(Wire(saw, 0, *ensemble.GetAudioOut(), kLeftPort));
  while (Root().GetChildCount() < KSModul::kMaxInsertedChildren) Add0(kComment);
  const TStr path = Saved("full.ens");
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble));
  EXPECT_EQ(Root().GetChildCount(), KSModul::kMaxInsertedChildren);
  ASSERT_NE(ensemble.GetAudioIn(), nullptr);
  ASSERT_NE(ensemble.GetAudioOut(), nullptr);
  EXPECT_EQ(ensemble.GetAudioOut()->GetInPort(kLeftPort)->GetWireCount(), 1);
  EXPECT_EQ(ensemble.GetAudioIn()->GetOutPort(0)->GetTargetCount(), 1);
  EXPECT_TRUE(scripted.texts.empty());
}

// An Audio Out inside a macro is no longer supported: it goes, with the message.
TEST_F(EnsembleFiles, AudioModulesInsideMacrosAreDeleted) {
  ensemble.AddAudioModules(true);
  KSModul& macro = Add(kGroupMacro, 0);
  Add0(kAudioOut, &macro);
  const TStr path = Saved("inner.ens");
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble));
  EXPECT_EQ(Root().GetChild(2)->GetChildCount(), 0);
  EXPECT_NE(scripted.Find("Audio Ins/Outs inside of macros"), "");
}

// Old ensemble records: version 98 keeps the root instrument's settings in the ensemble record
// (further instruments are skipped); a count of 17 instruments is refused.
TEST_F(EnsembleFiles, OldEnsembleRecords) {
  const auto stream = [&](uint32_t header) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    EnsembleRecordSpec{header, nullptr}.Write(*out);
    RecordSpec root;  // an old root: a macro record, no keyword
    root.header = 0x00006200;
    root.keyword = nullptr;
    root.group = kGroupMacro;
    root.index = 0;
    root.tail = [](IOutStream& o) {
      for (int i = 0; i < 9; ++i) o.WriteI32(i == 0 ? 1 : 100);  // Lock word, placements
    };
    root.Write(*out);
    return out->Data();
  };
  ASSERT_EQ(ReadEnsembleBytes(ensemble, stream(0x00006202)), "");
  EXPECT_EQ(ensemble.GetRateCommand(), 1104);
  EXPECT_TRUE(Root().IsGroup(kGroupInstrument));
  EXPECT_TRUE(Root().IsPanelLocked());
  EXPECT_EQ(Root().GetVoices(), 4);
  const KInstr& instr = Root().GetInstr();
  EXPECT_EQ(instr.GetReceiveChannelCount(), 1);
  EXPECT_EQ(instr.GetReceiveChannel(0), 5);
  EXPECT_EQ(instr.GetNoteShift(), -2);
  EXPECT_EQ(instr.GetSnapshotName(3), "Third");

  KEnsemble other(FakeFactory());
  EXPECT_EQ(ReadEnsembleBytes(other, stream(0x00006211)), kNotValidFile);  // 17 instruments
}

// A file from before the full scale changed that holds a tape brings the tape warning.
TEST_F(EnsembleFiles, OldFilesWithATapeWarn) {
  IPtr<IMemoryOutStream> out(NewMemoryOutStream());
  EnsembleRecordSpec{kVersion142, "Ensemble", kCmRate9}.Write(*out);
  RecordSpec root = OldRoot(1);
  RecordSpec tape;
  tape.header = kVersion142;
  tape.keyword = nullptr;
  tape.index = kTape;
  tape.flags[0] = 0x06;
  tape.tail = [](IOutStream& o) {
    o.WriteI32(kStyleSample);
    o.WriteI32(8);
    o.WriteI32(8);
    o.WriteF32(20.0f);
  };
  root.Write(*out);
  tape.Write(*out);
  const TStr path = PathOf("old.ens");
  WriteBytes(path, out->Data());
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble));
  EXPECT_EQ(Root().GetRecordVersion(), 142);
  EXPECT_NE(scripted.Find("Warning. You are opening an old ensemble which contains a Tapedeck"),
            "");
}

struct GateCase {
  const char* what;
  EnsembleRecordSpec record;
  int stage;
  const char* refusal;  // "" when read
};

class EnsembleRecordGate : public EnsembleFiles, public ::testing::WithParamInterface<GateCase> {};

// The ensemble record decides by its header, its keyword and the stream stage; what it reads it
// reads whole, rate command included.
TEST_P(EnsembleRecordGate, DecidesByHeaderKeywordAndStage) {
  const GateCase& c = GetParam();
  int rate = 0;
  EXPECT_EQ(ReadRecord(ensemble, c.record.Bytes(), c.stage, &rate), c.refusal) << c.what;
  if (*c.refusal == '\0') {
    EXPECT_EQ(rate, 1104) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, EnsembleRecordGate,
    ::testing::Values(
        GateCase{"current", {}, 0, ""},
        GateCase{"count byte above 99", {0x00F09601}, 0, kNotValidFile},
        GateCase{"newer", {0x00F09700}, 0, kNewer},
        GateCase{"version 100 without keyword", {0x00006400, nullptr}, 0, ""},
        GateCase{"old with a field", {0x00F06200, nullptr}, 0, kNotValidFile},
        GateCase{"17 old instruments", {0x00006211, nullptr}, 0, kNotValidFile},
        GateCase{"keyword missing", {kRecordHeaderWord, nullptr}, 0, kNotValidFile},
        GateCase{"keyword of a module", {kRecordHeaderWord, "Module"}, 0, kNotValidFile},
        GateCase{"keyword in lower case", {kRecordHeaderWord, "ensemble"}, 0, kNotValidFile},
        GateCase{"second record", {}, 1, kNotValidFile},
        GateCase{"after the root", {}, 2, kNotValidFile},
        GateCase{"transformed", {0x80F09600}, 0, kNotValidFile}));

// The instrument blocks of old records: version 96 stores no hold controller, program change
// or snapshot flags (every snapshot then counts as stored), and no rate; a record cut short
// in its second block is refused and leaves the root as it was.
TEST_F(EnsembleFiles, OldInstrumentBlocks) {
  struct Case {
    const char* what;
    EnsembleRecordSpec record;
    bool read;
    int hold;
    bool progChange;
    bool unnamedStored;  // snapshot 0, which has no name
  };
  for (const Case& c :
       {Case{"version 96", {0x00006001, nullptr}, true, 66, false, true},
        Case{"version 97", {0x00006101, nullptr}, true, 70, true, false},
        Case{"cut short", {0x00006202, nullptr, 1104, 1}, false, 0, false, false}}) {
    KEnsemble e(FakeFactory());
    KInstr& instr = e.GetRoot().GetInstr();
    const int voices = e.GetRoot().GetVoices();
    const int hold = instr.GetHoldControl();
    int rate = -1;
    EXPECT_EQ(ReadRecord(e, c.record.Bytes(), 0, &rate), c.read ? "" : kNotValidFile) << c.what;
    if (!c.read) {
      EXPECT_EQ(e.GetRoot().GetVoices(), voices) << c.what;
      EXPECT_EQ(instr.GetHoldControl(), hold) << c.what;
      EXPECT_EQ(instr.GetReceiveChannelCount(), 0) << c.what;
      EXPECT_EQ(instr.GetSnapshotName(3), "") << c.what;
      continue;
    }
    EXPECT_EQ(rate, 0) << c.what;
    EXPECT_EQ(e.GetRoot().GetVoices(), 4) << c.what;
    EXPECT_EQ(instr.GetUpperNoteLimit(), 100) << c.what;
    EXPECT_EQ(instr.GetSustainControl(), 64) << c.what;
    ASSERT_EQ(instr.GetReceiveChannelCount(), 1) << c.what;
    EXPECT_EQ(instr.GetReceiveChannel(0), 5) << c.what;
    EXPECT_EQ(instr.GetHoldControl(), c.hold) << c.what;
    EXPECT_EQ(instr.IsProgChangeEnabled(), c.progChange) << c.what;
    EXPECT_EQ(instr.GetSnapshotName(3), "Third") << c.what;
    EXPECT_TRUE(instr.IsSnapshotStored(3)) << c.what;
    EXPECT_EQ(instr.IsSnapshotStored(0), c.unnamedStored) << c.what;
  }
}

// The stored rate command is selected again; kCmRate2 exists only on the wave list, so a port with
// board rates takes kCmRate3. Commands outside the rate menu (0: a file without one) keep the rate.
TEST_F(EnsembleFiles, TheStoredRateIsSelected) {
  struct Case {
    bool boardRates;
    int stored;
    int selected;
  };
  for (const Case& c : {Case{false, kCmRate2, kCmRate2}, Case{true, kCmRate2, kCmRate3},
                        Case{true, kCmRate6, kCmRate6}, Case{true, kCmRate15, kCmRate15},
                        Case{true, kCmRateBase + 1, kCmRate9}, Case{false, 0, kCmRate9}}) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    EnsembleRecordSpec{kRecordHeaderWord, "Ensemble", c.stored}.Write(*out);
    out->Context().SetStage(TStreamContext::kHeaderStreamed);
    Root().WriteTree(*out);
    FakeSettings().boardRates = c.boardRates;
    RecordingView otherView;
    Other other(otherView);
    KEnsemble& e = other.ensemble;
    ASSERT_EQ(ReadEnsembleBytes(e, out->Data()), "") << c.stored;
    EXPECT_EQ(e.GetRateCommand(), c.selected) << c.boardRates << " " << c.stored;
    EXPECT_EQ(e.GetAudioInOut().GetRate(), 15 - (c.selected - kCmRateBase)) << c.stored;
  }
}

// Files up to version 142 had the old full scale: a "Fader" alone on the Audio Out's "Lvl" is
// lowered by 12, in the engine too (which drives the output and is copied back on saving),
// with no box; without one the warning comes. Later files are left alone.
TEST_F(EnsembleFiles, OldOutputLevelsAreConverted) {
  constexpr int kNone = -1;
  struct Case {
    const char* what;
    uint32_t rootHeader;
    int levelSource;  // the group 1 kind on "Lvl"
    float lowered;
    bool warned;
  };
  for (const Case& c : {Case{"fader on the level", kVersion142, kFader, 12.0f, false},
                        Case{"button on the level", kVersion142, kButton, 0.0f, true},
                        Case{"nothing on the level", kVersion142, kNone, 0.0f, true},
                        Case{"version 143", 0x00F08F00, kFader, 0.0f, false}}) {
    float low = 0.0f;
    float high = 0.0f;
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    {
      RecordingView oldView;
      Other old(oldView);
      KSModul& oldRoot = old.ensemble.GetRoot();
      old.ensemble.AddAudioModules(true);
      KSModul* fader = oldRoot.InsertModule(kGroupSources, kFader, kPlaceAtNewChild, false);
      KSModul* button = oldRoot.InsertModule(kGroupSources, kButton, kPlaceAtNewChild, false);
      ASSERT_TRUE(fader && button);
      low = fader->GetLowValue();
      high = fader->GetHighValue();
      if (c.levelSource != kNone) {
        KSModul& source = c.levelSource == kFader ? *fader : *button;
        ASSERT_TRUE(Wire(source, 0, *old.ensemble.GetAudioOut(), kLevelPort)) << c.what;
      }
      EnsembleRecordSpec{kVersion142, "Ensemble", kCmRate9}.Write(*out);
      RecordSpec root = OldRoot(oldRoot.GetChildCount());
      root.header = c.rootHeader;
      root.Write(*out);
      out->Context().SetStage(TStreamContext::kRootStreamed);
      for (int i = 0; i < oldRoot.GetChildCount(); ++i) oldRoot.GetChild(i)->WriteTree(*out);
    }
    const TStr path = PathOf("levels.ens");
    WriteBytes(path, out->Data());
    scripted.texts.clear();
    ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble)) << c.what;
    KSModul* fader = FindKind(Root(), kGroupSources, kFader);
    ASSERT_NE(fader, nullptr) << c.what;
    EXPECT_EQ(fader->GetLowValue(), low - c.lowered) << c.what;
    EXPECT_EQ(fader->GetHighValue(), high - c.lowered) << c.what;
    if (const CtrlSourceRec* record = fader->GetRuntime()) {
      EXPECT_EQ(record->lowValue, low - c.lowered) << c.what;
      EXPECT_EQ(record->highValue, high - c.lowered) << c.what;
    }
    EnsembleBytes(ensemble);  // a save keeps the converted levels
    EXPECT_EQ(fader->GetLowValue(), low - c.lowered) << c.what;
    EXPECT_EQ(scripted
                  .Find("Warning. You are opening an old ensemble without an Audio-Out level "
                        "fader.\nThe full scale range for Audio-Out")
                  .empty(),
              !c.warned)
        << c.what;
    if (!c.warned) {
      EXPECT_TRUE(scripted.texts.empty()) << c.what;
    }
    EXPECT_TRUE(ensemble.IsUnmodified()) << c.what;
  }
}

// A port without inputs gives a new ensemble no Audio In, but a file's Audio In stays with
// its wires, its channels disabled, and nothing is said.
TEST_F(EnsembleFiles, APortWithoutInputsKeepsTheFilesAudioIn) {
  const TStr path = PathOf("input.ens");
  FakeSettings().inputs = 2;
  {
    RecordingView sourceView;
    Other source(sourceView);
    source.ensemble.AddAudioModules(true);
    ASSERT_TRUE(Wire(*source.ensemble.GetAudioIn(), 0, *source.ensemble.GetAudioOut(), kLeftPort));
    ASSERT_TRUE(source.ensemble.SaveEnsemble(path));
  }
  FakeSettings().inputs = 0;
  RecordingView targetView;
  Other target(targetView);
  KEnsemble& e = target.ensemble;
  ASSERT_TRUE(e.OpenEnsemble(path, kFileEnsemble));
  ASSERT_NE(e.GetAudioIn(), nullptr);
  ASSERT_EQ(e.GetRoot().GetChildCount(), 2);
  EXPECT_EQ(e.GetAudioOut()->GetInPort(kLeftPort)->GetWireSource(0), e.GetAudioIn()->GetOutPort(0));
  EXPECT_TRUE(e.GetAudioIn()->GetOutPort(0)->IsDisabled());
  EXPECT_TRUE(scripted.texts.empty());
  EXPECT_TRUE(e.IsUnmodified());
}

// When the save query is cancelled, Open and New change nothing: not the modules, the name,
// the recent files, the modified mark nor the driver.
TEST_F(EnsembleFiles, ACancelledSaveQueryChangesNothing) {
  Build();
  const TStr other = Saved("other.ens");
  ASSERT_TRUE(ensemble.SaveEnsemble(NewEnsembleTemplatePath()));
  const TStr path = Saved("song.ens");
  ASSERT_TRUE(ensemble.OpenEnsemble(path, kFileEnsemble));
  Add0(kComment);
  ensemble.SetModified();
  const std::vector<uint8_t> before = EnsembleBytes(ensemble);
  const int newTrees = view.newTrees;
  view.goOn = false;

  struct Case {
    const char* what;
    std::function<void()> run;
  };
  for (const Case& c :
       {Case{"Open", [&] { EXPECT_FALSE(ensemble.OpenEnsemble(other, kFileEnsemble)); }},
        Case{"New", [&] { ensemble.NewEnsemble(); }}}) {
    const int queries = view.queries;
    c.run();
    EXPECT_EQ(view.queries, queries + 1) << c.what;
    EXPECT_EQ(Difference(EnsembleBytes(ensemble), before), "") << c.what;
    EXPECT_EQ(ensemble.GetFileName(), path) << c.what;
    EXPECT_EQ(view.shownName, path) << c.what;
    EXPECT_EQ(ReadRegStr("ActPath", ""), path) << c.what;
    ASSERT_EQ(ensemble.GetRecentFiles().Count(), 1) << c.what;
    EXPECT_EQ(ensemble.GetRecentFiles().GetEntry(0), path) << c.what;
    EXPECT_FALSE(ensemble.IsUnmodified()) << c.what;
    EXPECT_FALSE(ensemble.GetAudioInOut().IsSuspended()) << c.what;
    EXPECT_EQ(view.newTrees, newTrees) << c.what;
  }
  EXPECT_TRUE(scripted.texts.empty());
}

}  // namespace
