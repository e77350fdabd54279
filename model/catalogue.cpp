// The catalogue lookup: from a kind (group, index) to its descriptor, and from a descriptor to
// one of its port records.
//
// The descriptors themselves are constant data in the family files (catalogue_<family>.h); this
// file only applies the group rules. A group-1 index without an entry of its own is looked up
// in group 0, a group-0 index without an entry in group 7, and a group-7 index without an entry
// gives the Macro descriptor. Groups 2, 3 and 8, negative groups and groups above 9 give none. The
// Audio In and Audio Out kinds belong to the audio driver. Every step is a switch or an array
// index: nothing here searches or allocates.
#include "model/catalogue.h"

#include "model/catalogue_index.h"
#include "model/catalogue_structure.h"

namespace {

// Entry `index` of an index table, or nullptr outside the table or where it has no entry.
template <size_t N>
const ModuleDescriptor* Entry(const std::array<const ModuleDescriptor*, N>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= N) return nullptr;
  return table[static_cast<size_t>(index)];
}

// The In (group 5) or Out (group 6) terminal: indices 0 and 1 audio, 2 and 3 event.
const ModuleDescriptor* Terminal(const ModuleDescriptor& audio, const ModuleDescriptor& event,
                                 int index) {
  if (index == 0 || index == 1) return &audio;
  if (index == 2 || index == 3) return &event;
  return nullptr;
}

const ModuleDescriptor* SwitchOrMacro(int index) {
  const ModuleDescriptor* d = Entry(catalogue::kGroup7Kinds, index);
  return d ? d : &catalogue::kMacro;
}

// Group 0, falling back to group 7 and then to Macro. The driver answers its own kinds.
const ModuleDescriptor* ProcessingDescriptor(const IAudioDescriptors* driver, int index) {
  switch (index) {
    case kIndexOldAudioOut1:
    case kIndexOldAudioOut2:
    case kIndexOldAudioOut8:
    case kIndexAudioOut:
      return driver ? driver->GetAudioOutDescriptor() : nullptr;
    case kIndexAudioIn:
      return driver ? driver->GetAudioInDescriptor() : nullptr;
    default:
      break;
  }
  const ModuleDescriptor* d = Entry(catalogue::kGroup0Kinds, index);
  return d ? d : SwitchOrMacro(index);
}

constexpr KindTraits kNoTraits{};
constexpr KindTraits kSwitchTraits{.positionTable = true};

const KindTraits& OwnTraits(const ModuleDescriptor* d) {
  return d ? d->traits : kNoTraits;
}

KindUiTraits OwnUi(const ModuleDescriptor* d) {
  return d ? d->ui : KindUiTraits{};
}

// The poly terminals are the kinds the insert commands make; a mono one (or any other index)
// has the same dialog but no command.
KindUiTraits TerminalUi(const ModuleDescriptor& audio, const ModuleDescriptor& event, int index) {
  const bool isEvent = index == kTerminalMonoEvent || index == kTerminalPolyEvent;
  const ModuleDescriptor& terminal = isEvent ? event : audio;
  if (index == kTerminalPolyAudio || index == kTerminalPolyEvent) return terminal.ui;
  return {.dialog = terminal.ui.dialog};
}

const PortDescriptor* PortAt(std::span<const PortDescriptor> ports, int i) {
  if (i < 0 || static_cast<size_t>(i) >= ports.size()) return nullptr;
  return &ports[static_cast<size_t>(i)];
}

}  // namespace

const ModuleDescriptor* FindModuleDescriptor(const IAudioDescriptors* driver, int group,
                                             int index) {
  switch (group) {
    case kGroupProcessing:
      return ProcessingDescriptor(driver, index);
    case kGroupSources: {
      const ModuleDescriptor* d = Entry(catalogue::kGroup1Kinds, index);
      return d ? d : ProcessingDescriptor(driver, index);
    }
    case kGroupMacro:
      return &catalogue::kMacro;
    case kGroupInTerminal:
      return Terminal(catalogue::kAudioInTerminal, catalogue::kEventInTerminal, index);
    case kGroupOutTerminal:
      return Terminal(catalogue::kAudioOutTerminal, catalogue::kEventOutTerminal, index);
    case kGroupSwitch:
      return SwitchOrMacro(index);
    case kGroupInstrument:
      return &catalogue::kInstrument;
    default:  // 2, 3, 8, negative or above 9: no kinds
      return nullptr;
  }
}

const KindTraits& FindKindTraits(int group, int index) {
  switch (group) {
    case kGroupProcessing:
      return OwnTraits(Entry(catalogue::kGroup0Kinds, index));
    case kGroupSources:
      return OwnTraits(Entry(catalogue::kGroup1Kinds, index));
    case kGroupSwitch:
      return kSwitchTraits;
    default:
      return kNoTraits;
  }
}

KindUiTraits FindKindUiTraits(int group, int index) {
  switch (group) {
    case kGroupProcessing:
      return OwnUi(Entry(catalogue::kGroup0Kinds, index));
    case kGroupSources: {
      const ModuleDescriptor* d = Entry(catalogue::kGroup1Kinds, index);
      return d ? d->ui : KindUiTraits{.dialog = FindKindUiTraits(kGroupProcessing, index).dialog};
    }
    case kGroupMacro:
      return catalogue::kMacro.ui;
    case kGroupInTerminal:
      return TerminalUi(catalogue::kAudioInTerminal, catalogue::kEventInTerminal, index);
    case kGroupOutTerminal:
      return TerminalUi(catalogue::kAudioOutTerminal, catalogue::kEventOutTerminal, index);
    case kGroupSwitch: {
      const ModuleDescriptor* d = Entry(catalogue::kGroup7Kinds, index);
      return d ? d->ui : KindUiTraits{.dialog = kSwitchDialog};
    }
    case kGroupInstrument:
      return catalogue::kInstrument.ui;
    default:
      return {.dialog = kNoDialog};
  }
}

const PortDescriptor* InPortDescriptor(const ModuleDescriptor* d, int i) {
  return d ? PortAt(d->inPorts, i) : nullptr;
}

const PortDescriptor* OutPortDescriptor(const ModuleDescriptor* d, int i) {
  return d ? PortAt(d->outPorts, i) : nullptr;
}

const ModuleDescriptor* AudioInDriverDescriptor() {
  return &catalogue::kAudioIn;
}

const ModuleDescriptor* AudioOutDriverDescriptor(int outputs) {
  switch (outputs) {
    case 1:
      return &catalogue::kAudioOut1;
    case 2:
      return &catalogue::kAudioOut2;
    case 8:
      return &catalogue::kAudioOut8;
    default:
      return nullptr;
  }
}
