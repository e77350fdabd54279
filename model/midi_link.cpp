// The source lists, the receive lists of the MIDI thread, and the null output and mailbox.
#include "model/midi_link.h"

#include <algorithm>

#include "model/smodul.h"

// True for any switch and for the Fader and Button kinds of the sources group; every other module
// gives false.
bool IsPanelElement(const KSModul& module) {
  return module.IsSwitch() || module.IsType(kGroupSources, kSourceFader) ||
         module.IsType(kGroupSources, kSourceButton);
}

bool IsSnapshotSource(const KSModul& module) {
  // The answer is the positionTable trait of the module's kind, looked up by group and index and
  // converted to bool.
  return FindKindTraits(module.GetGroup(), module.GetIndex()).positionTable;
}

// --- TSourceList -------------------------------------------------------------------------------

bool TSourceList::Add(CtrlSourceRec* record, SourceHandler handler) {
  // A full list is checked first, so a refused Add changes nothing.
  if (count == kMaxSources) return false;
  // The 400-entry array is made on the first Add, so a list that never gets an entry holds no
  // storage; Remove relies on the null check for that case.
  if (!entries) entries = std::make_unique<Entry[]>(kMaxSources);
  entries[count++] = {record, handler};
  return true;
}

void TSourceList::Remove(const CtrlSourceRec* record) {
  if (!entries) return;
  // remove_if compacts in place and keeps order, so duplicates all go: entries A, B, A with count
  // 3 and record A leave B with count 1.
  Entry* end = std::remove_if(entries.get(), entries.get() + count,
                              [record](const Entry& e) { return e.record == record; });
  count = static_cast<int>(end - entries.get());
}

bool TSourceList::Contains(const CtrlSourceRec* record) const {
  for (int i = 0; i < count; ++i) {
    if (entries[i].record == record) return true;
  }
  return false;
}

// --- TMidiReceivers ----------------------------------------------------------------------------

bool TMidiReceivers::AddInstrument(int channel, KInstr* instrument) {
  // Range and fullness are tested before the list is indexed, so a bad channel never touches the
  // arrays.
  if (channel < 0 || channel >= kChannels || counts[channel] == kMaxPerChannel) return false;
  KInstr** list = channels[channel];
  // An instrument appears at most once per channel but may sit on several channels.
  if (std::find(list, list + counts[channel], instrument) != list + counts[channel]) return false;
  list[counts[channel]++] = instrument;
  return true;
}

void TMidiReceivers::RemoveInstrument(const KInstr* instrument) {
  for (int c = 0; c < kChannels; ++c) {
    // Only the first counts[c] slots are searched; the new end gives the new count.
    KInstr** end = std::remove(channels[c], channels[c] + counts[c], instrument);
    counts[c] = static_cast<int>(end - channels[c]);
  }
}

int TMidiReceivers::InstrumentCount(int channel) const {
  // An out-of-range channel reads as 0 instead of indexing past the array.
  return channel >= 0 && channel < kChannels ? counts[channel] : 0;
}

void TMidiReceivers::RemoveClockSource(const CtrlSourceRec* record) {
  for (TSourceList& list : clockLists) list.Remove(record);
}

// --- Null implementations ----------------------------------------------------------------------

namespace {

class TNullMidiOut final : public IMidiOut {
 public:
  void OpenPorts() override {}
  void ClosePorts() override {}
  TMidiPortList EnumPorts() override { return {}; }
  TMidiPortList GetPortList() const override { return {}; }
  void SetPortList(const TMidiPortList&) override {}
  // Each send reports 0, the dropped result of the output contract.
  int SendController(int, int, int, int) override { return 0; }
  int SendProgramChange(int, int, int) override { return 0; }
  int SendPitchBend(int, int, int, int) override { return 0; }
  int SendNoteOn(int, int, int, int) override { return 0; }
  int SendNoteOff(int, int, int, int) override { return 0; }
  int SendPolyAT(int, int, int, int) override { return 0; }
  void Destroy() override {}  // shared: never destroyed
};

class TNullUiMailbox final : public IUiMailbox {
 public:
  // Each post returns false, as a full mailbox does.
  bool PostRedraw(uint32_t) override { return false; }
  bool PostSnapshotChanged(uint32_t) override { return false; }
  bool PostSwitchMove(uint32_t) override { return false; }
  bool PostLearntController(uint32_t, int) override { return false; }
};

}  // namespace

IMidiOut& NullMidiOut() {
  // A function-local static is built on the first call, and C++ makes that first construction
  // thread-safe.
  static TNullMidiOut out;  // stateless; shared by every ensemble
  return out;
}

IUiMailbox& NullUiMailbox() {
  static TNullUiMailbox mailbox;  // stateless; shared by every ensemble
  return mailbox;
}
