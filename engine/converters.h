// The converter family: its state-word layout, audio routines, setters and the rows they add
// to the routine and setter tables. The converters are kinds that watch audio-rate inputs and
// send event values through their event output 0, that is, call the setters of the in-ports
// wired to it (through the fan-out of the module's record: a mono sender reaches every voice of
// each destination, a poly sender the destination's voice of its own number).
//
// "A to E Trig", "A to Gate" and "A to E Perm" send on edges or at a rate; "Event Delay" sends
// an event its setter received once the delay has passed; the two "S" (smoother) kinds move
// a value towards the target their setter gave, in audio or in event steps.
//
// Each routine computes one frame of the current entry. Audio thread only; the setters they
// call are short and allocation-free.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the converter kinds.
namespace converter_words {
enum : int {
  kOut = 0,  // every kind: the last value sent ("S" (audio): the output)
  // "A to E Trig", "A to Gate": the trigger or gate of the previous frame.
  kLastTrigger = 1,
  // "A to E Perm": the send phase, -1 .. 1.
  kSendPhase = 1,
  // "Event Delay": the time since the event came (ms), 1.0 while one waits, the waiting value.
  kElapsed = 1,
  kPending = 2,
  kWaiting = 3,
  // The smoothers "S": the signed step, the target; "S" (event) also the frames since the last
  // step and the frames per step.
  kStep = 1,
  kTarget = 2,
  kFramesSinceStep = 3,
  kFramesPerStep = 4,
};
}  // namespace converter_words

void EventDelayRoutine(TEngineCore& engine);      // "Event Delay" (kind 53)
void AudioToTriggerRoutine(TEngineCore& engine);  // "A to E Trig" (99)
void AudioToGateRoutine(TEngineCore& engine);     // "A to Gate" (108)
void AudioToEventsRoutine(TEngineCore& engine);   // "A to E Perm" (112)
void AudioSmootherRoutine(TEngineCore& engine);   // "S" (audio) (167)
void EventSmootherRoutine(TEngineCore& engine);   // "S" (event) (168)

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> ConverterSlotUse();

// Setters (any thread, engine lock held; see engine/setters.h).
void EventDelayIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SmootherToAudioIn(CtrlSourceRec* r, int voice, float target) noexcept;
void SmootherToEventIn(CtrlSourceRec* r, int voice, float target) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kConverterRoutines[] = {
    {kIndexEventDelay, &EventDelayRoutine},   {kIndexAudioToEventTrig, &AudioToTriggerRoutine},
    {kIndexAudioToGate, &AudioToGateRoutine}, {kIndexAudioToEventPeriodic, &AudioToEventsRoutine},
    {kIndexSmoother, &AudioSmootherRoutine},  {kIndexEventSmoother, &EventSmootherRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kConverterSetters[] = {
    {kSetEventDelayIn, &EventDelayIn},
    {kSetSmootherToAudioIn, &SmootherToAudioIn},
    {kSetSmootherToEventIn, &SmootherToEventIn},
};
