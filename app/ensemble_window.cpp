// The main window's life cycle: construction, set-up, start-up, the save query, closing and
// the settings it writes back; the views it implements for the model.
#include "app/ensemble_window.h"

#include <string>
#include <vector>

#include "app/start_dlg.h"
#include "app/window_maker.h"
#include "base/prompter.h"
#include "engine/engine_face.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "panels/ctrl_box.h"
#include "panels/panel_frame.h"
#include "platform/ui/desktop.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "shell/frame_window.h"
#include "shell/trace_wnd.h"
#include "structure/structure_windows.h"

namespace {

constexpr const char* kUntitled = "Untitled.ens";
constexpr const char* kCaptionPrefix = "Zandorine - ";
constexpr TRect kDefaultPlacement{40, 40, 40 + 600, 40 + 440};
constexpr int kMaxRememberedInputs = 10;
constexpr int kSystemPopup = 3;   // "&System" in the menu bar
constexpr int kRatePosition = 3;  // the rate pop-up's place in "&System"
constexpr int kStartRateIndex = 6;

int PositionOf(const TMenu& menu, int id) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (menu.GetMenuItemID(i) == id) return i;
  }
  return -1;
}

TStr SettingName(const char* stem, int n) {
  return TStr(stem) + TStr(std::to_string(n).c_str());
}

TWindow* TopLevelOf(TWindow* window) {
  while (window && !window->IsTopLevel() && window->GetParent()) window = window->GetParent();
  return window;
}

// A module's panel frame or (but for the root's, the main window's client) structure window.
TWindow* ModuleWindow(const KSModul& module, bool panel) {
  if (panel) return dynamic_cast<TWindow*>(module.GetPanelFrame());
  return module.GetParent() ? dynamic_cast<TWindow*>(module.GetStructureWindow()) : nullptr;
}

}  // namespace

TEnsembleWindow::TEnsembleWindow(const TStr& caption, const TAppSetup& setup) : setup(setup) {
  TFrameWindow::Init(nullptr, caption.CStr(), nullptr);
  TWnd::Init(nullptr);
  Attr.Style = WS_OVERLAPPEDWINDOW;
  CreateTraceWnd();
  midiBackend = setup.newMidiBackend ? setup.newMidiBackend() : NewMidiBackend();
  ensemble = std::make_unique<KEnsemble>(setup.engine ? *setup.engine : EngineFactory());
  AttachMidi(*ensemble, *midiBackend);
  ensemble->SetUiMailbox(&mailbox);
  ensemble->SetWindow(this);
  ensemble->SetView(this);
  ReadRememberedInputs();
  ReadPlacement();
  LoadAccelerators(kCtrlBoxAccelId);
}

TEnsembleWindow::~TEnsembleWindow() {
  DeleteFileIfExists(ClipboardPath());
  WriteRegInt("MainX", Attr.X);
  WriteRegInt("MainY", Attr.Y);
  WriteRegInt("MainW", Attr.W);
  WriteRegInt("MainH", Attr.H);
  WriteRememberedInputs();
  ensemble->GetRecentFiles().AttachMenu(nullptr);
  if (ctrlBox) ctrlBox->Destroy();
  ctrlBox = nullptr;
  ensemble->SetWindowMaker(nullptr);
  ensemble.reset();  // stops the MIDI thread before the mailbox and the backend go
  maker.reset();
  DestroyTraceWnd();
}

// "Midi1", "Midi2", ... up to the first empty name; a device that no longer opens is dropped.
// Without any stored name the MIDI thread makes its first-start choice.
void TEnsembleWindow::ReadRememberedInputs() {
  std::vector<std::string> kept;
  bool stored = false;
  for (int n = 1;; ++n) {
    const TStr name = ReadRegStr(SettingName("Midi", n).CStr(), TStr());
    if (name.IsEmpty()) break;
    stored = true;
    if (MidiInputOpens(*ensemble, *midiBackend, name.CStr())) kept.emplace_back(name.CStr());
  }
  if (stored) SetRememberedMidiInputs(*ensemble, std::move(kept));
}

void TEnsembleWindow::WriteRememberedInputs() {
  for (int n = 1; n <= kMaxRememberedInputs; ++n) DeleteRegValue(SettingName("Midi", n).CStr());
  const auto remembered = RememberedMidiInputs(*ensemble);
  if (!remembered) return;
  int n = 0;
  for (const std::string& name : *remembered) {
    WriteRegStr(SettingName("Midi", ++n).CStr(), name.c_str());
  }
}

// A stored placement that no screen shows any more (a monitor was unplugged) would hide the
// window: it starts at the default place instead.
void TEnsembleWindow::ReadPlacement() {
  TRect placement(ReadRegInt("MainX", kDefaultPlacement.left),
                  ReadRegInt("MainY", kDefaultPlacement.top), 0, 0);
  placement.right = placement.left + ReadRegInt("MainW", kDefaultPlacement.Width());
  placement.bottom = placement.top + ReadRegInt("MainH", kDefaultPlacement.Height());
  if (placement.Width() <= 0 || placement.Height() <= 0 || !Desktop().IsOnScreen(placement)) {
    placement = kDefaultPlacement;
  }
  Attr.X = placement.left;
  Attr.Y = placement.top;
  Attr.W = placement.Width();
  Attr.H = placement.Height();
}

void TEnsembleWindow::SetupWindow() {
  TFrameWindow::SetupWindow();
  mailbox.SetTarget(GetHandle());
  ensemble->Start();
  maker = setup.newWindowMaker ? setup.newWindowMaker(*this, *ensemble)
                               : NewAppWindowMaker(*this, *ensemble);
  ensemble->SetWindowMaker(maker.get());
  KSModul& root = ensemble->GetRoot();
  root.SetStructureWindow(maker->MakeStructureWindow(root));
  ctrlBox = CreateCtrlBox(*this, *ensemble);
  ensemble->GetRecentFiles().AttachMenu(this);
  BuildPortMenu();
  InsertRateMenu();
  CheckSampleRateItem(kCmRate9);  // the rate a new ensemble stores
  ensemble->AddAudioModules(true);
  ensemble->MarkSaved();
  SetSampleRate(kStartRateIndex);
  ensemble->MarkSaved();
  BringWindowToTop();
  PostMessage(WM_ENSEMBLE_STARTUP);
}

// The port items check the port in use. A build with one port kind has no choice to offer:
// the pop-up goes, and so does "Au&dio Settings..." when its port has none. Where the port can
// change, the item stays (its enabler greys it), so a port chosen later offers its settings.
void TEnsembleWindow::BuildPortMenu() {
  const TMenuPtr& menu = GetMenu();
  if (!menu) return;
  const int current = ensemble->GetAudioInOut().GetKind();
  for (int kind : setup.portKinds) {
    menu->CheckMenuItem(kCmAudioPortBase + kind, MF_BYCOMMAND | (kind == current ? MF_CHECKED : 0));
  }
  if (!IsSinglePort()) return;
  TMenuPtr system = menu->GetSubMenu(kSystemPopup);
  for (int i = 0; system && i < system->GetMenuItemCount(); ++i) {
    if (system->GetSubMenu(i)) {
      system->DeleteMenu(i, MF_BYPOSITION);
      break;
    }
  }
  if (!ensemble->GetAudioInOut().HasSettings()) menu->DeleteMenu(kCmAudioSettings, MF_BYCOMMAND);
}

// The rate list of the port: board rates or wave rates, at position 3 of
// "&System". A list shown before is replaced.
void TEnsembleWindow::InsertRateMenu() {
  const TMenuPtr& menu = GetMenu();
  if (!menu) return;
  TMenuPtr system = menu->GetSubMenu(kSystemPopup);
  if (!system) return;
  if (rateMenu) system->DeleteMenu(kRatePosition, MF_BYPOSITION);
  waveList = !ensemble->GetAudioInOut().HasBoardRates();
  rateMenu = TMenu::Load(waveList ? kWaveRateMenuId : kBoardRateMenuId);
  system->InsertPopup(kRatePosition, MF_BYPOSITION, "&Sample Rate", rateMenu);
  if (rateMenu && checkedRate) rateMenu->CheckMenuItem(checkedRate, MF_BYCOMMAND | MF_CHECKED);
  DrawMenuBar();
}

// Start-up, once the window is on screen: the restore after an abnormal end, else the file of
// the command line, the last ensemble ("ReloadLastEns") or a new one; then the deliverable's
// hook, and the start dialog may close.
void TEnsembleWindow::EvStartup(TMsg&) {
  if (!ensemble->OfferRestore()) {
    if (setup.startupFile.IsEmpty()) {
      const TStr last = ReadRegStr("ActPath", kUntitled);
      if (ReadRegInt("ReloadLastEns", 1) && last != kUntitled) {
        ensemble->OpenEnsemble(last, kFileEnsemble);
      } else {
        ensemble->NewEnsemble();
      }
    } else {
      ensemble->OpenEnsemble(setup.startupFile, FileKindOfName(setup.startupFile));
    }
  }
  WriteRegStr("ActPath", ensemble->GetFileName());
  if (setup.started) setup.started(*this);
  StartDlgDone();
}

// --- Closing ---------------------------------------------------------------------------------

// Yes saves and goes on only when the save succeeded: a cancelled or failed Save As keeps the
// changes, and the command that asked stops. The box has a Cancel button, so that Esc and the
// close button stop too (with Yes and No alone the toolkit takes Esc for No, which would
// discard the changes).
int TEnsembleWindow::SaveQuery(unsigned defaultButton) {
  if (ensemble->IsUnmodified()) return 1;
  const TStr text = TStr("Save changes to ") + ensemble->GetFileName() + " ?";
  switch (GetPrompter()->MessageBox(
      text, "Zandorine", MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_SETFOREGROUND | defaultButton)) {
    case IDYES:
      return ensemble->Save() ? 1 : 0;
    case IDNO:
      return 1;
    default:
      return 0;
  }
}

// The plug-in's host waits for a close it requested: a refusal there would keep it waiting for
// ever, so the query comes again, with No as its default, until the user lets the window go.
bool TEnsembleWindow::CanClose() {
  if (setup.mode == TAppMode::Standalone) return SaveQuery() != 0;
  if (closeAllowed) {
    for (unsigned defaultButton = MB_DEFBUTTON1; !SaveQuery(defaultButton);) {
      defaultButton = MB_DEFBUTTON2;
    }
    return true;
  }
  GetPrompter()->MessageBox(
      "You cannot close Zandorine-PlugIn here !\nPlease close Zandorine-PlugIn from outside.",
      "Warning !", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// --- What the model asks ---------------------------------------------------------------------

TSize TEnsembleWindow::GetClientSize() const {
  const TWindow* client = GetClientWindow();
  const TRect rect = client ? client->GetClientRect() : GetClientRect();
  return TSize(rect.Width(), rect.Height());
}

void TEnsembleWindow::ShowVoices(int voices) {
  if (ctrlBox) ctrlBox->SetVoices(voices);
}

void TEnsembleWindow::NoteKey(unsigned virtualKey, std::uint32_t keyData, bool down) {
  const bool autoRepeat = down && (keyData & KD_REPEAT);
  TranslateNoteKey(*ensemble, noteKeys, int(virtualKey), keyData, down ? 1 : 0, autoRepeat);
}

void TEnsembleWindow::NoteKeysLost() {
  ReleaseNoteKeys(*ensemble, noteKeys);
}

void TEnsembleWindow::EvKeyDown(unsigned key, std::uint32_t keyData) {
  NoteKey(key, keyData, true);
}

void TEnsembleWindow::EvKeyUp(unsigned key, std::uint32_t keyData) {
  NoteKey(key, keyData, false);
}

void TEnsembleWindow::EvKillFocus() {
  NoteKeysLost();
}

void TEnsembleWindow::ShowFileName(const TStr& fileName) {
  SetCaption(TStr(kCaptionPrefix) + FileNameOfPath(fileName));
}

void TEnsembleWindow::KeepFocus(KSModul& root) {
  keptFocus = {};
  TWindow* focus = GetFocusWindow();
  if (!focus) return;
  const TWindow* top = TopLevelOf(focus);
  root.Walk([&](const KSModul& module) {
    for (bool panel : {false, true}) {
      if (top == ModuleWindow(module, panel)) keptFocus = {module.GetId(), panel, 0};
    }
  });
  if (!keptFocus.moduleId) keptFocus.window = focus->GetHandle();
}

void TEnsembleWindow::ReopenWindows(KSModul& root) {
  root.ReopenWindows();
  GiveFocusBack(root);
}

// The window may have gone with the undo (its module is not in the tree read back, or the
// window is closed there): the window opened last keeps the focus then.
void TEnsembleWindow::GiveFocusBack(KSModul& root) {
  TWindow* window = FromHandle(keptFocus.window);
  if (keptFocus.moduleId) {
    KSModul* module = root.FindById(keptFocus.moduleId);
    window = module ? ModuleWindow(*module, keptFocus.panel) : nullptr;
  }
  keptFocus = {};
  if (!window || !window->GetHandle()) return;
  TopLevelOf(window)->BringWindowToTop();
  window->SetFocus();
}

void TEnsembleWindow::StorePlacements(KSModul& root) {
  StoreStructurePlacements(root);
  StorePanelPlacements(root);
  if (const auto* client = dynamic_cast<const IFrameWindow*>(GetClientWindow())) {
    root.SetStructureStamp(client->GetFocusStamp());
  }
}

void TEnsembleWindow::ReopenPanels(KSModul& root) {
  root.ReopenPanels();
}

void TEnsembleWindow::ShowNewTree(KSModul& root) {
  if (IStructureWindow* window = root.GetStructureWindow()) window->Refresh();
}

void TEnsembleWindow::ShowSampleRate(int index) {
  CheckSampleRateItem(kCmRateBase + index);
  if (ctrlBox) ctrlBox->SelectSampleRate(15 - index);
}

void TEnsembleWindow::ShowUndoMenu(const TStr& undoText, const TStr& redoText) {
  if (const TMenuPtr& menu = GetMenu()) {
    menu->SetMenuItemText(kCmUndo, MF_BYCOMMAND, undoText);
    menu->SetMenuItemText(kCmRedo, MF_BYCOMMAND, redoText);
  }
}

// The recent files stand before "E&xit", numbered, with a separator after them.
void TEnsembleWindow::ShowRecentFiles(std::span<const TStr> shortenedNames) {
  const TMenuPtr& menu = GetMenu();
  if (!menu) return;
  TMenuPtr file = menu->GetSubMenu(0);
  if (!file) return;
  for (int i = 0; i < recentItems; ++i) menu->DeleteMenu(kCmFirstRecent + i, MF_BYCOMMAND);
  if (recentItems > 0) file->DeleteMenu(PositionOf(*file, kCmExit) - 1, MF_BYPOSITION);
  recentItems = int(shortenedNames.size());
  for (int i = 0; i < recentItems; ++i) {
    const TStr text = TStr("&") + TStr(std::to_string(i + 1).c_str()) + " " + shortenedNames[i];
    menu->InsertMenu(kCmExit, MF_BYCOMMAND, text, kCmFirstRecent + i);
  }
  if (recentItems > 0) menu->InsertSeparator(kCmExit, MF_BYCOMMAND);
}
