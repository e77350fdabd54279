// The string table: hints and tool tips by command or gadget id ("hint\ntool tip").
#include "resources/resources.h"

#include "resources/command_ids.h"

namespace {

// Each text is split at the newline into a hint and a tool tip. Most hints here are empty, so only
// the tool tip shows. The snapshots entry carries "-" as its hint. The shortcut shown in brackets
// is plain text, so changing a key in an accelerator table does not update it.
constexpr TStringResource kStrings[] = {
    // Control box.
    {kCtrlBoxLampInstrMidi, "\nInstrument MIDI Activity"},
    {kCtrlBoxLampMidi, "\nGlobal MIDI Activity"},
    {kCtrlBoxLampAudioOut, "\nAudio Output Status"},
    {kCtrlBoxLampAudioIn, "\nAudio Input Status"},
    {kCmCtrlBoxRunStop, "\nRun/Stop Audio (Num 0)"},
    {kCmCtrlBoxHints, "\nShow Hints (Ctrl+H)"},
    {kCmCtrlBoxVoices, "\nNumber of Voices of Selected Instrument"},
    // Panel frames.
    {kCmPanelFrameRecall, "\nRecall Snapshot"},
    {kCmPanelFrameSnapshots, "-\nStore, Delete or Rename Snapshot... (Ctrl+T)"},
    {kCmPanelFrameReload, "\nReload Last Snapshot"},
    {kCmPanelFrameLearn, "\nMIDI Learn (Ctrl+I)"},
    {kCmPanelFrameLock, "\nLock (Ctrl+L)"},
    {kCmPanelFrameStructure, "\nGoto Structure (Ctrl+S)"},
    {kCmPanelFrameProperties, "\nInstrument Properties... (Ctrl+O)"},
    {kCmPanelFrameSave, "\nSave Instrument... (Ctrl+E)"},
    {kCmPanelFrameOnTop, "\nAlways On Top"},
};

}  // namespace

// The span refers to the static table and stays valid for the whole run.
std::span<const TStringResource> StringResources() {
  return kStrings;
}
