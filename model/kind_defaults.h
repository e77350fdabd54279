// Per-kind settings a new module starts with, beyond what the catalogue describes: which
// sources keep position and value tables, the buffer lengths of delay and sample kinds, and
// the kinds whose value range or sync settings differ from the general defaults.
#pragma once

// Default low/high values and sync settings of one kind.
struct KindDefaults {
  int group;
  int index;
  bool setsLow;
  float low;
  bool setsHigh;
  float high;
  int syncA;  // both 0: sync settings unchanged
  int syncB;
};

// The defaults of kind (group, index), or none when the general ones apply.
const KindDefaults* FindKindDefaults(int group, int index);

// Switches, Fader, Button, Controller and SelPolyAT keep one snapshot position per snapshot.
bool HasPositionTable(int group, int index);
// The MIDI sources 1/1 to 1/13 map positions (or velocities, notes) to values by table.
bool HasValueTable(int group, int index);
// The buffer length (high value) a new delay or sample module of group-0 kind `index` starts
// with; 0 for other kinds.
int BufferLengthOfKind(int index);

