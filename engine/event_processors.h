// The event-processor family: kinds that work on events alone, through their setters ("Select
// Max", "Select Min", the event "Freq. Divider" and "Quantizer", the event relays, "Separator",
// the event lamp and meter); their state-word layout, setters and the rows they add to the
// setter table. They have no audio routine; the audio inputs some of them read (divisor, grid,
// relay control, threshold) are read when an event comes.
#pragma once

#include "engine/setters.h"

// The state words of the event processors.
namespace event_words {
enum : int {
  // "Select Max", "Select Min": the mono output in voice 0; per voice its latest value and its
  // gate (1.0 on, 0.0 off).
  kSelectOut = 0,
  kSelectValue = 1,
  kSelectGate = 2,
  // "Freq. Divider" (event): the output, the count of triggers.
  kDividerOut = 0,
  kDividerCount = 1,
  // The event lamp and meter: the display value of voice 0.
  kDisplay = 0,
};
}  // namespace event_words

// Setters (any thread, engine lock held; see engine/setters.h).
void SelectMaxIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SelectMinIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SelectMaxGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void SelectMinGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void DividerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void DividerReset(CtrlSourceRec* r, int voice, float value) noexcept;
void QuantizerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void RelayIn(CtrlSourceRec* r, int voice, float value) noexcept;
void RelayIn2(CtrlSourceRec* r, int voice, float value) noexcept;
void SeparatorIn(CtrlSourceRec* r, int voice, float value) noexcept;
void EventLampIn(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMeterIn(CtrlSourceRec* r, int voice, float value) noexcept;

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kEventSetters[] = {
    {kSetSelectMaxIn, &SelectMaxIn},     {kSetSelectMinIn, &SelectMinIn},
    {kSetSelectMaxGate, &SelectMaxGate}, {kSetSelectMinGate, &SelectMinGate},
    {kSetDividerIn, &DividerIn},         {kSetDividerReset, &DividerReset},
    {kSetQuantizerIn, &QuantizerIn},     {kSetRelayIn, &RelayIn},
    {kSetRelayIn2, &RelayIn2},           {kSetSeparatorIn, &SeparatorIn},
    {kSetEventLampIn, &EventLampIn},     {kSetEventMeterIn, &EventMeterIn},
};
