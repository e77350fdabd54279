// The checks after an ensemble was read: its audio modules against the active driver, and the
// output levels of files from before the full scale changed.
//
// An ensemble has one Audio In and one Audio Out, in its root, made for the active driver
// (KEnsemble::AddAudioModules inserts them before these checks run). A file's own Audio In or
// Audio Out takes their place with its ports and wires as they were: ports of channels the
// driver lacks (or of a driver without device) stay, disabled, so the file is saved as it was
// and plays again with a driver that has them. Audio modules inside macros or instruments,
// muted old Audio Outs and second ones are no longer supported and are deleted; so are the
// audio modules of trees read from instrument, macro and clipboard files, which would give the
// ensemble a second one.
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
    // The read module takes the place of the driver's (when there is one: the root may have
    // had no room, or the driver no inputs).
    m->index = isIn ? kIndexAudioIn : kIndexAudioOut;
    if (KSModul* current = isIn ? owner.GetAudioIn() : owner.GetAudioOut()) {
      root.DeleteChild(current, true);
    }
    isIn ? owner.SetAudioIn(m) : owner.SetAudioOut(m);
    m->EnableAudioPorts();
  }
  root.EndEdit();

  if (invalid) {
    owner.ShowAfterEdit(kInvalidAudioModules);
  } else if (markSaved) {
    owner.MarkSaved();
  }
  return invalid ? 1 : 0;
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
