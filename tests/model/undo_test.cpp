// Undo: the ring of snapshot files and its bounds, undo and redo chains, control steps, the
// saved mark, failed undos that keep the ensemble, recordings that survive, the menu texts,
// and the restore offer after an abnormal end (and only then).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "files_fixture.h"
#include "model/instr.h"
#include "model/files.h"
#include "model/undo.h"

namespace {

using namespace kind;

constexpr int kComment = 151;

// The panel's way of moving a control, as the engine supplies it: kept in the module and in
// its runtime record.
void MoveControl(KSModul& module, int position) {
  module.SetStoredPosition(position);
  if (CtrlSourceRec* record = module.GetRuntime()) record->position = position;
}

class UndoTest : public FilesFixture {
 protected:
  UndoTest() {
    handlers.setCtrlPosition = &MoveControl;
    ensemble.AttachMidi(nullptr, nullptr, &handlers);
    ensemble.SetUndoType(2);
    ensemble.SetUndoNumber(20);
    ensemble.AddAudioModules(true);
  }

  // Inserts a comment named `name` as one recorded step.
  KSModul& Step(const char* name) {
    KSModul* m = Root().InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, true);
    m->SetName(name);
    return *m;
  }
  // The names of the root's children but the Audio In and Audio Out.
  std::string Names() {
    std::string names;
    for (int i = 0; i < Root().GetChildCount(); ++i) {
      const KSModul& m = *Root().GetChild(i);
      if (&m != ensemble.GetAudioIn() && &m != ensemble.GetAudioOut()) names += m.GetName().CStr();
    }
    return names;
  }
  // The ring files (not the redo snapshots) in `folder`.
  static int RingFiles(const fs::path& folder) {
    static const std::regex ring("undo[0-9]+\\.ens");
    int n = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      n += std::regex_match(entry.path().filename().string(), ring);
    }
    return n;
  }
  static int AnySnapshotFiles(const fs::path& folder) {
    static const std::regex any("undo-?[0-9]+\\.ens");
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      n += std::regex_match(entry.path().filename().string(), any);
    }
    return n;
  }

  TSourceHandlers handlers{};
};

// With "UndoNumber" 3 a fourth step pushes out the oldest; three steps can be undone, the
// history is then incomplete (the ensemble still counts as changed), and no more than three
// ring files exist.
TEST_F(UndoTest, TheRingKeepsUndoNumberSteps) {
  ensemble.SetUndoNumber(3);
  ensemble.MarkSaved();
  for (const char* name : {"A", "B", "C", "D"}) {
    Step(name);
    EXPECT_LE(RingFiles(DataPath()), 3);
  }
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ensemble.CanUndo());
    ensemble.Undo();
  }
  EXPECT_FALSE(ensemble.CanUndo());
  EXPECT_EQ(Names(), "A");
  EXPECT_FALSE(ensemble.IsUnmodified());
  EXPECT_EQ(RingFiles(DataPath()), 3);
}

// Undo and redo walk the history; a new step after undos drops the undone steps and reuses
// their ring files.
TEST_F(UndoTest, UndoAndRedoChain) {
  for (const char* name : {"A", "B", "C"}) Step(name);
  ensemble.Undo();
  ensemble.Undo();
  EXPECT_EQ(Names(), "A");
  ensemble.Redo();
  EXPECT_EQ(Names(), "AB");
  ensemble.Undo();
  EXPECT_EQ(view.redoItem, "&Redo Insert Module\tCtrl+Y");
  Step("D");
  EXPECT_FALSE(ensemble.CanRedo());
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 2);
  EXPECT_EQ(RingFiles(DataPath()), 2);
  // D took the number B's step had: no file of an undone step stays behind.
  EXPECT_TRUE(fs::exists(DataPath() / "undo1.ens"));
  EXPECT_FALSE(fs::exists(DataPath() / "undo2.ens"));
  ensemble.Undo();
  ensemble.Undo();
  EXPECT_EQ(Names(), "");
  EXPECT_FALSE(ensemble.CanUndo());
  ensemble.Redo();
  ensemble.Redo();
  EXPECT_EQ(Names(), "AD");
  EXPECT_EQ(view.undoItem, "&Undo Insert Module\tCtrl+Z");
  EXPECT_EQ(view.redoItem, "&Redo\tCtrl+Y");
}

// The restore point follows undo and redo: after an abnormal end the ensemble comes back as
// the user left it, not with the steps undone.
TEST_F(UndoTest, TheRestorePointFollowsUndoAndRedo) {
  for (const char* name : {"A", "B", "C"}) Step(name);
  const auto restored = [this] {
    KEnsemble other(FakeFactory());
    const std::string file = "undo" + std::to_string(ReadRegInt("Undo", -1)) + ".ens";
    EXPECT_EQ(ReadEnsembleBytes(other, ReadBytes((DataPath() / file).c_str()), true), "");
    std::string names;
    for (int i = 0; i < other.GetRoot().GetChildCount(); ++i) {
      if (other.GetRoot().GetChild(i)->IsType(kGroupProcessing, kComment)) {
        names += other.GetRoot().GetChild(i)->GetName().CStr();
      }
    }
    return names;
  };
  ensemble.Undo();
  ensemble.Undo();
  EXPECT_EQ(restored(), "A");
  ensemble.Redo();
  EXPECT_EQ(restored(), "AB");
}

// A run of changes to one control records one step, until Undo, Redo or Save ends the run:
// the next change is a step of its own, and the ensemble is changed after each.
TEST_F(UndoTest, UndoRedoAndSaveEndARun) {
  KSModul& fader = Add(kGroupSources, kFader);
  const auto move = [&](int position) {
    ensemble.AddUndoIfNew(kUndoChangeControls, &fader, fader.GetStoredPosition());
    MoveControl(fader, position);
  };
  move(10);
  move(20);
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 1);
  ensemble.Undo();
  move(30);
  EXPECT_TRUE(ensemble.CanUndo());
  EXPECT_FALSE(ensemble.IsUnmodified());
  ensemble.MarkSaved();
  move(40);
  EXPECT_TRUE(ensemble.CanUndo());
  EXPECT_FALSE(ensemble.IsUnmodified());
  ensemble.Undo();
  EXPECT_EQ(fader.GetStoredPosition(), 30);
}

// Modules keep their ids across snapshots, and new ids stay above every id in use.
TEST_F(UndoTest, IdsSurviveSnapshots) {
  const uint32_t a = Step("A").GetId();
  const uint32_t b = Step("B").GetId();
  ensemble.Undo();
  ensemble.Redo();
  EXPECT_EQ(Root().GetChild(2)->GetId(), a);
  EXPECT_EQ(Root().GetChild(3)->GetId(), b);
  EXPECT_GT(ensemble.NewModuleId(), b);
}

// A control step moves the control back; snapshot steps and control steps mix in one history.
TEST_F(UndoTest, ControlAndSnapshotStepsMix) {
  ensemble.AddUndo(kUndoInsertModule, &Root(), 0);
  KSModul& fader = Add(kGroupSources, kFader);
  MoveControl(fader, 10);
  ensemble.AddUndo(kUndoChangeControls, &fader, 10);
  MoveControl(fader, 80);
  ensemble.Undo();
  EXPECT_EQ(Root().GetChild(2)->GetStoredPosition(), 10);
  ensemble.Undo();
  EXPECT_EQ(Names(), "");
  ensemble.Redo();
  EXPECT_EQ(Root().GetChild(2)->GetStoredPosition(), 10);
  ensemble.Redo();
  EXPECT_EQ(Root().GetChild(2)->GetStoredPosition(), 80);
}

// Saved after undoing everything since the save, unless a change went unrecorded.
TEST_F(UndoTest, SavedMarkNeedsACompleteHistory) {
  ensemble.MarkSaved();
  Step("A");
  EXPECT_FALSE(ensemble.IsUnmodified());
  ensemble.Undo();
  EXPECT_TRUE(ensemble.IsUnmodified());
  ensemble.Redo();
  EXPECT_FALSE(ensemble.IsUnmodified());
  ensemble.Undo();

  ensemble.SetUndoType(1);  // a new type clears the history
  ensemble.MarkSaved();
  ensemble.AddUndo(kUndoMoveModules, &Root(), 0);  // not important: not recorded
  EXPECT_FALSE(ensemble.CanUndo());
  Step("B");
  ensemble.Undo();
  EXPECT_FALSE(ensemble.CanUndo());
  EXPECT_FALSE(ensemble.IsUnmodified());
}

// Lowering "UndoNumber" clears the history and its files; later steps keep within the new
// number.
TEST_F(UndoTest, LoweringTheNumberKeepsTheFilesBounded) {
  ensemble.SetUndoNumber(5);
  for (const char* name : {"A", "B", "C", "D", "E"}) Step(name);
  EXPECT_EQ(RingFiles(DataPath()), 5);
  ensemble.SetUndoNumber(2);
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 0);
  EXPECT_EQ(RingFiles(DataPath()), 0);
  for (const char* name : {"F", "G", "H"}) Step(name);
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 2);
  EXPECT_EQ(RingFiles(DataPath()), 2);
  // D took the number B's step had: no file of an undone step stays behind.
  EXPECT_TRUE(fs::exists(DataPath() / "undo1.ens"));
  EXPECT_FALSE(fs::exists(DataPath() / "undo2.ens"));
}

// A snapshot that cannot be read back leaves the ensemble as it was, and the mark where it was.
TEST_F(UndoTest, AFailedUndoOrRedoKeepsTheEnsemble) {
  Step("A");
  Step("B");
  const TStr newest = (DataPath() / "undo1.ens").c_str();
  const std::vector<uint8_t> good = ReadBytes(newest);
  WriteBytes(newest, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
  ensemble.Undo();
  EXPECT_EQ(Names(), "AB");
  EXPECT_FALSE(ensemble.IsUnmodified());
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 2);
  EXPECT_TRUE(ensemble.CanUndo());
  EXPECT_FALSE(ensemble.CanRedo());
  EXPECT_NE(scripted.Find("Error while reading ensemble file " + std::string(newest.CStr())), "");

  WriteBytes(newest, good);
  ensemble.Undo();
  EXPECT_EQ(Names(), "A");
  for (const auto& entry : fs::directory_iterator(DataPath())) {
    if (entry.path().filename().string().rfind("undo-", 0) == 0) {
      WriteBytes(entry.path().c_str(), {1, 2, 3});
    }
  }
  ensemble.Redo();
  EXPECT_EQ(Names(), "A");
  EXPECT_TRUE(ensemble.CanRedo());
}

// What changed after a Redo without a step of its own comes back with the next Redo.
TEST_F(UndoTest, EveryUndoRewritesTheRedoSnapshot) {
  Step("A");
  ensemble.Undo();
  ensemble.Redo();
  Root().GetChild(2)->SetName("A2");  // not recorded
  ensemble.Undo();
  ensemble.Redo();
  EXPECT_EQ(Names(), "A2");
}

// A tape's recording is not in the snapshot (only the buffer length), yet the tape keeps it.
TEST_F(UndoTest, ARecordedTapeSurvivesUndo) {
  KSModul& tape = Add0(kTape);
  tape.SetSaveSample(true);
  const uint32_t id = tape.GetId();
  store.samples[id] = {48000, 1, std::vector<float>(48000, 0.5f)};
  Step("A");
  EXPECT_LT(fs::file_size(DataPath() / "undo0.ens"), 48000u);
  ensemble.Undo();
  ASSERT_EQ(Root().GetChild(2)->GetId(), id);
  ASSERT_EQ(store.samples.count(id), 1u);
  EXPECT_EQ(store.samples[id].frames, 48000);
  EXPECT_TRUE(store.kept.empty());
}

// Undo type 1 records only the important kinds; kind 26 records nothing.
TEST_F(UndoTest, TypesAndKinds) {
  ensemble.SetUndoType(1);
  ensemble.AddUndo(kUndoMoveModules, &Root(), 0);
  ensemble.AddUndo(kUndoNone, nullptr, 0);
  EXPECT_FALSE(ensemble.CanUndo());
  ensemble.AddUndo(kUndoDeleteModules, &Root(), 0);
  EXPECT_EQ(view.undoItem, "&Undo Delete Module(s)\tCtrl+Z");
  // A drag gives one step.
  ensemble.SetUndoType(2);
  for (int i = 0; i < 3; ++i) ensemble.AddUndoIfNew(kUndoMoveModules, &Root(), 0);
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 1);
  EXPECT_EQ(std::string(UndoKindName(kUndoChangeControls)), "Change Control(s)");
  EXPECT_TRUE(KEnsemble::IsImportantUndo(kUndoPasteControls));
  EXPECT_FALSE(KEnsemble::IsImportantUndo(kUndoMuteModules));
}

// The finer steps (wires, controls made for a port, port mute and properties) are recorded
// only with undo type 2, under their own names; with the other types they leave no trace:
// the history stays complete, so undoing every step still reaches the saved state.
TEST_F(UndoTest, FineKindsOnlyForAllCommands) {
  const int fine[] = {kUndoAddWire,  kUndoRemoveWire, kUndoCreateControl,
                      kUndoMutePort, kUndoUnmutePort, kUndoPortProperties};
  const char* names[] = {"Add Wire",  "Remove Wire", "Create Control",
                         "Mute Port", "Unmute Port", "Change Port Properties"};
  EXPECT_STREQ(UndoKindName(kUndoNone), "");
  for (int i = 0; i < 6; ++i) {
    EXPECT_STREQ(UndoKindName(fine[i]), names[i]);
    EXPECT_TRUE(IsFineUndoKind(fine[i]));
    EXPECT_FALSE(KEnsemble::IsImportantUndo(fine[i]));
    ensemble.AddUndo(fine[i], &Root(), 0);
    EXPECT_EQ(view.undoItem, TStr("&Undo ") + names[i] + "\tCtrl+Z");
  }
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 6);
  EXPECT_FALSE(IsFineUndoKind(kUndoNone));
  EXPECT_FALSE(IsFineUndoKind(kUndoPortProperties + 1));

  for (int type : {0, 1}) {
    ensemble.SetUndoType(type);
    ensemble.MarkSaved();
    if (type == 1) Step("A");
    for (int kind : fine) ensemble.AddUndo(kind, &Root(), 0);
    EXPECT_EQ(ensemble.GetUndoHistory().Count(), type);
    ensemble.Undo();
    EXPECT_TRUE(ensemble.IsUnmodified()) << type;  // the callers mark their changes
  }
}

// Withdraw takes back only the step the last Record made, and the saved state before it.
TEST_F(UndoTest, WithdrawTakesBackTheStepJustRecorded) {
  Step("A");
  ensemble.MarkSaved();
  ensemble.AddUndo(kUndoAddWire, &Root(), 0);
  EXPECT_FALSE(ensemble.IsUnmodified());
  ensemble.WithdrawUndo();
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 0);
  EXPECT_TRUE(ensemble.IsUnmodified());
  EXPECT_EQ(view.undoItem, "&Undo\tCtrl+Z");

  Step("B");
  ensemble.WithdrawUndo();  // again: nothing was recorded since
  ensemble.SetUndoType(1);
  ensemble.AddUndo(kUndoAddWire, &Root(), 0);       // not a step with type 1
  ensemble.WithdrawUndo();                          // so nothing goes
  EXPECT_EQ(ensemble.GetUndoHistory().Count(), 0);  // the type change cleared the history
  Step("C");
  ensemble.Undo();
  ensemble.WithdrawUndo();  // an undo came in between: the step stays
  EXPECT_TRUE(ensemble.CanRedo());
  EXPECT_EQ(Names(), "AB");
}

// The first ensemble owns the shared folder; a second one uses a private folder of its own,
// which goes with it, and never writes "Undo".
TEST_F(UndoTest, ASecondEnsembleUsesAPrivateFolder) {
  Step("A");
  EXPECT_EQ(ReadRegInt("Undo", -1), 0);
  {
    KEnsemble other(FakeFactory());
    other.SetUndoType(2);
    other.AddUndo(kUndoInsertModule, nullptr, 0);
    other.AddUndo(kUndoInsertModule, nullptr, 0);
    EXPECT_EQ(ReadRegInt("Undo", -1), 0);
    int privateFolders = 0;
    for (const auto& entry : fs::directory_iterator(DataPath())) {
      if (entry.is_directory()) {
        ++privateFolders;
        EXPECT_EQ(RingFiles(entry.path()), 2);
      }
    }
    EXPECT_EQ(privateFolders, 1);
  }
  for (const auto& entry : fs::directory_iterator(DataPath())) EXPECT_FALSE(entry.is_directory());
  EXPECT_EQ(RingFiles(DataPath()), 1);
}

// A normal end leaves no snapshot and "Undo" -1: nothing is offered. What an abnormal end
// leaves is offered once; OK restores it as a changed ensemble under its own name, Cancel
// drops it.
TEST_F(UndoTest, RestoreIsOfferedOnlyAfterAnAbnormalEnd) {
  std::vector<uint8_t> left;
  {
    KEnsemble first(FakeFactory());
    first.SetUndoType(2);
    first.GetRoot().InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, false);
    first.AddUndo(kUndoDeleteModules, nullptr, 0);
    left = ReadBytes((DataPath() / "undo0.ens").c_str());
  }
  EXPECT_EQ(ReadRegInt("Undo", 0), -1);
  EXPECT_EQ(AnySnapshotFiles(DataPath()), 0);
  {
    KEnsemble second(FakeFactory());
    EXPECT_EQ(second.OfferRestore(), 0);
    EXPECT_TRUE(scripted.texts.empty());
  }

  const auto crash = [&] {
    WriteBytes((DataPath() / "undo0.ens").c_str(), left);
    WriteRegInt("Undo", 0);
    const std::string lost = "/songs/lost.ens";
    WriteBytes((DataPath() / "undo.path").c_str(), {lost.begin(), lost.end()});
  };
  crash();
  {
    KEnsemble third(FakeFactory());
    EXPECT_EQ(third.OfferRestore(), 1);
    EXPECT_NE(scripted.Find("Zandorine did not terminate correctly last time."), "");
    EXPECT_EQ(third.GetRoot().GetChildCount(), 3);  // the comment, Audio In and Audio Out
    EXPECT_FALSE(third.IsUnmodified());
    EXPECT_EQ(third.GetFileName(), "/songs/lost.ens");
    EXPECT_EQ(ReadRegInt("Undo", 0), -1);
    EXPECT_EQ(AnySnapshotFiles(DataPath()), 0);
  }
  crash();
  scripted.answer = IDCANCEL;
  {
    KEnsemble fourth(FakeFactory());
    EXPECT_EQ(fourth.OfferRestore(), 0);
    EXPECT_EQ(fourth.GetRoot().GetChildCount(), 0);
    EXPECT_EQ(AnySnapshotFiles(DataPath()), 0);
    EXPECT_EQ(ReadRegInt("Undo", 0), -1);
  }
  // A snapshot that cannot be read restores nothing: the ensemble stays empty and untitled,
  // so no save can put an empty ensemble over the user's file.
  crash();
  WriteBytes((DataPath() / "undo0.ens").c_str(), {1, 2, 3});
  scripted.answer = IDOK;
  {
    KEnsemble fifth(FakeFactory());
    EXPECT_EQ(fifth.OfferRestore(), 0);
    EXPECT_EQ(fifth.GetFileName(), "Untitled.ens");
    EXPECT_TRUE(fifth.IsUnmodified());
  }
}

// Two instances: the one on a.ens (the owner of the shared folder, in a child process) is
// killed while the other opens b.ens. The restore names a.ens, whatever "ActPath" says; a run
// that kept no document path restores an untitled ensemble.
TEST_F(UndoTest, RestoreNamesTheKilledInstancesFile) {
  const TStr a = PathOf("a.ens");
  const TStr b = PathOf("b.ens");
  ASSERT_TRUE(ensemble.SaveEnsemble(a));
  ASSERT_TRUE(ensemble.SaveEnsemble(b));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    KEnsemble first(FakeFactory());
    first.SetUndoType(2);
    const bool opened = first.OpenEnsemble(a, kFileEnsemble);
    first.GetRoot().InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, false);
    first.AddUndo(kUndoDeleteModules, nullptr, 0);  // the snapshot holds the comment
    const char done = opened && first.GetUndoHistory().Count() == 1 ? 1 : 0;
    (void)!write(ready[1], &done, 1);
    pause();  // until killed: no destructor runs
    _exit(0);
  }
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  ASSERT_EQ(done, 1);
  {
    KEnsemble second(FakeFactory());
    second.SetUndoType(2);
    ASSERT_TRUE(second.OpenEnsemble(b, kFileEnsemble));
    second.GetRoot().InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, true);
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_EQ(ReadRegStr("ActPath", ""), b);
  }
  close(ready[0]);
  close(ready[1]);
  const std::vector<uint8_t> left = ReadBytes((DataPath() / "undo0.ens").c_str());
  {
    KEnsemble third(FakeFactory());
    EXPECT_EQ(third.OfferRestore(), 1);
    EXPECT_EQ(third.GetFileName(), a);
    int comments = 0;  // the killed instance's ensemble came back
    for (int i = 0; i < third.GetRoot().GetChildCount(); ++i) {
      comments += third.GetRoot().GetChild(i)->GetIndex() == kComment;
    }
    EXPECT_EQ(comments, 1);
  }
  EXPECT_FALSE(fs::exists(DataPath() / "undo.path"));  // a normal end leaves none

  // The killed run kept no document path: the restore is untitled.
  WriteBytes((DataPath() / "undo0.ens").c_str(), left);
  WriteRegInt("Undo", 0);
  KEnsemble fourth(FakeFactory());
  EXPECT_EQ(fourth.OfferRestore(), 1);
  EXPECT_EQ(fourth.GetFileName(), KEnsemble::kUntitled);
}

// A data folder that cannot hold snapshots is reported once, naming it, and the history is
// off for the rest of the run: twenty edits, one box, nothing to undo.
TEST_F(UndoTest, AnUnusableFolderIsReportedOnceAndTurnsUndoOff) {
  const struct {
    const char* name;
    bool readOnly;  // else a file stands where the folder should be
  } cases[] = {{"a file in its way", false}, {"read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.readOnly && geteuid() == 0) continue;  // permissions do not stop the superuser
    const fs::path folder = root / c.name;
    if (c.readOnly) {
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      WriteBytes(folder.c_str(), {1});
    }
    WriteRegStr("HelpPath", folder.c_str());
    scripted.texts.clear();
    {
      KEnsemble other(FakeFactory());
      other.SetView(&view);
      other.SetUndoType(2);
      for (int i = 0; i < 20; ++i) {
        other.GetRoot().InsertModule(kGroupProcessing, kComment, kPlaceAtNewChild, true);
      }
      EXPECT_EQ(other.GetRoot().GetChildCount(), 20);
      EXPECT_FALSE(other.CanUndo());
      EXPECT_FALSE(other.IsUnmodified());
      ASSERT_EQ(scripted.texts.size(), 1u);
      EXPECT_NE(scripted.texts[0].find(folder.string()), std::string::npos);
      EXPECT_EQ(view.undoItem, "&Undo\tCtrl+Z");
      other.SetView(nullptr);
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  }
}

// Undo and Redo keep the ensemble's own name, whatever another instance wrote to "ActPath".
TEST_F(UndoTest, SnapshotsKeepTheEnsemblesName) {
  const TStr mine = PathOf("mine.ens");
  ASSERT_TRUE(ensemble.SaveEnsemble(mine));
  ensemble.OpenEnsemble(mine, kFileEnsemble);
  Step("A");
  WriteRegStr("ActPath", "/other/instance.ens");
  ensemble.Undo();
  EXPECT_EQ(ensemble.GetFileName(), mine);
  ensemble.Redo();
  EXPECT_EQ(ensemble.GetFileName(), mine);
  EXPECT_EQ(ReadRegStr("ActPath", ""), mine);
}

// Snapshots and the ring's document file are the program's own: a link of their name in the
// data folder is replaced, and the file it names is never written.
TEST_F(UndoTest, SnapshotsReplaceALinkOfTheirName) {
  const fs::path victim = root / "victim.ens";
  std::ofstream(victim) << "precious";
  fs::create_directories(DataPath());
  for (const char* name : {"undo.path", "undo0.ens", "undo1.ens", "undo2.ens", "undo3.ens",
                           "undo-1.ens", "undo-2.ens"}) {
    fs::create_symlink(victim, DataPath() / name);
  }
  Step("A");
  Step("B");
  ensemble.Undo();
  ensemble.Redo();
  EXPECT_EQ(Names(), "AB");
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

}  // namespace
