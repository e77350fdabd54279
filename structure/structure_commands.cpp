// The structure window's commands: inserting, the clipboard, delete, mute and mono, Save As,
// Parent, the library and the commands passed on to the main window.
#include <vector>

#include "base/errors.h"
#include "dialogs/instr_dlg.h"
#include "dialogs/mod_dlg.h"
#include "model/audio_in_out.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/wire.h"
#include "resources/command_ids.h"
#include "resources/structure_menus.h"
#include "structure/structure_library.h"
#include "structure/structure_window.h"

namespace {

using TTable = TResponseTable<TStructureWindow>;

constexpr char kAudioGuard[] =
    "You cannot use Cut, Copy, Delete or Save As with an Audio In or Out.";
// Posted to the window itself: the audio settings, WParam 1 for output, 0 for input.
constexpr unsigned WM_STRUCTURE_AUDIO_SETTINGS = WM_USER + 60;

std::vector<KSModul*> SelectedChildren(const KSModul& module) {
  std::vector<KSModul*> selected;
  for (int i = 0; i < module.GetChildCount(); ++i) {
    if (module.GetChild(i)->IsSelected()) selected.push_back(module.GetChild(i));
  }
  return selected;
}

TWindow* MainWindowOf(const KEnsemble& ensemble) {
  return dynamic_cast<TWindow*>(ensemble.GetWindow());
}

}  // namespace

// --- Insert ------------------------------------------------------------------------------------

void TStructureWindow::CmInsert(int id) {
  const TInsertBinding* binding = FindInsertBinding(id);
  if (!binding) return;
  KSModul* child = module.InsertModule(binding->group, binding->index, kPlaceAtNewChild, true);
  if (child && id == kCmInsertKnob) {
    child->SetName("Knob");
    child->SetCtrlStyle(kStyleKnob);
    child->RedrawBox();
  }
}

void TStructureWindow::CeInsert(TCommandEnabler& ce) {
  const TInsertBinding* binding = FindInsertBinding(ce.GetId());
  if (!binding) {
    ce.Enable(true);  // the window's own commands among the insert ids, all handled above
    return;
  }
  const bool terminal = binding->group == kGroupInTerminal || binding->group == kGroupOutTerminal;
  ce.Enable(!terminal || module.GetParent() != nullptr);
}

KSModul* TStructureWindow::InsertFromFile(const TStr& path) {
  IAudioInOut& audio = GetEnsemble().GetAudioInOut();
  audio.Suspend();
  KSModul* child = module.InsertModuleFromFile(path, kPlaceAtNewChild, true);
  audio.Resume();
  return child;
}

// --- Clipboard ---------------------------------------------------------------------------------

bool TStructureWindow::GuardAudioModules() {
  for (const KSModul* child : SelectedChildren(module)) {
    if (IsAudioInOut(*child)) {
      MsgBox(kAudioGuard);
      return false;
    }
  }
  return true;
}

// ImportFile records its own step and brackets itself.
void TStructureWindow::CmPaste() {
  module.ImportFile(ClipboardPath());
}

void TStructureWindow::CePaste(TCommandEnabler& ce) {
  ce.Enable(FileExists(ClipboardPath()) != 0);
}

void TStructureWindow::CmCopy() {
  if (!GuardAudioModules() || SelectedChildren(module).empty()) return;
  module.CopySelectionToFile(ClipboardPath());
}

// The selection goes to the clipboard first: when that fails nothing is deleted.
void TStructureWindow::CmCut() {
  if (!GuardAudioModules() || SelectedChildren(module).empty()) return;
  if (!module.CopySelectionToFile(ClipboardPath())) return;
  GetEnsemble().AddUndo(kUndoCutModules, &module, 0);
  DeleteSelection();
}

void TStructureWindow::CmDelete() {
  if (!GuardAudioModules()) return;
  bool wires = false;
  for (const KWire* wire : PlacedWires()) wires = wires || wire->IsSelected();
  if (SelectedChildren(module).empty() && !wires) return;
  GetEnsemble().AddUndo(kUndoDeleteModules, &module, 0);
  DeleteSelection();
}

void TStructureWindow::DeleteSelection() {
  const std::vector<KSModul*> selected = SelectedChildren(module);
  CancelDrags();
  module.BeginEdit();
  DisconnectSelectedWires();
  for (KSModul* child : selected) module.DeleteChild(child, true);
  module.EndEdit();
  Refresh();
}

bool TStructureWindow::DisconnectSelectedWires() {
  std::vector<std::pair<KInPort*, KOutPort*>> pairs;
  for (KWire* wire : PlacedWires()) {
    if (wire->IsSelected()) pairs.emplace_back(&wire->GetInPort(), &wire->GetOutPort());
  }
  for (auto [in, out] : pairs) in->Disconnect(*out);
  return !pairs.empty();
}

void TStructureWindow::CmSelectAll() {
  for (int i = 0; i < module.GetChildCount(); ++i) module.GetChild(i)->Select();
}

void TStructureWindow::CeSelection(TCommandEnabler& ce) {
  ce.Enable(!SelectedChildren(module).empty());
}

// --- Mute and mono -----------------------------------------------------------------------------

void TStructureWindow::CmMute() {
  const std::vector<KSModul*> selected = SelectedChildren(module);
  if (selected.empty()) return;
  GetEnsemble().AddUndo(kUndoMuteModules, &module, 0);
  for (KSModul* child : selected) {
    if (child->IsMuted()) {
      child->Unmute();
    } else {
      child->Mute();
    }
  }
}

void TStructureWindow::CmMono() {
  std::vector<KSModul*> selected;
  for (KSModul* child : SelectedChildren(module)) {
    if (!child->IsGroup(kGroupInstrument)) selected.push_back(child);
  }
  if (selected.empty()) return;
  GetEnsemble().AddUndo(kUndoSetMono, &module, 0);
  for (KSModul* child : selected) {
    if (child->IsMono()) {
      child->SetPoly();
    } else {
      child->SetMono();
    }
  }
}

// --- Files, parent, panel, properties ----------------------------------------------------------

void TStructureWindow::CmSaveAs() {
  if (GuardAudioModules()) SaveModuleAs(module);
}

void TStructureWindow::CeSaveAs(TCommandEnabler& ce) {
  ce.Enable(module.GetParent() != nullptr);
}

// The file name is the module's only after the file was written.
void TStructureWindow::SaveModuleAs(KSModul& target) {
  const bool instrument = target.IsGroup(kGroupInstrument);
  const TFileKind libraryKind = instrument ? kFileInstrument : kFileMacro;
  TFileKind kind = libraryKind;
  TStr path = MakeFileName(target.GetName(), kind);
  if (!SaveFileDialog(instrument ? "Save Instrument" : "Save Macro", DialogFolder(libraryKind),
                      kind, path)) {
    return;
  }
  if (target.SaveToFile(path)) target.SetFileName(FileNameOfPath(path));
}

void TStructureWindow::CmParent() {
  if (KSModul* parent = module.GetParent()) parent->OpenStructure();
}

void TStructureWindow::CeParent(TCommandEnabler& ce) {
  ce.Enable(module.GetParent() != nullptr);
}

// The panel of the instrument (or the ensemble) this structure belongs to.
void TStructureWindow::CmPanel() {
  module.GetOwnerInstr().OpenPanel();
}

// One selected child shows its properties: the Audio Out the audio settings for output, the
// Audio In for input (after the handler returned: a new setting may rebuild the boxes), an
// instrument its properties, every other module its property dialog. Otherwise the window's
// own module shows its properties: the root's and an instrument's are the instrument
// properties (the root's captioned "Ensemble - Properties"), a macro's its property dialog.
void TStructureWindow::CmProperties() {
  const std::vector<KSModul*> selected = SelectedChildren(module);
  KSModul& target = selected.size() == 1 ? *selected[0] : module;
  if (IsAudioInOut(target)) {
    PostMessage(WM_STRUCTURE_AUDIO_SETTINGS,
                target.IsType(kGroupProcessing, kIndexAudioOut) ? 1 : 0);
  } else if (target.IsGroup(kGroupInstrument)) {
    EditInstrumentProperties(target, this);
  } else {
    RunModuleDialog(target, this);
  }
}

void TStructureWindow::EvAudioSettings(TMsg& msg) {
  IAudioInOut& driver = GetEnsemble().GetAudioInOut();
  if (driver.HasSettings()) driver.ShowSettings(msg.WParam ? 1 : 0);
}

bool TStructureWindow::IsPassedOn(int id) {
  return id == kCmStopAudio || (id >= kCmShowControlBox && id <= kCmShowHints) || id == kCmUndo ||
         id == kCmRedo || id == kCmMeasureCpuUsage;
}

// Commands of the main window run there, after this window's handler returned: Undo, Redo
// and the closing commands may delete this window.
void TStructureWindow::CmPassOn(int id) {
  if (TWindow* main = MainWindowOf(GetEnsemble())) main->PostMessage(WM_COMMAND, id);
}

// --- Library -----------------------------------------------------------------------------------

void TStructureWindow::CmOpenMacro() {
  OpenAndInsert("Open Macro", kFileMacro);
}

void TStructureWindow::CmOpenInstrument() {
  OpenAndInsert("Open Instrument", kFileInstrument);
}

// The dialog starts where the last one of its kind went.
void TStructureWindow::OpenAndInsert(const char* title, TFileKind libraryKind) {
  TFileKind kind = libraryKind;
  TStr path;
  if (OpenFileDialog(title, DialogFolder(libraryKind), kind, path)) InsertFromFile(path);
}

void TStructureWindow::CmLibraryItem(int id) {
  const TStr path = LibraryPathOf(id);
  if (!path.IsEmpty()) InsertFromFile(path);
}

void TStructureWindow::CeLibraryItem(TCommandEnabler& ce) {
  ce.Enable(true);
}

// --- Response table ----------------------------------------------------------------------------

const TTable::TEntry TStructureWindow::Table[] = {
    // The single commands first: the insert range spans their ids.
    TTable::Command<&TStructureWindow::CmOpenMacro>(kCmStructureOpenMacro),
    TTable::Command<&TStructureWindow::CmOpenInstrument>(kCmStructureOpenInstrument),
    TTable::Command<&TStructureWindow::CmPaste>(kCmStructurePaste),
    TTable::Enabler<&TStructureWindow::CePaste>(kCmStructurePaste),
    TTable::Command<&TStructureWindow::CmCut>(kCmStructureCut),
    TTable::Enabler<&TStructureWindow::CeSelection>(kCmStructureCut),
    TTable::Command<&TStructureWindow::CmCopy>(kCmStructureCopy),
    TTable::Enabler<&TStructureWindow::CeSelection>(kCmStructureCopy),
    TTable::Command<&TStructureWindow::CmDelete>(kCmStructureDelete),
    TTable::Command<&TStructureWindow::CmSelectAll>(kCmStructureSelectAll),
    TTable::Command<&TStructureWindow::CmSaveAs>(kCmStructureSaveAs),
    TTable::Enabler<&TStructureWindow::CeSaveAs>(kCmStructureSaveAs),
    TTable::Command<&TStructureWindow::CmParent>(kCmStructureParent),
    TTable::Enabler<&TStructureWindow::CeParent>(kCmStructureParent),
    TTable::Command<&TStructureWindow::CmPanel>(kCmStructurePanel),
    TTable::Command<&TStructureWindow::CmMono>(kCmStructureMono),
    TTable::Command<&TStructureWindow::CmProperties>(kCmStructureProperties),
    TTable::Command<&TStructureWindow::CmMute>(kCmStructureMute),
    TTable::CommandRange<&TStructureWindow::CmPassOn>(kCmStopAudio, kCmStopAudio),
    TTable::CommandRange<&TStructureWindow::CmPassOn>(kCmShowControlBox, kCmShowHints),
    TTable::CommandRange<&TStructureWindow::CmPassOn>(kCmUndo, kCmRedo),
    TTable::CommandRange<&TStructureWindow::CmPassOn>(kCmMeasureCpuUsage, kCmMeasureCpuUsage),
    TTable::CommandRange<&TStructureWindow::CmLibraryItem>(kCmFirstMacroFile,
                                                           kCmLastInstrumentFile),
    TTable::EnablerRange<&TStructureWindow::CeLibraryItem>(kCmFirstMacroFile,
                                                           kCmLastInstrumentFile),
    TTable::Message<&TStructureWindow::EvAudioSettings>(WM_STRUCTURE_AUDIO_SETTINGS),
    TTable::CommandRange<&TStructureWindow::CmInsert>(kCmFirstInsert, kCmLastInsert),
    TTable::EnablerRange<&TStructureWindow::CeInsert>(kCmFirstInsert, kCmLastInsert),
};

// The root's window lies inside the main window, where the commands of the main window
// arrive by their route anyway: it passes nothing on.
bool TStructureWindow::Find(TEventInfo& info) {
  if (mainFrame && info.Kind != TEventKind::Message && IsPassedOn(info.Id)) {
    return IFrameWindow::Find(info);
  }
  return FindInTables<IFrameWindow>(this, Table, info);
}
