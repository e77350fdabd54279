// Audio routines of the audio-to-event converters: kinds that watch audio-rate inputs and send
// event values through their event output 0, that is, call the setters of the in-ports wired
// to it (through the fan-out of the module's record: a mono sender reaches every voice of each
// destination, a poly sender the destination's voice of its own number).
//
// "A to E Trig", "A to Gate" and "A to E Perm" send on edges or at a rate; "Event Delay" sends
// an event its setter received once the delay has passed; the two "S" (smoother) kinds move
// a value towards the target their setter gave, in audio or in event steps.
//
// Each routine computes one frame of the current entry. Audio thread only; the setters they
// call are short and allocation-free.
#pragma once

#include <span>

#include "engine/routines_arith.h"

void EventDelayRoutine(TEngineCore& engine);      // "Event Delay" (kind 53)
void AudioToTriggerRoutine(TEngineCore& engine);  // "A to E Trig" (99)
void AudioToGateRoutine(TEngineCore& engine);     // "A to Gate" (108)
void AudioToEventsRoutine(TEngineCore& engine);   // "A to E Perm" (112)
void AudioSmootherRoutine(TEngineCore& engine);   // "S" (audio) (167)
void EventSmootherRoutine(TEngineCore& engine);   // "S" (event) (168)

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> ConverterSlotUse();

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kConverterRoutines[] = {
    {kIndexEventDelay, &EventDelayRoutine},   {kIndexAudioToEventTrig, &AudioToTriggerRoutine},
    {kIndexAudioToGate, &AudioToGateRoutine}, {kIndexAudioToEventPeriodic, &AudioToEventsRoutine},
    {kIndexSmoother, &AudioSmootherRoutine},  {kIndexEventSmoother, &EventSmootherRoutine},
};
