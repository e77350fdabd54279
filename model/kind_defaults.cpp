// The per-kind defaults of new modules, as data.
#include "model/kind_defaults.h"

namespace {

constexpr KindDefaults kKindDefaults[] = {
    // group, index, low?, low, high?, high, sync settings
    {1, 0, true, 1.0f, false, 0.0f, 0, 0},      // "1": constant 1
    {1, 7, true, 0.0f, true, 127.0f, 0, 0},     // "NotePitch": note numbers
    {1, 10, true, -2.0f, true, 2.0f, 0, 0},     // "PitchBend": +-2 semitones
    {1, 18, true, 1.0f, false, 0.0f, 0, 0},     // "Clock"
    {1, 19, true, 1.0f, false, 0.0f, 0, 0},     // "Start"
    {1, 20, true, 1.0f, false, 0.0f, 0, 0},     // "Continue"
    {1, 21, true, 1.0f, false, 0.0f, 12, 6},    // "Sync"
    {0, 154, true, -40.0f, true, 0.0f, 0, 0},   // audio "Mtr": dB scale
    {0, 158, true, 0.0f, true, 127.0f, 0, 0},   // MIDI out "Note"
    {0, 159, true, -2.0f, true, 2.0f, 0, 0},    // MIDI out "Pitchbend"
    {0, 168, true, 200.0f, false, 0.0f, 0, 0},  // event "S"
};

struct BufferLength {
  int index;
  int length;
};

constexpr BufferLength kBufferLengths[] = {
    {79, 1000}, {120, 1000}, {169, 1000},  // Static Delay, Mod. Delay, GrainDelay
    {166, 200},                            // Diffuser Delay
    {167, 100}, {168, 100},                // the "S" kinds
    {80, 20},   {81, 20},    {170, 20},    // Tapedeck 1, Tapedeck 2, BeatLoop
    {130, 20},  {131, 20},   {135, 20},    // Sampler, Sampler FM, Sampler Loop
    {136, 20},  {137, 20},   {144, 20},    // Scrub, Shuttle, Shuttle8
};

}  // namespace

const KindDefaults* FindKindDefaults(int group, int index) {
  for (const KindDefaults& d : kKindDefaults) {
    if (d.group == group && d.index == index) return &d;
  }
  return nullptr;
}

bool HasPositionTable(int group, int index) {
  if (group == 7) return true;
  return group == 1 && (index == 1 || index == 17 || index == 12 || index == 13);
}

bool HasValueTable(int group, int index) {
  return group == 1 && index >= 1 && index <= 13;
}

int BufferLengthOfKind(int index) {
  for (const BufferLength& b : kBufferLengths) {
    if (b.index == index) return b.length;
  }
  return 0;
}

