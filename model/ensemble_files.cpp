// The open ensemble's files: the save routine, the load routine and its failure recovery,
// opening a file by name, New, and the audio modules of a freshly loaded ensemble.
//
// Opening replaces the modules of the root, not the ensemble: the root is emptied, the file's
// ensemble record and tree are read into it (inside an edit bracket, so the new modules enter
// the engine together once the whole tree is read), and the driver's Audio In and Audio Out
// are added and checked against the file's. A file that cannot be read leaves an empty
// untitled ensemble. While an undo snapshot is read back the same path runs without the save
// query, keeps the ensemble's own file name and leaves the recent-file list alone.
#include <algorithm>

#include "base/errors.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/ensemble_record.h"
#include "model/ensemble_view.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/sample_store.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "model/structure_file.h"
#include "model/undo.h"
#include "model/views.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

constexpr int kLowestRateCommand = kCmRate2;
constexpr int kHighestRateCommand = kCmRate15;
constexpr int kRateIndexBase = kCmRateBase;
// The rate after a failed load: index 9, 33075 Hz on the wave list.
constexpr int kDefaultRateIndex = 9;

}  // namespace

IEnsembleView& KEnsemble::GetView() const {
  return view ? *view : NullEnsembleView();
}

ISampleStore& KEnsemble::GetSampleStore() const {
  return sampleStore ? *sampleStore : core->GetSampleStore();
}

void KEnsemble::SetFileName(const TStr& name) {
  fileName = name;
  undo->Ring().NoteDocument(name);
}

void KEnsemble::SetSampleRate(int index) {
  index =
      std::clamp(index, kLowestRateCommand - kRateIndexBase, kHighestRateCommand - kRateIndexBase);
  driver->SetRate(15 - index);
  rateCommand = kRateIndexBase + index;
  GetView().ShowSampleRate(index);
}

// kCmRate2 (132300 Hz) exists only on the wave list: a port with board rates takes kCmRate3.
void KEnsemble::SelectStoredRate(int command, bool again) {
  if (command == rateCommand && !again) return;
  if (command == kLowestRateCommand) {
    SetSampleRate(driver->HasBoardRates() ? 3 : 2);
  } else if (command > kLowestRateCommand && command <= kHighestRateCommand) {
    SetSampleRate(command - kRateIndexBase);
  }
}

// --- Streams ---------------------------------------------------------------------------------

void KEnsemble::WriteEnsemble(IOutStream& out) {
  GetView().StorePlacements(*root);
  Streamer::Write(*this, out);
  root->WriteTree(out);
}

// The modules of an undo snapshot take their ids from it; the ids they were made with go
// unused, so the counter then goes on from what the snapshot and this run have used.
void KEnsemble::ReadEnsemble(IInStream& in) {
  CheckStream(in);
  const uint32_t idsBefore = nextModuleId;
  reservedIds = 0;
  const int storedRate = Streamer::Read(*this, in);
  audioIn = audioOut = nullptr;
  SelectStoredRate(storedRate);
  ReadBracketed(
      *root,
      [&] {
        root->ReadTree(in);
        if (!in.Context().IsRootStreamed()) RefuseStream(in);
        CheckStreamEnd(in);
        // Tapes and samplers of an undo snapshot take back what they held before it was read.
        GetSampleStore().ReclaimBuffers(*root);
      },
      [&] {
        while (root->GetChildCount() > 0) root->DeleteChild(root->GetChild(0), true);
      });
  root->UpdateInstrVoices();
  if (in.Context().IsSnapshot()) nextModuleId = std::max(idsBefore, reservedIds);
}

// --- Saving ----------------------------------------------------------------------------------

bool KEnsemble::SaveEnsemble(const TStr& path) {
  IPtr<IOutStream> out(CreateFileOutStream(path.CStr(), BackupPathOf(path).CStr()));
  WriteEnsemble(*out);
  if (!CommitStructureFile(*out, path)) return false;
  MarkSaved();
  return true;
}

bool KEnsemble::Save() {
  if (fileName == kUntitled) return SaveAs();
  return SaveEnsemble(fileName);
}

bool KEnsemble::SaveAs() {
  TStr directory = DirOfPath(fileName);
  if (directory.IsEmpty()) directory = ReadRegStr("WorkPath", HomeFolder());
  TFileKind kind = kFileEnsemble;
  TStr chosen = fileName;
  if (!SaveFileDialog("Save Ensemble", directory, kind, chosen)) return false;
  if (!SaveEnsemble(chosen)) return false;
  recentFiles.Remove(chosen);
  recentFiles.Add(chosen);
  SetFileName(chosen);
  GetView().ShowFileName(fileName);
  WriteRegStr("ActPath", fileName);
  return true;
}

// --- Loading -----------------------------------------------------------------------------------

void KEnsemble::ClearRoot() {
  root->SetPanelFrame(nullptr);
  root->BeginEdit();
  while (root->GetChildCount() > 0) root->DeleteChild(root->GetChild(0), true);
  root->EndEdit();
  audioIn = audioOut = nullptr;
  root->ResetAsRoot();
}

void KEnsemble::LoadRoutine(const TStr& path) {
  IPtr<IInStream> in(OpenFileInStream(path.CStr()));
  in->Context().SetSnapshot(IsUndoActive());
  ReadEnsemble(*in);
  if (!IsUndoActive() && fileName != kUntitled) {
    recentFiles.Remove(fileName);
    recentFiles.Add(fileName);
  }
}

bool KEnsemble::RecoverFromLoadFailure(const TStr& path) {
  const bool snapshot = IsUndoActive();
  if (!snapshot && fileName != kUntitled) recentFiles.Remove(fileName);
  ErrorBox(TStr("Error while reading ensemble file ") + path + ":");
  ClearRoot();
  root->GetInstr().AddReceiveChannel(0);
  SetCurrentInstr(&root->GetInstr());
  if (!snapshot) {
    SetFileName(kUntitled);
    GetView().ShowFileName(fileName);
    WriteRegStr("ActPath", fileName);
  }
  GetView().ShowNewTree(*root);
  if (rateCommand != kDefaultRateCommand) SetSampleRate(kDefaultRateIndex);
  return false;
}

bool KEnsemble::OpenEnsemble(const TStr& name, int kind) {
  // An instrument or macro goes into the root, through the main window's client when there
  // is one; without windows straight into the root.
  if (kind == kFileInstrument || kind == kFileMacro) {
    root->DeselectAll();
    IStructureWindow* window = root->GetStructureWindow();
    return (window ? window->InsertFromFile(name)
                   : root->InsertModuleFromFile(name, kPlaceAtNewChild, true)) != nullptr;
  }
  const bool snapshot = IsUndoActive();
  if (!snapshot && !GetView().QuerySave(*this)) return false;
  // A file replaces the ensemble with its history: nothing of the old one comes back.
  if (!snapshot) undo->Clear();
  driver->Suspend();
  ClearRoot();
  GetView().ShowNewTree(*root);
  // An undo snapshot keeps the name this ensemble has: "ActPath" is shared with every other
  // running instance and may name another ensemble's file.
  if (!snapshot) SetFileName(name);
  bool loaded = true;
  try {
    LoadRoutine(name);
  } catch (int) {
    loaded = RecoverFromLoadFailure(name);
  }
  SetCurrentInstr(&root->GetInstr());
  GetView().ShowFileName(fileName);
  WriteRegStr("ActPath", fileName);
  GetView().ShowNewTree(*root);
  AddAudioModules(!loaded);
  if (!snapshot && KSModul::GetOpenPanelWhenLoadEns()) GetView().ReopenPanels(*root);
  MarkSaved();
  driver->Resume();
  return loaded;
}

bool KEnsemble::RestoreSnapshot(const TStr& path, const TStr& name) {
  if (!OpenEnsemble(path, kFileEnsemble)) return false;
  SetFileName(name.IsEmpty() ? TStr(kUntitled) : name);
  GetView().ShowFileName(fileName);
  WriteRegStr("ActPath", fileName);
  return true;
}

void KEnsemble::NewEnsemble() {
  if (!GetView().QuerySave(*this)) return;
  const TStr path = NewEnsembleTemplatePath();
  undo->Clear();
  driver->Suspend();
  ClearRoot();
  GetView().ShowNewTree(*root);
  SetFileName(kUntitled);
  try {
    LoadRoutine(path);
  } catch (int) {
    RecoverFromLoadFailure(path);
  }
  SetCurrentInstr(&root->GetInstr());
  GetView().ShowFileName(fileName);
  WriteRegStr("ActPath", fileName);
  GetView().ShowNewTree(*root);
  AddAudioModules(true);
  MarkSaved();
  driver->Resume();
}

// An ensemble with more children than may be inserted has no room for the driver's modules:
// its own Audio In and Audio Out (when it has them) stay the ensemble's.
void KEnsemble::AddAudioModules(bool fresh) {
  audioIn = driver->GetNumInputs() > 0
                ? root->InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false)
                : nullptr;
  audioOut = root->InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  root->CheckAudioIO(true);
  root->BeginEdit();
  if (!fresh) root->ConvertOldLevels();
  root->EndEdit();
  root->DeselectAll();
}
