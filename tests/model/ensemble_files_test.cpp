// The open ensemble's files: save and open through files (into the engine), the load failure
// recovery, failed saves, Save As, New with and without its template, instrument files
// opened by name, the audio modules of a loaded file against the driver's, and old ensemble
// records.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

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
  // A second ensemble (on its own fake driver) that shows through `otherView`.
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
  EXPECT_EQ(ensemble.GetRateCommand(), 1109);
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

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = before.size() + 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = ensemble.SaveEnsemble(path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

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

// An instrument or macro file opened by name goes into the top structure, without the save
// query; "Insert Module" is recorded.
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

// A file made with an eight-channel Audio Out opened with a two-channel driver: the driver's
// Audio Out takes the wires it has channels for; the rest go, with the message.
TEST_F(EnsembleFiles, WiresBeyondTheDriversChannelsAreDropped) {
  FakeSettings().outputs = 8;
  TStr path;
  {
    RecordingView wideView;
    Other wide(wideView);
    wide.ensemble.AddAudioModules(true);
    KSModul& out = *wide.ensemble.GetAudioOut();
    ASSERT_EQ(out.GetInPortCount(), 10);
    KSModul* saw = wide.ensemble.GetRoot().InsertModule(0, kSaw, kPlaceAtNewChild, false);
    EXPECT_TRUE(Wire(*saw, 0, out, kLeftPort));
    EXPECT_TRUE(Wire(*saw, 0, out, kLeftPort + 5));
    path = PathOf("wide.ens");
    ASSERT_TRUE(wide.ensemble.SaveEnsemble(path));
  }
  FakeSettings().outputs = 2;
  RecordingView narrowView;
  Other narrow(narrowView);
  ASSERT_TRUE(narrow.ensemble.OpenEnsemble(path, kFileEnsemble));
  KSModul& out = *narrow.ensemble.GetAudioOut();
  EXPECT_EQ(out.GetInPortCount(), 4);
  EXPECT_EQ(out.GetInPort(kLeftPort)->GetWireCount(), 1);
  EXPECT_EQ(narrow.ensemble.GetRoot().GetChildCount(), 3);
  EXPECT_NE(scripted.Find("The Audio In/Out in the loaded ensemble has more"), "");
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
  const auto oldInstrument = [](IOutStream& out, int channel) {
    for (int word : {4, 10, 100, -2, 64, 1, 66, 1, channel}) out.WriteI32(word);
    out.WriteString("unused");
    for (int i = 0; i < 128; ++i) {
      out.WriteString(i == 3 ? "Third" : "");
      out.WriteU32(i == 3 ? 1 : 0);
    }
  };
  const auto stream = [&](uint32_t header) {
    IPtr<IMemoryOutStream> out(NewMemoryOutStream());
    out->BeginObject("KEnsemble", 1);
    out->WriteU32(header);
    out->WriteI32(1104);
    oldInstrument(*out, 5);
    oldInstrument(*out, 9);
    out->EndObject();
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
  out->BeginObject("KEnsemble", 1);
  out->WriteU32(0x00F08E00);  // version 142
  out->WriteString("Ensemble");
  out->WriteI32(1109);
  out->EndObject();
  RecordSpec root;
  root.header = 0x00F08E00;
  root.group = kGroupInstrument;
  root.index = 0;
  root.children = 1;
  root.tail = [](IOutStream& o) {
    for (int i = 0; i < 8; ++i) o.WriteI32(100);  // placements
    o.WriteI32(0);                                // style
    o.WriteU32(1 + 256 + 65536);                  // voices and unison
    for (int word : {0, 127, 0, 64, 0}) o.WriteI32(word);
    o.WriteI32(0);  // no snapshots
  };
  RecordSpec tape;
  tape.header = 0x00F08E00;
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

}  // namespace
