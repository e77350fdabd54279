// The checks after an ensemble was read: its audio modules against the active driver, and the
// output levels of files from before the full scale changed.
//
// An ensemble has one Audio In and one Audio Out, in its root, made for the active driver
// (KEnsemble::AddAudioModules inserts them before these checks run). A file's own Audio In or
// Audio Out takes their place when it has the same ports; otherwise the driver's module stays,
// takes the read one's place, mute flag and wires as far as the driver has the channels, and
// the read one goes. Audio modules inside macros or instruments, muted old Audio Outs and
// second ones are no longer supported and are deleted; so are the audio modules of trees read
// from instrument, macro and clipboard files, which would give the ensemble a second one.
#include <vector>

#include "base/errors.h"
#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"

namespace {

constexpr const char* kInvalidAudioModules =
    "Audio Ins/Outs inside of macros\nor instruments are no longer supported.\n"
    "Invalid Audio Outs have been deleted.";
constexpr const char* kImpossibleWires =
    "The Audio In/Out in the loaded ensemble has more\ninputs/outputs than the active Audio "
    "In/Out.\nImpossible wires have been deleted.";
constexpr const char* kOldTapeWarning =
    "Warning. You are opening an old ensemble which contains a Tapedeck module.\nThe full scale "
    "range was greater in the old version of Zandorine (-4.096 ... 4.096). It is now -1 ... 1, "
    "so you may need to reduce the record level to avoid clipping.";
constexpr const char* kOldLevelWarning =
    "Warning. You are opening an old ensemble without an Audio-Out level fader.\nThe full scale "
    "range for Audio-Out was greater in the old version of Zandorine (-4.096 ... 4.096). It is "
    "now -1 ... 1, so you may need to reduce the output signal level to avoid clipping.";
// Files up to this version had the old full scale.
constexpr int kLastOldLevelVersion = 142;
// Old levels are 12 dB higher.
constexpr float kOldLevelOffset = 12.0f;
constexpr int kLevelPort = 1;  // "Lvl" of every Audio Out

bool IsAudioModule(const KSModul& m) {
  return m.IsGroup(kGroupProcessing) && IsDriverKindIndex(m.GetIndex());
}

bool IsAudioOutKind(const KSModul& m) {
  return m.IsGroup(kGroupProcessing) &&
         (m.IsIndex(kIndexAudioOut) || IsOldAudioOutIndex(m.GetIndex()));
}

// Moves the wires of `from` to the same ports of `to` where `to` has them (and, for the Audio
// In, the channel is not disabled); true when some wire had no place. Inside a bracket.
bool MoveAudioWires(KSModul& from, KSModul& to) {
  bool dropped = false;
  for (int i = 0; i < from.GetInPortCount(); ++i) {
    KInPort& port = *from.GetInPort(i);
    KInPort* target = to.GetInPort(i);
    while (port.GetWireCount() > 0) {
      KOutPort& source = *port.GetWireSource(port.GetWireCount() - 1);
      port.RemoveWire(source);
      if (!target || target->IsDisabled() || !target->AddWire(source)) dropped = true;
    }
  }
  for (int i = 0; i < from.GetOutPortCount(); ++i) {
    KOutPort& port = *from.GetOutPort(i);
    KOutPort* source = to.GetOutPort(i);
    while (port.GetTargetCount() > 0) {
      KInPort& consumer = *port.GetTarget(port.GetTargetCount() - 1);
      consumer.RemoveWire(port);
      if (!source || source->IsDisabled() || !consumer.AddWire(*source)) dropped = true;
    }
  }
  return dropped;
}

bool HasWires(const KSModul& m) {
  for (int i = 0; i < m.GetInPortCount(); ++i) {
    if (m.GetInPort(i)->GetWireCount() > 0) return true;
  }
  for (int i = 0; i < m.GetOutPortCount(); ++i) {
    if (m.GetOutPort(i)->GetTargetCount() > 0) return true;
  }
  return false;
}

}  // namespace

int KSModul::CheckAudioIO(bool markSaved) {
  KSModul& root = owner.GetRoot();
  std::vector<KSModul*> found;
  root.Walk([&](KSModul& m) {
    if (IsAudioModule(m) && &m != owner.GetAudioIn() && &m != owner.GetAudioOut()) {
      found.push_back(&m);
    }
  });
  bool invalid = false;
  bool dropped = false;
  bool tookIn = false;
  bool tookOut = false;
  root.BeginEdit();
  for (KSModul* m : found) {
    const bool isIn = m->IsIndex(kIndexAudioIn);
    bool& took = isIn ? tookIn : tookOut;
    const bool valid =
        m->parent == &root && !took && (!IsOldAudioOutIndex(m->index) || !m->IsMuted());
    if (!valid) {
      root.DeleteChild(m, true);
      invalid = true;
      continue;
    }
    took = true;
    KSModul* current = isIn ? owner.GetAudioIn() : owner.GetAudioOut();
    const bool wanted = !isIn || owner.GetAudioInOut().GetNumInputs() > 0;
    if (!current && wanted) {
      // No room was left for the driver's module: the file's own serves.
      m->index = isIn ? kIndexAudioIn : kIndexAudioOut;
      isIn ? owner.SetAudioIn(m) : owner.SetAudioOut(m);
      m->EnableAudioPorts();
      continue;
    }
    if (current && current->inPortCount == m->inPortCount &&
        current->outPortCount == m->outPortCount) {
      // The read module takes the place of the driver's.
      m->index = isIn ? kIndexAudioIn : kIndexAudioOut;
      root.DeleteChild(current, true);
      isIn ? owner.SetAudioIn(m) : owner.SetAudioOut(m);
      m->EnableAudioPorts();
      continue;
    }
    if (current) {
      current->boxPosition = m->boxPosition;
      if (m->IsMuted() != current->IsMuted()) m->IsMuted() ? current->Mute() : current->Unmute();
    }
    dropped = (current ? MoveAudioWires(*m, *current) : HasWires(*m)) || dropped;
    root.DeleteChild(m, true);
  }
  root.EndEdit();

  int warnings = 0;
  if (invalid) {
    owner.ShowAfterEdit(kInvalidAudioModules);
    ++warnings;
  }
  if (dropped) {
    owner.ShowAfterEdit(kImpossibleWires);
    ++warnings;
  }
  if (warnings == 0 && markSaved) owner.MarkSaved();
  return warnings;
}

void KSModul::ConvertOldLevels() {
  KSModul& root = owner.GetRoot();
  if (root.recordVersion > kLastOldLevelVersion) return;
  bool tape = false;
  bool converted = false;
  root.Walk([&](KSModul& m) {
    if (RecordsAudio(FindKindTraits(m.group, m.index).buffer)) tape = true;
    if (!IsAudioOutKind(m)) return;
    KInPort* level = m.GetInPort(kLevelPort);
    if (!level || level->GetWireCount() != 1) return;
    KSModul& fader = level->GetWireSource(0)->GetOwner();
    if (!fader.IsType(kGroupSources, kSourceFader)) return;
    fader.lowValue -= kOldLevelOffset;
    fader.highValue -= kOldLevelOffset;
    // The engine's record holds the values that count: it drives the output and is copied
    // back into the module before a save.
    if (CtrlSourceRec* record = fader.runtime) {
      record->lowValue = fader.lowValue;
      record->highValue = fader.highValue;
    }
    fader.RefillValueTable();
    converted = true;
  });
  if (tape) {
    owner.ShowAfterEdit(kOldTapeWarning);
  } else if (converted) {
    owner.MarkSaved();
  } else {
    owner.ShowAfterEdit(kOldLevelWarning);
  }
}

bool KSModul::DropAudioModules() {
  std::vector<KSModul*> found;
  for (int i = 0; i < childCount; ++i) {
    children[i]->Walk([&](KSModul& m) {
      if (IsAudioModule(m)) found.push_back(&m);
    });
  }
  if (found.empty()) return false;
  BeginEdit();
  for (KSModul* m : found) m->parent->DeleteChild(m, true);
  EndEdit();
  MsgBox(kInvalidAudioModules);
  return true;
}
