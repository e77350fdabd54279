// The main window's commands: enablers, the sample rate, the audio port, files and recent
// files, the client's edit commands, the single-port menu, help.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/help.h"
#include "app/window_maker.h"
#include "model/data_folder.h"
#include "model/files.h"
#include "model/kind_ids.h"
#include "model/settings.h"
#include "panels/ctrl_box.h"
#include "platform/ui/menu.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

class EnsembleCommands : public AppFixture {
 protected:
  IAudioInOut& Port() { return Ensemble().GetAudioInOut(); }
  TMenuPtr RateMenu() { return window->GetMenu()->GetSubMenu(3)->GetSubMenu(3); }
};

// Save needs a change; Undo a step; Cut, Copy and Delete a selection without the audio
// modules; Paste the clipboard file; CPU usage a running port; the port items a usable port.
TEST_F(EnsembleCommands, Enablers) {
  Start();
  EXPECT_FALSE(Enabled(kCmSave));
  EXPECT_FALSE(Enabled(kCmUndo));
  EXPECT_FALSE(Enabled(kCmEditCut));
  KSModul& saw = AddModule();
  EXPECT_TRUE(Enabled(kCmSave));
  EXPECT_TRUE(Enabled(kCmUndo));
  EXPECT_FALSE(Enabled(kCmRedo));
  Root().DeselectAll();
  saw.Select();
  for (int id : {kCmEditCut, kCmEditCopy, kCmEditDelete}) EXPECT_TRUE(Enabled(id)) << id;
  Ensemble().GetAudioIn()->Select();
  for (int id : {kCmEditCut, kCmEditCopy, kCmEditDelete}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kCmEditSelectAll));

  EXPECT_FALSE(Enabled(kCmEditPaste));
  std::ofstream(ClipboardPath().CStr()) << "x";
  EXPECT_TRUE(Enabled(kCmEditPaste));

  EXPECT_TRUE(Enabled(kCmMeasureCpuUsage));
  Port().Suspend();
  EXPECT_FALSE(Enabled(kCmMeasureCpuUsage));
  Port().Resume();

  EXPECT_FALSE(Enabled(kCmAudioSettings));  // the silent port has no settings dialog
  for (int id : {kCmAudioPortBoard, kCmAudioPortAudiowerk, kCmAudioPortSoundcard}) {
    EXPECT_FALSE(Enabled(id)) << id;
  }
  EXPECT_TRUE(Enabled(kCmMidiSettings));
  EXPECT_TRUE(Enabled(kCmPreferences));
  EXPECT_TRUE(Enabled(kCmHelp));
}

// Rate command kCmRate9 on the wave list: port code 6 (33075 Hz), checked in the menu, selected
// in the control box, an undo step.
TEST_F(EnsembleCommands, RateCommandSetsPortMenuAndBox) {
  Start();
  window->RouteCommand(kCmRate9);
  EXPECT_EQ(Port().GetRate(), 6);
  EXPECT_EQ(Checked(kCmRate9), 1);
  EXPECT_EQ(Checked(kCmRate6), 0);
  EXPECT_EQ(window->GetCtrlBox()->GetRateSelection(), 1);
  EXPECT_EQ(Ensemble().GetRateCommand(), kCmRate9);
  EXPECT_TRUE(Enabled(kCmUndo));
  window->RouteCommand(kCmRate2);
  EXPECT_EQ(Port().GetRate(), 13);
  EXPECT_EQ(window->GetCtrlBox()->GetRateSelection(), 5);
}

// A switch to a port with board rates: the rate menu and the box's list show the 13 board
// rates, 132300 Hz (kCmRate2) becomes 80000 Hz (kCmRate3), the port item is checked; CPU usage is
// measured on demand.
TEST_F(EnsembleCommands, SwitchingToABoardRatePort) {
  UsableFakeKinds() = {kDriverBoard};
  Start();
  EXPECT_TRUE(Enabled(kCmAudioPortBoard));
  EXPECT_FALSE(Enabled(kCmAudioPortAudiowerk));
  EXPECT_EQ(RateMenu()->GetMenuItemCount(), 6);
  window->RouteCommand(kCmRate2);
  window->RouteCommand(kCmAudioPortBoard);
  EXPECT_EQ(Port().GetKind(), kDriverBoard);
  EXPECT_EQ(Checked(kCmAudioPortBoard), 1);
  EXPECT_TRUE(window->ShowsBoardRates());
  EXPECT_EQ(RateMenu()->GetMenuItemCount(), 13);
  EXPECT_EQ(window->GetCtrlBox()->GetRateItems().size(), 13u);
  EXPECT_EQ(Ensemble().GetRateCommand(), kCmRate3);
  EXPECT_EQ(Checked(kCmRate3), 1);
  EXPECT_EQ(Port().GetRate(), 12);
  EXPECT_EQ(window->GetCtrlBox()->GetRateSelection(), 12);

  EXPECT_EQ(Checked(kCmMeasureCpuUsage), 0);
  window->RouteCommand(kCmMeasureCpuUsage);
  EXPECT_EQ(Checked(kCmMeasureCpuUsage), 1);
  window->RouteCommand(kCmMeasureCpuUsage);
  EXPECT_EQ(Checked(kCmMeasureCpuUsage), 0);
}

// The plug-in names the six wave rates after the host's rate; kCmRate6 is checked.
TEST_F(EnsembleCommands, HostRateNames) {
  Start();
  const TStr texts[] = {"24000 Hz", "36000 Hz", "48000 Hz", "72000 Hz", "96000 Hz", "144000 Hz"};
  window->SetSampleRateNames(texts);
  EXPECT_EQ(MenuText(kCmRate6), "48000 Hz");
  EXPECT_EQ(MenuText(kCmRate2), "144000 Hz");
  EXPECT_EQ(Checked(kCmRate6), 1);
  EXPECT_EQ(RateMenu()->GetMenuItemCount(), 6);
  window->GetCtrlBox()->SetRateTexts(texts);
  EXPECT_EQ(window->GetCtrlBox()->GetRateItems()[2], "48000 Hz");
}

// A port with a settings dialog offers it from the menu, with the flag set.
TEST_F(EnsembleCommands, AudioSettingsOpenThePortsDialog) {
  FakePortSettings().settingsDialog = true;
  Start();
  EXPECT_TRUE(Enabled(kCmAudioSettings));
  window->RouteCommand(kCmAudioSettings);
  EXPECT_EQ(dynamic_cast<TFakePort&>(Port()).settingsShown, std::vector<int>{1});
}

// Save of an untitled ensemble runs Save As; the name then heads the recent files, shows in
// the caption and the File menu, and reopens from there; the ninth and tenth recent-file
// commands do nothing.
TEST_F(EnsembleCommands, SaveAsAndRecentFiles) {
  Start();
  AddModule();
  prompter.savePath = PathOf("song.ens");
  window->RouteCommand(kCmSave);
  EXPECT_TRUE(FileExists(PathOf("song.ens")));
  EXPECT_EQ(window->GetCaption(), "Zandorine - song.ens");
  EXPECT_NE(std::string(MenuText(kCmFirstRecent).CStr()).find("song.ens"), std::string::npos);
  EXPECT_EQ(ReadRegStr("ActPath", ""), PathOf("song.ens"));

  window->RouteCommand(kCmNew);
  EXPECT_EQ(Root().GetChildCount(), 2);
  window->RouteCommand(kCmFirstRecent + 8);
  window->RouteCommand(kCmLastRecent);
  EXPECT_EQ(Root().GetChildCount(), 2);
  window->RouteCommand(kCmFirstRecent);
  EXPECT_EQ(Root().GetChildCount(), 3);
  EXPECT_EQ(Ensemble().GetFileName(), PathOf("song.ens"));
  EXPECT_EQ(prompter.texts.size(), 0u);
}

// Open starts in the home folder, then in the folder chosen last.
TEST_F(EnsembleCommands, OpenKeepsItsFolder) {
  Start();
  AddModule();
  ASSERT_TRUE(Ensemble().SaveEnsemble(PathOf("a.ens")));
  prompter.openPath = PathOf("a.ens");
  window->RouteCommand(kCmOpen);
  EXPECT_EQ(prompter.openedIn, HomeFolder());
  EXPECT_EQ(Ensemble().GetFileName(), PathOf("a.ens"));
  EXPECT_EQ(ReadRegStr("WorkPath", ""), DirOfPath(PathOf("a.ens")));
  window->RouteCommand(kCmOpen);
  EXPECT_EQ(prompter.openedIn, DirOfPath(PathOf("a.ens")));
}

// Open with an instrument or macro file inserts it into the root, however recently a macro's
// structure window had the focus, with the audio paused while the file is read.
TEST_F(EnsembleCommands, OpenInsertsInstrumentAndMacroFilesIntoTheRoot) {
  Start();
  KSModul& macro = AddModule(kGroupMacro, 0);
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  instrument.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
  ASSERT_TRUE(instrument.SaveToFile(PathOf("piano.ism")));
  ASSERT_TRUE(macro.SaveToFile(PathOf("empty.mdl")));
  macro.OpenStructure();
  Pump();
  auto& port = dynamic_cast<TFakePort&>(Port());
  for (const char* name : {"piano.ism", "empty.mdl"}) {
    const int children = Root().GetChildCount();
    const int pauses = port.pauses;
    prompter.openPath = PathOf(name);
    window->RouteCommand(kCmOpen);
    EXPECT_EQ(Root().GetChildCount(), children + 1) << name;
    EXPECT_EQ(macro.GetChildCount(), 0) << name;
    EXPECT_EQ(port.pauses, pauses + 1) << name;
    EXPECT_FALSE(Port().IsSuspended()) << name;
  }
  EXPECT_EQ(prompter.Count("Save changes"), 0);
}

// The edit commands go to the client as its own commands.
class RecordingClient final : public TWindow, public IStructureWindow {
 public:
  explicit RecordingClient(TFrameWindow& frame) : TWindow(&frame) { frame.SetClientWindow(this); }
  IShapeWindow* CreateShapeWindow(KSModul&) override { return nullptr; }
  void Refresh() override {}
  KSModul* InsertFromFile(const TStr&) override { return nullptr; }
  void SetCaption(const TStr&) override {}
  void Destroy() override {
    dynamic_cast<TFrameWindow*>(GetParent())->SetClientWindow(nullptr);
    ShutDownWindow();
  }
  bool Find(TEventInfo& info) override {
    if (info.Kind == TEventKind::Command && info.Id >= kCmStructurePaste &&
        info.Id <= kCmStructureSelectAll) {
      info.Self = this;
      info.Thunk = [](void* self, TEventInfo& i) {
        static_cast<RecordingClient*>(self)->commands.push_back(i.Id);
      };
      return true;
    }
    return TWindow::Find(info);
  }
  std::vector<int> commands;
};

class RecordingMaker final : public TWindowMaker {
 public:
  using TWindowMaker::TWindowMaker;
  IStructureWindow* MakeStructureWindow(KSModul&) override {
    client = new RecordingClient(mainWindow);
    client->Create();
    return client;
  }
  RecordingClient* client = nullptr;
};

TEST_F(EnsembleCommands, EditCommandsGoToTheClient) {
  RecordingMaker* maker = nullptr;
  setup.newWindowMaker = [&](TFrameWindow& frame, KEnsemble& e) {
    auto made = std::make_unique<RecordingMaker>(frame, e);
    maker = made.get();
    return made;
  };
  Start();
  for (int id = kCmEditCut; id <= kCmEditSelectAll; ++id) window->RouteCommand(id);
  EXPECT_EQ(maker->client->commands,
            (std::vector<int>{kCmStructureCut, kCmStructureCopy, kCmStructurePaste,
                              kCmStructureDelete, kCmStructureSelectAll}));
}

// A build with one port kind has no "Audio &Port" pop-up and, for a port without settings,
// no "Au&dio Settings..."; "&Undo" stays. The standalone keeps the item (greyed).
TEST_F(EnsembleCommands, SinglePortMenu) {
  setup.mode = TAppMode::PlugIn;
  setup.portKinds = {kDriverHost};
  setup.mainMenu = PlugInMainMenu();
  Start();
  const TMenuPtr system = window->GetMenu()->GetSubMenu(3);
  EXPECT_EQ(window->GetMenu()->GetMenuState(kCmAudioPortActiveMovie, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_EQ(window->GetMenu()->GetMenuState(kCmAudioSettings, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_NE(window->GetMenu()->GetMenuState(kCmUndo, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_NE(window->GetMenu()->GetMenuState(kCmMidiSettings, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_EQ(system->GetMenuString(3, MF_BYPOSITION), "&Sample Rate");
  window->AllowClose();
  ASSERT_TRUE(Close());

  setup.mode = TAppMode::Standalone;
  setup.portKinds = {kDriverBoard, kDriverAudioWerk, kDriverMultiMedia};
  setup.mainMenu = StandaloneMainMenu();
  Start();
  EXPECT_NE(window->GetMenu()->GetMenuState(kCmAudioSettings, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_NE(window->GetMenu()->GetMenuState(kCmAudioPortSoundcard, MF_BYCOMMAND), kNoMenuItem);
}

// Help opens the first page in the browser; when that fails a box names the file.
TEST_F(EnsembleCommands, HelpOpensTheIndexPage) {
  Start();
  window->RouteCommand(kCmHelp);
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(desktop.opened[0], std::string(DataFolder().CStr()) + "/help/index.html");
  desktop.opens = false;
  window->RouteCommand(kCmHelp);
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_NE(prompter.texts[0].find("/help/index.html"), std::string::npos);
}

// The data files are written when missing or different, and left alone when equal.
TEST_F(EnsembleCommands, DataFilesAreRefreshed) {
  const TStr folder = PathOf("data");
  ASSERT_TRUE(InstallDataFiles(folder));
  const fs::path index = fs::path(folder.CStr()) / "help/index.html";
  std::ofstream(index) << "old";
  const fs::path keys = fs::path(folder.CStr()) / "help/keys.html";
  const auto keysTime = fs::last_write_time(keys);
  ASSERT_TRUE(InstallDataFiles(folder));
  EXPECT_GT(fs::file_size(index), 100u);
  EXPECT_EQ(fs::last_write_time(keys), keysTime);
  std::ifstream modules(fs::path(folder.CStr()) / "help/modules.html");
  const std::string page((std::istreambuf_iterator<char>(modules)), {});
  EXPECT_NE(page.find("<h3>Sawtooth</h3>"), std::string::npos);
}

// The template is the user's once written: an edited one and a link of its name stay as they
// are. The help pages are the program's: a link of a page's name is replaced by the page. What
// a link names is never written.
TEST_F(EnsembleCommands, DataFilesNeverWriteThroughALink) {
  const fs::path folder = root / "own";
  const fs::path victim = root / "victim.txt";
  std::ofstream(victim) << "precious";
  fs::create_directories(folder / "help");
  fs::create_symlink(victim, folder / "new.ens");
  fs::create_symlink(victim, folder / "help/index.html");
  ASSERT_TRUE(InstallDataFiles(folder.c_str()));
  EXPECT_TRUE(fs::is_symlink(folder / "new.ens"));
  EXPECT_FALSE(fs::is_symlink(folder / "help/index.html"));
  EXPECT_GT(fs::file_size(folder / "help/index.html"), 100u);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");

  fs::remove(folder / "new.ens");
  std::ofstream(folder / "new.ens") << "edited";
  ASSERT_TRUE(InstallDataFiles(folder.c_str()));
  EXPECT_EQ(fs::file_size(folder / "new.ens"), 6u);
}

// A data folder named by an empty or relative "HelpPath" is not taken: start writes no data
// file into the working folder and the exit deletes no clipboard there. The exit removes a
// link named like the clipboard in the data folder, not the file it names.
TEST_F(EnsembleCommands, ARelativeDataFolderLeavesTheWorkingFolderAlone) {
  const fs::path work = root / "work";
  const fs::path victim = root / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path before = fs::current_path();
  for (const char* helpPath : {"", ".", "work"}) {
    SCOPED_TRACE(helpPath);
    fs::create_directories(work);
    std::ofstream(work / "paste.mdl") << "mine";
    fs::current_path(helpPath[0] == 'w' ? root : work);
    WriteRegStr("HelpPath", helpPath);
    Start();
    fs::create_symlink(victim, DataPath() / "paste.mdl");
    EXPECT_TRUE(Close());
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(work / "new.ens"));
    EXPECT_FALSE(fs::exists(work / "help"));
    EXPECT_TRUE(fs::exists(work / "paste.mdl"));
    EXPECT_FALSE(fs::is_symlink(DataPath() / "paste.mdl"));
    EXPECT_TRUE(fs::exists(DataPath() / "new.ens"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    fs::remove_all(work);
  }
}

}  // namespace
