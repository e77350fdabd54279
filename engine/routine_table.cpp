// The kind -> routine table, as data. Grouped by family; every kind of a family has its own
// routine. Families not written yet use PlaceholderRoutine, so that modules still take their
// places in the processing list.
#include "engine/routine_table.h"

#include <array>

namespace {

struct KindRoutineRow {
  int index;
  AudioRoutine routine;
};

constexpr AudioRoutine P = &PlaceholderRoutine;

constexpr KindRoutineRow kKindRoutines[] = {
    // Arithmetic, mixing and utilities: +, -1, X, mixers, }, Exp, relays, Crossfade, Amp,
    // Stereo Pan, 1/x, /, Rectifier, Differentiator, Integrator, Peak Detect., T, Chopper,
    // Lmp and Mtr (audio), Stereo Amp.
    {0, P},
    {1, P},
    {2, P},
    {4, P},
    {5, P},
    {7, P},
    {9, P},
    {10, P},
    {11, P},
    {13, P},
    {41, P},
    {48, P},
    {86, P},
    {160, P},
    {161, P},
    {162, P},
    {69, P},
    {75, P},
    {103, P},
    {76, P},
    {77, P},
    {78, P},
    {87, P},
    {98, P},
    {115, P},
    {116, P},
    {119, P},
    {124, P},
    {125, P},
    {133, P},
    {147, P},
    {56, P},
    {152, P},
    {154, P},
    {163, P},
    // Oscillators and noise.
    {15, P},
    {16, P},
    {17, P},
    {18, P},
    {19, P},
    {20, P},
    {21, P},
    {22, P},
    {24, P},
    {25, P},
    {49, P},
    {88, P},
    {89, P},
    {90, P},
    {91, P},
    {92, P},
    {93, P},
    {94, P},
    {110, P},
    {126, P},
    {127, P},
    {128, P},
    {141, P},
    {142, P},
    {143, P},
    {164, P},
    // Envelopes.
    {32, P},
    {33, P},
    {34, P},
    {35, P},
    {36, P},
    {37, P},
    {38, P},
    {39, P},
    {95, P},
    {132, P},
    {165, P},
    // Filters and equalisers.
    {40, P},
    {42, P},
    {43, P},
    {44, P},
    {45, P},
    {46, P},
    {47, P},
    {111, P},
    {140, P},
    // Shapers, limiters and counters.
    {50, P},
    {54, P},
    {55, P},
    {57, P},
    {58, P},
    {59, P},
    {60, P},
    {61, P},
    {62, P},
    {63, P},
    {64, P},
    {66, P},
    {67, P},
    {109, P},
    {139, P},
    // Audio-to-event converters.
    {53, P},
    {99, P},
    {108, P},
    {112, P},
    {167, P},
    {168, P},
    // Step and ramp sources, sequencers.
    {30, P},
    {31, P},
    {84, P},
    {96, P},
    {104, P},
    {105, P},
    {106, P},
    {107, P},
    {26, P},
    {27, P},
    {28, P},
    {29, P},
    // Delays, tape, samplers and grains.
    {79, P},
    {80, P},
    {81, P},
    {120, P},
    {129, P},
    {130, P},
    {131, P},
    {135, P},
    {136, P},
    {137, P},
    {144, P},
    {166, P},
    {169, P},
    {170, P},
};

constexpr std::array<AudioRoutine, kAudioRoutineSlots> BuildTable() {
  std::array<AudioRoutine, kAudioRoutineSlots> table{};
  for (const KindRoutineRow& row : kKindRoutines) table[row.index] = row.routine;
  return table;
}

constexpr std::array<AudioRoutine, kAudioRoutineSlots> kTable = BuildTable();

}  // namespace

void PlaceholderRoutine(TEngineCore&) {}

AudioRoutine KindRoutine(int index) {
  return index >= 0 && index < kAudioRoutineSlots ? kTable[index] : nullptr;
}
