// Module trees in streams and files: writing and reading a tree, instrument and macro files,
// the clipboard file, insertion of a file as a new module and import of a file's modules.
//
// A tree is the module's record, its in-port records, its out-port records, then each child's
// tree. Reading checks every record (module_record.cpp) and, per macro, what ties the children
// together: each In and Out terminal stands for one existing port of the macro, and each
// stored wire names an existing sibling and one of its out-ports. Modules are read while no
// engine sees them: an ensemble is read inside its loader's edit bracket, whose end lets the
// live analysis take the new modules into the engine; files inserted or imported into an
// open ensemble are read into a scratch module outside the tree and join it only once the
// whole file is read and fits.
#include "model/structure_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "base/errors.h"
#include "model/ensemble.h"
#include "model/ensemble_view.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/views.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace {

constexpr const char* kNotValidModuleFile = "Not a valid Zandorine Module file.";
constexpr const char* kTooManyModules = "Too many modules. Maximum per Macro: %d.";
constexpr const char* kTooManyInTerminals = "No more In-Terminals in this module allowed.";
constexpr const char* kTooManyOutTerminals = "Too many ports.";
constexpr const char* kTerminalsOutside =
    "In and Out terminals can only be placed inside macros and instruments.";

// Deletes a module that is no child of anyone, with its subtree.
struct TSubtreeDeleter {
  void operator()(KSModul* module) const { KSModul::DeleteSubtree(module); }
};
using TScratch = std::unique_ptr<KSModul, TSubtreeDeleter>;

}  // namespace

// --- Shared helpers --------------------------------------------------------------------------

TStr BackupPathOf(const TStr& path) {
  if (!KSModul::GetCreateBackups()) return TStr();
  const int slash = std::max(path.FindChar('/', 0), path.FindChar('\\', 0));
  const int dot = path.FindChar('.', 0);
  const TStr base = dot > slash ? path.SubStr(0, dot) : path;
  return base + ".bak";
}

bool CommitStructureFile(IOutStream& out, const TStr& path) {
  if (out.Commit()) return true;
  const TStr reason =
      out.SystemError() ? std::strerror(out.SystemError()) : StreamStatusName(out.Status());
  MsgBox(TStr("Error while writing file ") + path + ".\n\n" + reason +
         "\n\nThe file was not changed.");
  return false;
}

void CheckStreamEnd(IInStream& in) {
  CheckStream(in);
  if (in.Remaining() != 0) RefuseStream(in);
}

// --- The tree reader and writer ---------------------------------------------------------------

namespace {

// Marks a read into a scratch module outside the tree for as long as it lives.
class TScratchRead {
 public:
  explicit TScratchRead(KEnsemble& ensemble) : ensemble(ensemble) { ensemble.BeginScratchRead(); }
  ~TScratchRead() { ensemble.EndScratchRead(); }
  TScratchRead(const TScratchRead&) = delete;
  TScratchRead& operator=(const TScratchRead&) = delete;

 private:
  KEnsemble& ensemble;
};

}  // namespace

class KSModul::TreeIo {
 public:
  TreeIo(IInStream& in, bool temporary) : in(in) { state.temporary = temporary; }

  // Reads the tree into `m` (new, empty) inside one edit bracket. A scratch module outside the
  // tree is read without holding the engine: its brackets, and those of the modules read into
  // it, do nothing (the edit that moves them into the tree brings the engine up to date). On a
  // refusal the children read so far are deleted and the error passed on (its text kept from
  // the boxes the end of the bracket may show).
  void Read(KSModul& m) {
    std::optional<TScratchRead> scratch;
    if (!m.IsInTree()) scratch.emplace(m.GetOwner());
    ReadBracketed(
        m, [&] { ReadLevel(m, 0); }, [&] { DropChildren(m); });
  }

  static void Write(KSModul& m, IOutStream& out, bool streamRoot) {
    Streamer::CopyRuntimeBack(m);
    Streamer::Write(m, out);
    m.WritePortRecords(out, !(streamRoot && out.Context().LeavesOutOutsideWires()));
    for (int i = 0; i < m.childCount; ++i) Write(*m.children[i], out, false);
  }

  // Deletes every child of `m` with its subtree.
  static void DropChildren(KSModul& m) {
    m.BeginEdit();
    while (m.childCount > 0) {
      KSModul* child = m.children[--m.childCount];
      m.children[m.childCount] = nullptr;
      DeleteSubtree(child);
    }
    m.EndEdit();
  }

  // Reads an instrument or macro file into `module` (below).
  static bool ReadFile(KSModul& module, const TStr& path, bool temporary, const char* failure,
                       const char* refusal);
  static void ReadFileTree(KSModul& module, IInStream& in, bool temporary, const char* refusal);

  // The stream's first module must be a macro or an instrument whose ports bring no wires
  // from outside (a file holds nothing outside its root).
  static void CheckFileRoot(const KSModul& root, IInStream& in, const TStr& refusal) {
    if (!root.IsMacroOrInstrument()) RefuseRecord(in, refusal);
    for (int i = 0; i < root.inPortCount; ++i) {
      if (root.inPorts[i]->GetPendingWireCount() != 0) RefuseRecord(in, refusal);
    }
  }

  // Lists the subtree's panel kinds on their instruments' panels (a temporary tree joined
  // one), as the runtime set-up would have (instruments are not listed).
  static void ListOnPanels(KSModul& m) {
    m.Walk([](KSModul& x) {
      if (!x.IsGroup(kGroupInstrument)) x.ListOnPanel();
    });
  }

  // Every module of the subtree that has no KInstr of its own (an Instrument of an old file
  // has none) uses its parent's (after the subtree moved under another instrument).
  static void AdoptInstrument(KSModul& m) {
    if (m.ownInstrument) return;
    m.instrument = m.parent->instrument;
    for (int i = 0; i < m.childCount; ++i) AdoptInstrument(*m.children[i]);
  }

  // Moves the children of `scratch` behind the children of `target` (inside the caller's
  // bracket): they take target's instrument, terminals give target their ports.
  static void MoveChildren(KSModul& scratch, KSModul& target) {
    const int first = target.childCount;
    for (int i = 0; i < scratch.childCount; ++i) {
      KSModul* child = scratch.children[i];
      scratch.children[i] = nullptr;
      child->parent = &target;
      target.children[target.childCount++] = child;
      AdoptInstrument(*child);
    }
    scratch.childCount = 0;
    for (int i = first; i < target.childCount; ++i) {
      KSModul& child = *target.children[i];
      if (child.IsInTerminal() || child.IsOutTerminal()) target.AddTerminalPort(child);
      if (target.IsGroup(kGroupInstrument)) child.SetMonoOne(true);
    }
    target.RenumberChildWires();
  }

  // The moved boxes keep their arrangement with its top-left corner (the least x and the least
  // y among them) at the insert position, which then moves on by 16 as after an insert.
  static void ShiftBoxPositions(KSModul& target, int first) {
    if (first >= target.childCount) return;
    TPoint least{INT32_MAX, INT32_MAX};
    for (int i = first; i < target.childCount; ++i) {
      const TPoint p = target.children[i]->boxPosition;
      least = {std::min(least.x, p.x), std::min(least.y, p.y)};
    }
    const TPoint& to = target.newChildPosition;
    const TPoint shift{to.x - least.x, to.y - least.y};
    for (int i = first; i < target.childCount; ++i) {
      TPoint& p = target.children[i]->boxPosition;
      p = {p.x + shift.x, p.y + shift.y};
    }
    target.newChildPosition = {to.x + 16, to.y + 16};
  }

  // Shows the moved children: selected, with their boxes and panel controls.
  static void ShowMoved(KSModul& target, int first, int controlsBefore) {
    for (int i = first; i < target.childCount; ++i) {
      KSModul& child = *target.children[i];
      child.Select();
      target.ShowChild(child, i == first ? controlsBefore : INT32_MAX);
    }
  }

 private:
  void ReadLevel(KSModul& m, int depth) {
    if (depth > kMaxTreeDepth) RefuseStream(in);
    const TRecordCounts counts = Streamer::Read(m, in, state);
    if (!m.ReadPortRecords(in, counts.inPorts, counts.outPorts)) RefuseStream(in);
    Resynchronise(m);
    for (int i = 0; i < counts.children; ++i) {
      TScratch child(new KSModul(m.owner, &m));
      ReadLevel(*child, depth + 1);
      m.children[m.childCount++] = child.release();
    }
    CheckTerminals(m);
    CheckWires(m);
    if (m.RebuildChildWires() != 0) RefuseStream(in);
  }

  // Names, info texts and the mono flag where the catalogue does not let the user choose, and
  // the runtime set-up. Instruments keep what they read.
  void Resynchronise(KSModul& m) {
    const ModuleDescriptor* d = m.GetDescriptor();
    if (!d || m.IsGroup(kGroupInstrument)) return;
    if (!d->nameEditable) m.name = d->name;
    if (!d->infoEditable) m.info = d->help;
    if (!d->monoSwitchable) m.mono = d->monoDefault;
    m.SetUpRuntime(!state.temporary);
    // A terminal's own port is of the terminal's kind, mono when the terminal is (the
    // catalogue's terminal ports are all poly).
    if (m.IsInTerminal() || m.IsOutTerminal()) {
      KPort* port = m.IsInTerminal() ? static_cast<KPort*>(m.GetOutPort(0))
                                     : static_cast<KPort*>(m.GetInPort(0));
      const int kind = m.mono ? (IsEventKind(m.index) ? kMonoEvent : kMonoAudio) : m.index;
      if (port) port->kind = kind;
    }
  }

  // Each In and Out terminal stands for its own port of the macro, and each port of a macro
  // or instrument has its terminal (a port without one could never be removed).
  void CheckTerminals(const KSModul& m) {
    bool inTaken[kMaxPorts] = {};
    bool outTaken[kMaxPorts] = {};
    for (int i = 0; i < m.childCount; ++i) {
      const KSModul& child = *m.children[i];
      if (!child.IsInTerminal() && !child.IsOutTerminal()) continue;
      const bool isIn = child.IsInTerminal();
      const int number = child.terminalNumber;
      bool* taken = isIn ? inTaken : outTaken;
      if (number >= (isIn ? m.inPortCount : m.outPortCount) || taken[number]) RefuseStream(in);
      taken[number] = true;
    }
    if (!m.IsMacroOrInstrument()) return;
    if (!std::all_of(inTaken, inTaken + m.inPortCount, std::identity()) ||
        !std::all_of(outTaken, outTaken + m.outPortCount, std::identity())) {
      RefuseStream(in);
    }
  }

  // Every stored wire names a sibling and one of its out-ports.
  void CheckWires(const KSModul& m) {
    for (int c = 0; c < m.childCount; ++c) {
      const KSModul& child = *m.children[c];
      for (int p = 0; p < child.inPortCount; ++p) {
        const KInPort& port = *child.inPorts[p];
        for (int w = 0; w < port.GetPendingWireCount(); ++w) {
          const KSModul* source = m.GetChild(port.GetSourceChildNumber(w));
          if (!source || port.GetSourceOutNumber(w) >= source->outPortCount ||
              port.GetSourceOutNumber(w) < 0) {
            RefuseStream(in);
          }
        }
      }
    }
  }

  IInStream& in;
  TTreeReadState state;
};

// --- Trees in streams --------------------------------------------------------------------------

void KSModul::WriteTree(IOutStream& out) {
  TreeIo::Write(*this, out, true);
}

void KSModul::ReadTree(IInStream& in) {
  TreeIo(in, false).Read(*this);
}

void KSModul::ReadTempTree(IInStream& in) {
  TreeIo(in, true).Read(*this);
}

void KSModul::ResetAsRoot() {
  if (parent || childCount > 0) return;
  if (owner.GetCurrentInstr() == instrument) owner.SetCurrentInstr(nullptr);
  ownInstrument = std::make_unique<KInstr>(*this);
  instrument = ownInstrument.get();
  static_cast<TModuleStart&>(*this) = TModuleStart{};
  voices = KInstr::kRootVoices;
  group = kGroupInstrument;
}

// --- Instrument and macro files -----------------------------------------------------------------

bool KSModul::SaveToFile(const TStr& path) {
  owner.GetView().StorePlacements(owner.GetRoot());
  return WriteFile(path, BackupPathOf(path));
}

bool KSModul::WriteFile(const TStr& path, const TStr& backup) {
  IPtr<IOutStream> out(CreateFileOutStream(path.CStr(), backup.CStr()));
  return WriteFileStream(*out, path);
}

bool KSModul::WriteClipboardFile(const TStr& path) {
  IPtr<IOutStream> out(CreateFileOutStream(path.CStr(), {}, TLinkMode::kReplace));
  return WriteFileStream(*out, path);
}

bool KSModul::WriteFileStream(IOutStream& out, const TStr& path) {
  TStreamContext& context = out.Context();
  context.SetStage(TStreamContext::kHeaderStreamed);
  context.SetLeaveOutOutsideWires(true);
  WriteTree(out);
  return CommitStructureFile(out, path);
}

// The whole module goes to a scratch file first and is read back as it was written, audio
// modules included, so that its children stand at the positions of this module's children;
// the unselected ones are deleted there, and the clipboard is written once. A failure leaves
// the old clipboard as it was.
bool KSModul::CopySelectionToFile(const TStr& path) {
  owner.GetView().StorePlacements(owner.GetRoot());
  const TStr whole = path + ".whole";
  if (!WriteClipboardFile(whole)) return false;
  TScratch copy(new KSModul(owner, this));
  bool read = false;
  {
    IPtr<IInStream> in(OpenFileInStream(whole.CStr()));
    try {
      TreeIo::ReadFileTree(*copy, *in, true, kNotValidFile);
      CheckStreamEnd(*in);
      read = copy->childCount == childCount;
    } catch (int) {
      ErrorBox(TStr("Error while reading temporary file ") + whole);
    }
  }
  DeleteFileIfExists(whole);
  if (!read) return false;
  BeginEdit();
  for (int i = childCount - 1; i >= 0; --i) {
    if (!children[i]->selected) copy->DeleteOwnChild(i, true);
  }
  EndEdit();
  return copy->WriteClipboardFile(path);
}

// Reads the tree of a file into `module`. A file that reaches no module record (an empty one,
// another kind of file) is refused with `refusal`; a newer version or a system error keeps its
// own message.
void KSModul::TreeIo::ReadFileTree(KSModul& module, IInStream& in, bool temporary,
                                   const char* refusal) {
  try {
    CheckStream(in);
    in.Context().SetStage(TStreamContext::kHeaderStreamed);
    TreeIo(in, temporary).Read(module);
  } catch (int) {
    if (in.Context().IsRootStreamed() || PendingErrorText() != kNotValidFile) RethrowError();
    RefuseRecord(in, refusal);
  }
}

// Reads an instrument or macro file into `module` (new, empty, not yet anyone's child); false
// after showing the error (`failure` followed by the path). A file that reaches no module
// record, or whose first module is no macro or instrument, is refused with `refusal`.
bool KSModul::TreeIo::ReadFile(KSModul& module, const TStr& path, bool temporary,
                               const char* failure, const char* refusal) {
  IPtr<IInStream> in(OpenFileInStream(path.CStr()));
  try {
    ReadFileTree(module, *in, temporary, refusal);
    CheckStreamEnd(*in);
    CheckFileRoot(module, *in, refusal);
    module.DropAudioModules();
    return true;
  } catch (int) {
    ErrorBox(TStr(failure) + path);
    return false;
  }
}

int KSModul::LoadFromFile(const TStr& path) {
  return TreeIo::ReadFile(*this, path, false, "Error while reading file ", kNotValidFile) ? 1 : 0;
}

int KSModul::LoadFromTempFile(const TStr& path) {
  if (!TreeIo::ReadFile(*this, path, true, "Error while reading temporary file ", kNotValidFile)) {
    return 0;
  }
  UpdateInstrVoices();
  return 1;
}

KSModul* KSModul::InsertModuleFromFile(const TStr& path, int placement, bool withUndo) {
  if (childCount >= kMaxInsertedChildren) return nullptr;
  const int controlsBefore = GetOwnerInstr().GetPanelControlCount();
  TScratch child(new KSModul(owner, this));
  if (!TreeIo::ReadFile(*child, path, true, "Error while reading file ", kNotValidFile)) {
    return nullptr;
  }
  if (RefuseTooDeep(child->GetHeight())) return nullptr;
  if (withUndo) owner.AddUndo(kUndoInsertModule, this, 0);
  child->fileName = path;
  TreeIo::ListOnPanels(*child);
  return AddChild(child.release(), placement, controlsBefore);
}

bool KSModul::SaveControlCopies(std::span<KSModul* const> controls, const TStr& path) {
  if (static_cast<int>(controls.size()) > kMaxChildren) {
    MsgBox(StrPrintf(kTooManyModules, kMaxChildren));
    return false;
  }
  TScratch macro(CreateChild(kGroupMacro, 0));
  for (const KSModul* control : controls) {
    KSModul* copy = macro->CreateChild(control->group, control->index);
    copy->CopySettings(*control);
    macro->children[macro->childCount++] = copy;
  }
  return macro->WriteClipboardFile(path);
}

bool KSModul::ImportFile(const TStr& path) {
  TScratch scratch(new KSModul(owner, this));
  if (!TreeIo::ReadFile(*scratch, path, true, "Error while reading file ", kNotValidModuleFile)) {
    return false;
  }
  int inTerminals = 0;
  int outTerminals = 0;
  bool placeable = true;
  for (int i = 0; i < scratch->childCount; ++i) {
    const KSModul& child = *scratch->children[i];
    inTerminals += child.IsInTerminal();
    outTerminals += child.IsOutTerminal();
    placeable = placeable && MayHold(child.group, child.index);
  }
  const char* refusal = nullptr;
  TStr tooMany = StrPrintf(kTooManyModules, kMaxChildren);
  if (childCount + scratch->childCount > kMaxChildren) refusal = tooMany.CStr();
  if (!refusal && !placeable) refusal = kTerminalsOutside;
  if (!refusal && inPortCount + inTerminals > kMaxTerminalPorts) refusal = kTooManyInTerminals;
  if (!refusal && outPortCount + outTerminals > kMaxTerminalPorts) refusal = kTooManyOutTerminals;
  if (refusal) {
    MsgBox(refusal);
    return false;
  }
  // The file's root does not come along: its children stand one level higher.
  if (RefuseTooDeep(std::max(scratch->GetHeight() - 1, 0))) return false;

  owner.AddUndo(kUndoPasteModules, this, 0);
  const int first = childCount;
  const int controlsBefore = GetOwnerInstr().GetPanelControlCount();
  BeginEdit();
  TreeIo::MoveChildren(*scratch, *this);
  for (int i = first; i < childCount; ++i) TreeIo::ListOnPanels(*children[i]);
  EndEdit();
  for (int i = first; i < childCount; ++i) children[i]->UpdateInstrVoices();
  DeselectAll();
  PlaceNewControls(std::span(children + first, children + childCount));
  TreeIo::ShiftBoxPositions(*this, first);
  TreeIo::ShowMoved(*this, first, controlsBefore);
  return true;
}
