// The main window's menu commands and their enablers: files, edit commands of the client, the
// sample rate, the audio port, the control box's commands, help.
#include <string>

#include "app/ensemble_window.h"
#include "app/help.h"
#include "dialogs/midi_port_dlg.h"
#include "dialogs/preferences.h"
#include "dialogs/structure_prefs.h"
#include "model/audio_in_out.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/kind_ids.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "panels/ctrl_box.h"
#include "resources/command_ids.h"
#include "structure/structure_editor_prefs.h"

namespace {

// The undo kind CmSampleRate records, with no data (nullptr, 0), before it changes the rate.
constexpr int kUndoSampleRate = 0;

// The client's own edit commands, in the order of kCmEditCut .. kCmEditSelectAll.
constexpr int kClientEditCommands[] = {kCmStructureCut, kCmStructureCopy, kCmStructurePaste,
                                       kCmStructureDelete, kCmStructureSelectAll};

// Cut, Copy and Delete need a selection without the Audio In and Audio Out modules.
bool HasMovableSelection(const KSModul& root) {
  // True only when at least one direct child of the root is selected and none of the selected is
  // Audio In or Audio Out: {filter, Audio Out} selected gives false, as does an empty selection.
  bool selected = false;
  for (int i = 0; i < root.GetChildCount(); ++i) {
    const KSModul& child = *root.GetChild(i);
    if (!child.IsSelected()) continue;
    if (child.GetGroup() == kGroupProcessing &&
        (child.GetIndex() == kIndexAudioIn || child.GetIndex() == kIndexAudioOut)) {
      return false;
    }
    selected = true;
  }
  return selected;
}

}  // namespace

// --- Files -----------------------------------------------------------------------------------

void TEnsembleWindow::CmNew() {
  ensemble->NewEnsemble();
}

// The dialog starts in "WorkPath" (the home folder at first) and keeps the folder chosen.
void TEnsembleWindow::CmOpen() {
  // `directory` is a copy the dialog may change; comparing it with the value read means the
  // setting is written only when the user picked another folder.
  const TStr workPath = ReadRegStr("WorkPath", HomeFolder());
  TStr directory = workPath;
  TFileKind kind = kFileDocuments;
  TStr fileName;
  // A cancelled dialog returns here, so neither the setting nor the ensemble changes.
  if (!OpenFileDialog("Open", directory, kind, fileName)) return;
  if (directory != workPath) WriteRegStr("WorkPath", directory);
  ensemble->OpenEnsemble(fileName, kind);
}

void TEnsembleWindow::CmSave() {
  ensemble->Save();
}

void TEnsembleWindow::CmSaveAs() {
  ensemble->SaveAs();
}

void TEnsembleWindow::CeSave(TCommandEnabler& ce) {
  // Save is greyed while the ensemble is unmodified; Save As has no enabler in the table.
  ce.Enable(!ensemble->IsUnmodified());
}

void TEnsembleWindow::CmRecentFile(int id) {
  // The offset from kCmFirstRecent picks the entry: kCmFirstRecent + 2 opens the third file. An
  // empty name opens nothing, and a listed file always opens as kFileEnsemble.
  const TStr name = ensemble->GetRecentFiles().GetEntry(id - kCmFirstRecent);
  if (!name.IsEmpty()) ensemble->OpenEnsemble(name, kFileEnsemble);
}

// --- Edit ------------------------------------------------------------------------------------

void TEnsembleWindow::CmUndo() {
  ensemble->Undo();
}

void TEnsembleWindow::CmRedo() {
  ensemble->Redo();
}

void TEnsembleWindow::CeUndo(TCommandEnabler& ce) {
  ce.Enable(ensemble->CanUndo());
}

void TEnsembleWindow::CeRedo(TCommandEnabler& ce) {
  ce.Enable(ensemble->CanRedo());
}

void TEnsembleWindow::CmClientEdit(int id) {
  // Without a client window the command is dropped.
  TWindow* client = GetClientWindow();
  if (!client) return;
  TMsg msg;
  msg.Message = WM_COMMAND;
  // The offset maps the main command to the client's own: kCmEditCut + 2 (Paste) sends
  // kCmStructurePaste. The table routes only kCmEditCut .. kCmEditSelectAll here, so the index
  // stays within the five entries, provided those ids are consecutive in this order.
  msg.WParam = std::uint64_t(kClientEditCommands[id - kCmEditCut]);
  client->Dispatch(msg);
}

void TEnsembleWindow::CeSelection(TCommandEnabler& ce) {
  // Shared by Cut, Copy and Delete.
  ce.Enable(HasMovableSelection(ensemble->GetRoot()));
}

void TEnsembleWindow::CePaste(TCommandEnabler& ce) {
  // Paste depends only on the clipboard file existing, not on the selection.
  ce.Enable(FileExists(ClipboardPath()) != 0);
}

// --- Sample rate -----------------------------------------------------------------------------

void TEnsembleWindow::CmSampleRate(int id) {
  // The rate index is the offset from kCmRateBase, the same base ShowSampleRate adds back:
  // kCmRateBase + 9 gives index 9.
  ensemble->AddUndo(kUndoSampleRate, nullptr, 0);
  SetSampleRate(id - kCmRateBase);
}

void TEnsembleWindow::SetSampleRate(int index) {
  ensemble->SetSampleRate(index);
}

void TEnsembleWindow::CheckSampleRateItem(int commandId) {
  // The menu may be absent; checkedRate is still recorded, so InsertRateMenu can check that item
  // in a menu loaded later.
  if (rateMenu) {
    // Zero means nothing is checked yet; unchecking first keeps a single item checked.
    if (checkedRate) rateMenu->CheckMenuItem(checkedRate, MF_BYCOMMAND | MF_UNCHECKED);
    rateMenu->CheckMenuItem(commandId, MF_BYCOMMAND | MF_CHECKED);
  }
  checkedRate = commandId;
  DrawMenuBar();
}

void TEnsembleWindow::SetSampleRateNames(std::span<const TStr> texts) {
  // texts[0] goes to kCmRate13, texts[1] to kCmRate9 and so on; texts beyond six are ignored.
  static constexpr int kWaveItems[] = {kCmRate13, kCmRate9, kCmRate6, kCmRate4, kCmRate3, kCmRate2};
  if (!rateMenu) return;
  // All six go first so the appended items follow the order of `texts`; items with no text stay
  // deleted.
  for (int id : kWaveItems) rateMenu->DeleteMenu(id, MF_BYCOMMAND);
  for (size_t i = 0; i < std::size(kWaveItems) && i < texts.size(); ++i) {
    rateMenu->AppendMenu(texts[i], kWaveItems[i]);
  }
  // Cleared so CheckSampleRateItem does not try to uncheck an item deleted above.
  checkedRate = 0;
  CheckSampleRateItem(kCmRate6);
}

// --- Audio -----------------------------------------------------------------------------------

void TEnsembleWindow::CmStopAudio() {
  ctrlBox->ToggleAudio();
}

void TEnsembleWindow::CmMeasureCpuUsage() {
  IAudioInOut& driver = ensemble->GetAudioInOut();
  // A toggle; when measuring stops, the root's usage is refreshed from the driver's figures.
  const bool measure = !driver.IsMeasuring();
  driver.SetMeasuring(measure);
  if (!measure) ensemble->GetRoot().UpdateUsage(driver);
}

void TEnsembleWindow::CeMeasureCpuUsage(TCommandEnabler& ce) {
  IAudioInOut& driver = ensemble->GetAudioInOut();
  // Greyed while the driver is suspended; the check mark shows whether it is measuring.
  ce.Enable(!driver.IsSuspended());
  ce.SetCheck(driver.IsMeasuring() ? 1 : 0);
}

bool TEnsembleWindow::PortHasMenuItem(int kind) const {
  // A linear search; portKinds holds at most a few kinds.
  for (int k : setup.portKinds) {
    if (k == kind) return true;
  }
  return false;
}

// A switch to another port kind; the rate menu and the box's list then follow the new port,
// which takes the ensemble's rate again.
void TEnsembleWindow::CmAudioPort(int id) {
  const int kind = id - kCmAudioPortBase;
  // A port id outside this deliverable's kinds is ignored, e.g. kCmAudioPortBase + 4 when
  // portKinds is {1, 2, 3}.
  if (!PortHasMenuItem(kind)) return;
  if (kind != ensemble->GetAudioInOut().GetKind()) ensemble->SetAudioPort(kind);
  // waveList true with a port that has board rates (or false with one that lacks them) means the
  // shown list no longer fits, so the menu and the box's list are rebuilt; a matching list is
  // kept.
  if (waveList == ensemble->GetAudioInOut().HasBoardRates()) {
    InsertRateMenu();
    ctrlBox->FillSampleRates();
  }
  ensemble->SelectStoredRate(ensemble->GetRateCommand(), true);
}

// Usable ports are enabled; the one in use is checked.
void TEnsembleWindow::CeAudioPort(TCommandEnabler& ce) {
  const int kind = ce.GetId() - kCmAudioPortBase;
  const int current = ensemble->GetAudioInOut().GetKind();
  // Without isAudioPortSupported every port item is greyed; the port in use is still checked.
  ce.Enable(PortHasMenuItem(kind) && setup.isAudioPortSupported &&
            setup.isAudioPortSupported(kind, current));
  ce.SetCheck(kind == current ? 1 : 0);
}

void TEnsembleWindow::AudioSettings(int flag) {
  IAudioInOut& driver = ensemble->GetAudioInOut();
  // A port without settings makes this do nothing.
  if (driver.HasSettings()) driver.ShowSettings(flag);
}

void TEnsembleWindow::CmAudioSettings() {
  AudioSettings(1);
}

void TEnsembleWindow::CmMidiSettings() {
  RunMidiSettings(*ensemble, this);
}

void TEnsembleWindow::CmPreferences() {
  RunPreferencesSheet(this, *ensemble, StructureEditorPrefs());
}

void TEnsembleWindow::CeAudioSettings(TCommandEnabler& ce) {
  ce.Enable(ensemble->GetAudioInOut().HasSettings());
}

// --- View ------------------------------------------------------------------------------------

void TEnsembleWindow::CmShowControlBox() {
  ctrlBox->ToggleShow();
}

void TEnsembleWindow::CmShowHints() {
  ctrlBox->ToggleHints();
}

void TEnsembleWindow::CmAllPanelsToFront() {
  ctrlBox->AllPanelsToFront();
}

void TEnsembleWindow::CmCloseAllPanels() {
  // Closes the panels of the whole tree from the root down.
  ensemble->GetRoot().ClosePanels();
}

void TEnsembleWindow::CmCloseAllStructures() {
  ctrlBox->CloseAllStructures();
}

void TEnsembleWindow::CmHelp() {
  OpenHelp(DataFolder());
}

// --- Messages --------------------------------------------------------------------------------

void TEnsembleWindow::EvMailbox(TMsg& msg) {
  // All four WM_UI_ messages of the table go the same way; DeliverUiRequest tells them apart by
  // the message.
  DeliverUiRequest(*ensemble, msg);
}

void TEnsembleWindow::EvHostMessage(TMsg& msg) {
  // With no hostMessage handler, WM_HOST_CALL and WM_HOST_CLOSE are dropped.
  if (setup.hostMessage) setup.hostMessage(*this, msg);
}

using TTable = TResponseTable<TEnsembleWindow>;
// Command entries run on the id, Enabler entries set the item's state, CommandRange and
// EnablerRange cover an id span and pass the id, and Message entries route posted messages such as
// the start-up message to EvStartup.
const TTable::TEntry TEnsembleWindow::Table[] = {
    TTable::Command<&TEnsembleWindow::CmNew>(kCmNew),
    TTable::Command<&TEnsembleWindow::CmOpen>(kCmOpen),
    TTable::Command<&TEnsembleWindow::CmSave>(kCmSave),
    TTable::Enabler<&TEnsembleWindow::CeSave>(kCmSave),
    TTable::Command<&TEnsembleWindow::CmSaveAs>(kCmSaveAs),
    TTable::Command<&TEnsembleWindow::CmUndo>(kCmUndo),
    TTable::Enabler<&TEnsembleWindow::CeUndo>(kCmUndo),
    TTable::Command<&TEnsembleWindow::CmRedo>(kCmRedo),
    TTable::Enabler<&TEnsembleWindow::CeRedo>(kCmRedo),
    TTable::CommandRange<&TEnsembleWindow::CmClientEdit>(kCmEditCut, kCmEditSelectAll),
    TTable::Enabler<&TEnsembleWindow::CeSelection>(kCmEditCut),
    TTable::Enabler<&TEnsembleWindow::CeSelection>(kCmEditCopy),
    TTable::Enabler<&TEnsembleWindow::CePaste>(kCmEditPaste),
    TTable::Enabler<&TEnsembleWindow::CeSelection>(kCmEditDelete),
    TTable::CommandRange<&TEnsembleWindow::CmRecentFile>(kCmFirstRecent, kCmLastRecent),
    TTable::CommandRange<&TEnsembleWindow::CmSampleRate>(kCmRate2, kCmRate15),
    TTable::Command<&TEnsembleWindow::CmStopAudio>(kCmStopAudio),
    TTable::Command<&TEnsembleWindow::CmMeasureCpuUsage>(kCmMeasureCpuUsage),
    TTable::Enabler<&TEnsembleWindow::CeMeasureCpuUsage>(kCmMeasureCpuUsage),
    TTable::CommandRange<&TEnsembleWindow::CmAudioPort>(kCmAudioPortBoard, kCmAudioPortActiveMovie),
    TTable::EnablerRange<&TEnsembleWindow::CeAudioPort>(kCmAudioPortBoard, kCmAudioPortActiveMovie),
    TTable::Command<&TEnsembleWindow::CmAudioSettings>(kCmAudioSettings),
    TTable::Enabler<&TEnsembleWindow::CeAudioSettings>(kCmAudioSettings),
    TTable::Command<&TEnsembleWindow::CmMidiSettings>(kCmMidiSettings),
    TTable::Command<&TEnsembleWindow::CmPreferences>(kCmPreferences),
    TTable::Command<&TEnsembleWindow::CmShowControlBox>(kCmShowControlBox),
    TTable::Command<&TEnsembleWindow::CmShowHints>(kCmShowHints),
    TTable::Command<&TEnsembleWindow::CmAllPanelsToFront>(kCmAllPanelsToFront),
    TTable::Command<&TEnsembleWindow::CmCloseAllPanels>(kCmCloseAllPanels),
    TTable::Command<&TEnsembleWindow::CmCloseAllStructures>(kCmCloseAllStructures),
    TTable::Command<&TEnsembleWindow::CmHelp>(kCmHelp),
    TTable::Message<&TEnsembleWindow::EvStartup>(WM_ENSEMBLE_STARTUP),
    TTable::Message<&TEnsembleWindow::EvMailbox>(WM_UI_REDRAW),
    TTable::Message<&TEnsembleWindow::EvMailbox>(WM_UI_SNAPSHOT),
    TTable::Message<&TEnsembleWindow::EvMailbox>(WM_UI_SWITCH_MOVE),
    TTable::Message<&TEnsembleWindow::EvMailbox>(WM_UI_LEARNT_CONTROLLER),
    TTable::Message<&TEnsembleWindow::EvHostMessage>(WM_HOST_CALL),
    TTable::Message<&TEnsembleWindow::EvHostMessage>(WM_HOST_CLOSE),
};

bool TEnsembleWindow::Find(TEventInfo& info) {
  // Looks the event up in Table and in the tables of TWnd and TFrameWindow, the two bases named as
  // template arguments.
  return FindInTables<TWnd, TFrameWindow>(this, Table, info);
}
