// The string table: hints and tool tips by command or gadget id ("hint\ntool tip").
#include "resources/resources.h"

namespace {

constexpr TStringResource kStrings[] = {
    // Control box.
    {550, "\nInstrument MIDI Activity"},
    {551, "\nGlobal MIDI Activity"},
    {552, "\nAudio Output Status"},
    {553, "\nAudio Input Status"},
    {554, "\nRun/Stop Audio (Num 0)"},
    {557, "\nShow Hints (Ctrl+H)"},
    {11001, "\nNumber of Voices of Selected Instrument"},
    // Panel frames.
    {401, "\nRecall Snapshot"},
    {403, "-\nStore, Delete or Rename Snapshot... (Ctrl+T)"},
    {404, "\nReload Last Snapshot"},
    {414, "\nMIDI Learn (Ctrl+I)"},
    {415, "\nLock (Ctrl+L)"},
    {416, "\nGoto Structure (Ctrl+S)"},
    {417, "\nInstrument Properties... (Ctrl+O)"},
    {418, "\nSave Instrument... (Ctrl+E)"},
    {419, "\nAlways On Top"},
};

}  // namespace

std::span<const TStringResource> StringResources() {
  return kStrings;
}
