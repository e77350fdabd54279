// The position-to-value table of the MIDI and panel sources: what each of the 128 positions
// (controller values, velocities, notes) of a source sends.
#pragma once

inline constexpr int kValueTableSize = 128;

// The value table (kValueTableSize values) of a source of group-1 kind `kind` (or a switch) for the given range.
// Positions up to lowPosition hold lowValue, above highPosition highValue; between them the
// straight line, or with a step the whole steps of it. PitchBend: 0 at the centre 64.
void FillValueTable(float* table, int kind, float lowValue, int lowPosition, float highValue,
                    int highPosition, double step);
