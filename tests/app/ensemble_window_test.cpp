// The main window's life cycle: first start, start-up files, crash restore, remembered MIDI
// inputs, placement, the save query against losing work, closing in the plug-in; a held
// computer-keyboard key plays one note.
// Before Qt, whose "slots" keyword the thread's fields would meet.
#include "engine/midi_thread.h"
// Then the rest.
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "model/data_folder.h"
#include "model/files.h"
#include "model/settings.h"
#include "panels/ctrl_box.h"
#include "platform/ui/window_qt.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_test_main.h"

namespace {

namespace fs = std::filesystem;

class EnsembleWindow : public AppFixture {
 protected:
  // Saves an ensemble with one module more than New gives under `name` and returns its path.
  TStr SavedEnsemble(const char* name) {
    Start();
    AddModule();
    const TStr path = PathOf(name);
    EXPECT_TRUE(Ensemble().SaveEnsemble(path));
    EXPECT_TRUE(Close());
    return path;
  }
};

// First start without settings: the default place, a new untitled ensemble from the shipped
// template with the port's audio modules, the data files written, the control box beside.
TEST_F(EnsembleWindow, FirstStartRunsNew) {
  Start();
  EXPECT_EQ(window->Attr.X, 40);
  EXPECT_EQ(window->Attr.Y, 40);
  EXPECT_EQ(window->Attr.W, 600);
  EXPECT_EQ(window->Attr.H, 440);
  EXPECT_EQ(window->GetCaption(), "Zandorine - Untitled.ens");
  EXPECT_EQ(Ensemble().GetFileName(), "Untitled.ens");
  EXPECT_EQ(ReadRegStr("ActPath", ""), "Untitled.ens");
  ASSERT_EQ(Root().GetChildCount(), 2);  // Audio In, Audio Out
  EXPECT_TRUE(Ensemble().IsUnmodified());
  EXPECT_EQ(prompter.texts.size(), 0u) << prompter.texts[0];
  EXPECT_TRUE(FileExists(NewEnsembleTemplatePath()));
  EXPECT_TRUE(FileExists(DataFolder() + "/help/index.html"));
  EXPECT_TRUE(FileExists(DataFolder() + "/help/modules.html"));
  ASSERT_NE(window->GetCtrlBox(), nullptr);
  EXPECT_TRUE(window->GetCtrlBox()->IsShown());
  EXPECT_EQ(window->GetCheckedRateItem(), kCmRate6);
  EXPECT_TRUE(SaveScreenshot(window->GetWidget()->grab().toImage(), "main-window"));
}

// "ReloadLastEns" (on by default) reopens "ActPath"; the untitled name runs New instead, and
// so does the option off.
TEST_F(EnsembleWindow, StartUpReopensTheLastEnsemble) {
  const TStr path = SavedEnsemble("last.ens");
  WriteRegStr("ActPath", path);
  Start();
  EXPECT_EQ(Ensemble().GetFileName(), path);
  EXPECT_EQ(window->GetCaption(), "Zandorine - last.ens");
  EXPECT_EQ(Root().GetChildCount(), 3);
  ASSERT_TRUE(Close());

  WriteRegInt("ReloadLastEns", 0);
  Start();
  EXPECT_EQ(Ensemble().GetFileName(), "Untitled.ens");
  EXPECT_EQ(Root().GetChildCount(), 2);
}

// A file named on the command line opens instead of the last one.
TEST_F(EnsembleWindow, StartUpOpensTheCommandLineFile) {
  const TStr path = SavedEnsemble("named.ens");
  WriteRegStr("ActPath", "/nowhere/else.ens");
  setup.startupFile = path;
  Start();
  EXPECT_EQ(Ensemble().GetFileName(), path);
  EXPECT_EQ(ReadRegStr("ActPath", ""), path);
  EXPECT_EQ(prompter.texts.size(), 0u);
}

// An undo snapshot left by a run that ended abnormally is offered first; restored, it keeps
// the name of the file that run worked on and counts as changed.
TEST_F(EnsembleWindow, StartUpOffersTheCrashRestore) {
  const TStr path = SavedEnsemble("worked.ens");
  WriteRegStr("ActPath", path);
  // A run that ends abnormally leaves its newest snapshot, its number and the name of its
  // document behind.
  Start();
  AddModule();  // the snapshot before the insert holds the file's three modules
  const int newest = ReadRegInt("Undo", -1);
  const TStr snapshot = DataFolder() + "/undo" + TStr(std::to_string(newest).c_str()) + ".ens";
  const TStr document = DataFolder() + "/undo.path";
  ASSERT_TRUE(FileExists(snapshot));
  ASSERT_TRUE(FileExists(document));
  fs::copy_file(snapshot.CStr(), PathOf("kept.ens").CStr());
  fs::copy_file(document.CStr(), PathOf("kept.path").CStr());
  prompter.answers = {IDNO};
  ASSERT_TRUE(Close());
  fs::copy_file(PathOf("kept.ens").CStr(), snapshot.CStr());
  fs::copy_file(PathOf("kept.path").CStr(), document.CStr());
  WriteRegInt("Undo", newest);

  prompter.texts.clear();
  prompter.answers = {IDOK};
  Start();
  EXPECT_EQ(prompter.Count("Zandorine did not terminate correctly last time."), 1);
  EXPECT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(Ensemble().GetFileName(), path);
  EXPECT_EQ(Root().GetChildCount(), 3);
  EXPECT_FALSE(Ensemble().IsUnmodified());
  EXPECT_EQ(ReadRegStr("ActPath", ""), path);
}

// Three remembered inputs of which the second is gone: after a start and an exit the
// settings keep the other two, in order.
TEST_F(EnsembleWindow, AMissingMidiInputIsDropped) {
  WriteRegStr("Midi1", "Keys");
  WriteRegStr("Midi2", "Gone");
  WriteRegStr("Midi3", "Pads");
  midiInputs = {"Keys", "Pads"};
  Start();
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadRegStr("Midi1", ""), "Keys");
  EXPECT_EQ(ReadRegStr("Midi2", ""), "Pads");
  EXPECT_EQ(ReadRegStr("Midi3", "none"), "none");
}

// The place is kept across runs; a place that no screen shows gives the default.
TEST_F(EnsembleWindow, PlacementIsKeptAndCheckedAgainstTheScreens) {
  WriteRegInt("MainX", 100);
  WriteRegInt("MainY", 120);
  WriteRegInt("MainW", 500);
  WriteRegInt("MainH", 300);
  Start();
  EXPECT_EQ(window->Attr.X, 100);
  EXPECT_EQ(window->Attr.W, 500);
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadRegInt("MainY", 0), 120);
  EXPECT_EQ(ReadRegInt("MainH", 0), 300);

  WriteRegInt("MainX", 3000);  // a screen unplugged since
  Start();
  EXPECT_EQ(window->Attr.X, 40);
  EXPECT_EQ(window->Attr.Y, 40);
  EXPECT_EQ(window->Attr.W, 600);
}

// How the user answers the save query, how Save As ends, and what the command does.
struct LossCase {
  const char* name;
  int answer;         // the save query's answer
  bool saveAsTarget;  // Save As gets a path (else it is cancelled)
  bool badFolder;     // ... in a folder that cannot be written
  int command;        // kCmNew, kCmOpen, 0 close
};

class SaveQueryLoss : public EnsembleWindow, public ::testing::WithParamInterface<LossCase> {};

// Every way the save fails or is cancelled stops the command: nothing unsaved is lost and no
// file is touched.
TEST_P(SaveQueryLoss, NothingUnsavedIsLost) {
  const LossCase& c = GetParam();
  const TStr other = SavedEnsemble("other.ens");
  const auto otherTime = fs::last_write_time(other.CStr());
  Start();
  AddModule();
  const int children = Root().GetChildCount();
  prompter.answers = {c.answer};
  if (c.saveAsTarget) {
    prompter.savePath = c.badFolder ? PathOf("not-a-folder/song.ens") : PathOf("song.ens");
    if (c.badFolder) std::ofstream(PathOf("not-a-folder").CStr()) << "a file";
  }
  prompter.openPath = other;
  if (c.command) {
    window->RouteCommand(c.command);
  } else {
    window->CloseWindow();
    EXPECT_NE(window->GetHandle(), 0u);
  }
  EXPECT_EQ(prompter.Count("Save changes to Untitled.ens ?"), 1);
  EXPECT_EQ(Root().GetChildCount(), children);
  EXPECT_FALSE(Ensemble().IsUnmodified());
  EXPECT_EQ(Ensemble().GetFileName(), "Untitled.ens");
  EXPECT_FALSE(FileExists(PathOf("song.ens")));
  EXPECT_EQ(fs::last_write_time(other.CStr()), otherTime);
}

INSTANTIATE_TEST_SUITE_P(
    , SaveQueryLoss,
    ::testing::Values(LossCase{"NewSaveAsCancelled", IDYES, false, false, kCmNew},
                      LossCase{"OpenSaveAsCancelled", IDYES, false, false, kCmOpen},
                      LossCase{"CloseSaveAsCancelled", IDYES, false, false, 0},
                      LossCase{"NewUnwritable", IDYES, true, true, kCmNew},
                      LossCase{"OpenUnwritable", IDYES, true, true, kCmOpen},
                      LossCase{"CloseUnwritable", IDYES, true, true, 0},
                      LossCase{"NewEscape", IDCANCEL, true, false, kCmNew},
                      LossCase{"OpenEscape", IDCANCEL, true, false, kCmOpen},
                      LossCase{"CloseEscape", IDCANCEL, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// No discards the changes as asked; Yes with a name saves them first. The box offers Cancel,
// which Esc and its close button answer.
TEST_F(EnsembleWindow, NoDiscardsAndYesSaves) {
  Start();
  AddModule();
  prompter.answers = {IDNO};
  window->RouteCommand(kCmNew);
  ASSERT_EQ(prompter.styles.size(), 1u);
  EXPECT_EQ(prompter.styles[0] & MB_TYPEMASK, MB_YESNOCANCEL);
  EXPECT_EQ(Root().GetChildCount(), 2);
  EXPECT_TRUE(Ensemble().IsUnmodified());

  AddModule();
  prompter.answers = {IDYES};
  prompter.savePath = PathOf("kept.ens");
  window->RouteCommand(kCmNew);
  EXPECT_EQ(Root().GetChildCount(), 2);
  EXPECT_TRUE(FileExists(PathOf("kept.ens")));
  EXPECT_EQ(Ensemble().GetRecentFiles().GetEntry(0), PathOf("kept.ens"));
}

// A long file name is asked about whole.
TEST_F(EnsembleWindow, TheSaveQueryNamesTheWholeFile) {
  const std::string folder = std::string(PathOf("").CStr()) + std::string(100, 'd') + "/" +
                             std::string(100, 'e') + "/" + std::string(100, 'f');
  fs::create_directories(folder);
  Start();
  AddModule();
  ASSERT_TRUE(Ensemble().SaveEnsemble((folder + "/long.ens").c_str()));
  prompter.savePath = (folder + "/long.ens").c_str();
  ASSERT_TRUE(Ensemble().SaveAs());
  AddModule();
  prompter.answers = {IDCANCEL};
  window->RouteCommand(kCmNew);
  EXPECT_EQ(prompter.Count("Save changes to " + folder + "/long.ens ?"), 1);
}

// The plug-in refuses to close from inside until its host allows it; then only a changed
// ensemble is asked about.
TEST_F(EnsembleWindow, ThePlugInClosesOnlyWhenAllowed) {
  setup.mode = TAppMode::PlugIn;
  setup.portKinds = {kDriverHost};
  setup.mainMenu = PlugInMainMenu();
  Start();
  window->CloseWindow();
  EXPECT_NE(window->GetHandle(), 0u);
  ASSERT_EQ(prompter.captions.size(), 1u);
  EXPECT_EQ(prompter.captions[0], "Warning !");
  EXPECT_EQ(prompter.texts[0],
            "You cannot close Zandorine-PlugIn here !\nPlease close Zandorine-PlugIn from "
            "outside.");
  window->AllowClose();
  EXPECT_TRUE(Close());
  EXPECT_EQ(prompter.texts.size(), 1u);
}

// Settings that cannot be written (here a file stands where their folder should be) are told
// once in a run, however many writes the start, the work and the exit make.
TEST_F(EnsembleWindow, UnwritableSettingsAreToldOnce) {
  fs::remove_all(root / "config");
  std::ofstream(root / "config") << "x";
  OpenAppRegKey("Software\\Velloran\\Zandorine15");
  Start();
  AddModule();
  EXPECT_TRUE(Ensemble().SaveEnsemble(PathOf("song.ens")));
  EXPECT_TRUE(Close());
  EXPECT_EQ(prompter.Count("The settings could not be written to " +
                           (root / "config/Zandorine15/settings").string()),
            1);
  EXPECT_EQ(prompter.Count("The settings could not be written"), 1);
}

// A key held with the desktop's auto-repeat, the toolkit missing the repeat flag of each
// release and press pair: one note on while it is held, one note off when it goes up.
TEST_F(EnsembleWindow, AHeldKeyPlaysOneNote) {
  Start();
  KMidiThread& thread = MidiThreadOf(Ensemble());
  thread.Stop();  // the messages stay in its queue
  auto* structure = dynamic_cast<TWindow*>(Root().GetStructureWindow());
  ASSERT_NE(structure, nullptr);
  QWidget* widget = structure->GetWidget()->Area();
  constexpr quint32 kNativeZ = 0x2C + 8;  // the scan code of Z as X11 reports it
  auto send = [&](QEvent::Type type, bool repeat) {
    QKeyEvent event(type, Qt::Key_Z, Qt::NoModifier, kNativeZ, 'z', 0, "z", repeat);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::KeyPress, false);
  for (int i = 0; i < 30; ++i) {
    const bool flagged = i % 3 == 0;  // now and then the toolkit sees the pair
    send(QEvent::KeyRelease, flagged);
    send(QEvent::KeyPress, flagged);
  }
  send(QEvent::KeyRelease, false);
  QTest::qWait(key_release_hold::kWaitMs * 3);

  std::vector<std::pair<int, int>> notes;
  TThreadMsg msg;
  while (thread.GetQueue().Peek(msg, true)) {
    notes.emplace_back((msg.lParam >> 8) & 0xFF, (msg.lParam >> 16) & 0xFF);
  }
  using Note = std::pair<int, int>;
  EXPECT_EQ(notes, (std::vector<Note>{{48, 80}, {48, 0}}));
}

// The main window cannot be squashed below its menu and some room for the structure; the
// control box is exactly as large as its bars, cannot be resized, and is wide enough for its
// caption.
TEST_F(EnsembleWindow, TheWindowsKeepAUsableSize) {
  Start();
  QWidget& main = *window->GetWidget();
  auto* menu = main.findChild<QMenuBar*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(main.minimumWidth(), menu->sizeHint().width());
  EXPECT_GE(main.minimumHeight(), menu->sizeHint().height() + 48);
  main.resize(10, 4);
  EXPECT_GE(main.height(), main.minimumHeight());

  auto& box = dynamic_cast<TWindow&>(*window->GetCtrlBox());
  QWidget& boxWidget = *box.GetWidget();
  EXPECT_EQ(boxWidget.minimumSize(), boxWidget.maximumSize());  // not resizable
  EXPECT_EQ(boxWidget.height(), box.GetWidget()->Area()->y());  // nothing below the bars
  QFont title = QApplication::font();
  title.setBold(true);
  const QFontMetrics metrics(title);
  EXPECT_GE(boxWidget.width(),
            metrics.horizontalAdvance(boxWidget.windowTitle()) + 4 * metrics.height());
  EXPECT_TRUE(SaveScreenshot(boxWidget.grab().toImage(), "control-box-size"));
}

}  // namespace
