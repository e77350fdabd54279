// The per-kind defaults of new modules, as data.
#include "model/kind_defaults.h"

#include "model/kind_ids.h"

namespace {

// Rows are looked up by (group, index); a false low? or high? flag leaves that bound at the
// general default, so the constant sets only low 1, while PitchBend sets both bounds to -2 and 2.
constexpr KindDefaults kKindDefaults[] = {
    // group, index, low?, low, high?, high, sync settings
    {kGroupSources, kSourceConstant, true, 1.0f, false, 0.0f, 0, 0},    // "1": constant 1
    {kGroupSources, kSourceNotePitch, true, 0.0f, true, 127.0f, 0, 0},  // "NotePitch": note numbers
    {kGroupSources, kSourcePitchBend, true, -2.0f, true, 2.0f, 0, 0},  // "PitchBend": +-2 semitones
    {kGroupSources, kSourceClock, true, 1.0f, false, 0.0f, 0, 0},      // "Clock"
    {kGroupSources, kSourceStart, true, 1.0f, false, 0.0f, 0, 0},      // "Start"
    {kGroupSources, kSourceContinue, true, 1.0f, false, 0.0f, 0, 0},   // "Continue"
    {kGroupSources, kSourceSync, true, 1.0f, false, 0.0f, 12, 6},      // "Sync"
    {kGroupProcessing, kIndexAudioMeter, true, -40.0f, true, 0.0f, 0, 0},   // audio "Mtr": dB scale
    {kGroupProcessing, kIndexMidiOutNote, true, 0.0f, true, 127.0f, 0, 0},  // MIDI out "Note"
    {kGroupProcessing, kIndexMidiOutPitchbend, true, -2.0f, true, 2.0f, 0,
     0},  // MIDI out "Pitchbend"
    {kGroupProcessing, kIndexEventSmoother, true, 200.0f, false, 0.0f, 0, 0},  // event "S"
};

struct BufferLength {
  int index;
  int length;
};

// Keyed by group-0 index alone; the event smoother also has a row in the table above, which gives
// its low value while this one gives its buffer length.
constexpr BufferLength kBufferLengths[] = {
    {kIndexStaticDelay, 1000},  {kIndexModDelay, 1000}, {kIndexGrainDelay, 1000},
    {kIndexDiffuserDelay, 200}, {kIndexSmoother, 100},  {kIndexEventSmoother, 100},
    {kIndexTapedeck1, 20},      {kIndexTapedeck2, 20},  {kIndexBeatLoop, 20},
    {kIndexSampler, 20},        {kIndexSamplerFm, 20},  {kIndexSamplerLoop, 20},
    {kIndexScrub, 20},          {kIndexShuttle, 20},    {kIndexShuttle8, 20},
};

}  // namespace

const KindDefaults* FindKindDefaults(int group, int index) {
  for (const KindDefaults& d : kKindDefaults) {
    if (d.group == group && d.index == index) return &d;
  }
  return nullptr;
}

// Every switch index qualifies; of the sources only Fader, Button, Controller and
// SelPolyAftertouch do.
bool HasPositionTable(int group, int index) {
  if (group == kGroupSwitch) return true;
  return group == kGroupSources &&
         (index == kSourceFader || index == kSourceButton || index == kSourceController ||
          index == kSourceSelPolyAftertouch);
}

bool HasValueTable(int group, int index) {
  // An inclusive index range: group-1 indices 1 to 13 answer true, while kSourceConstant (0) and
  // kSourceButton (17) do not.
  return group == kGroupSources && index >= kSourceFader && index <= kSourceSelPolyAftertouch;
}

// The group is not checked, so the caller passes a group-0 index; the linear search returns the
// matching row's length, or 0 when none matches.
int BufferLengthOfKind(int index) {
  for (const BufferLength& b : kBufferLengths) {
    if (b.index == index) return b.length;
  }
  return 0;
}
