// Conversions between ALSA sequencer events and packed short MIDI messages.
//
// The sequencer delivers decoded events (note on with channel, key and velocity; controller
// with parameter and value; pitch bend as a signed value ...); the rest of the program speaks
// packed short messages (short_msg.h). These pure functions translate both ways, so the
// sequencer backend only moves events and the translation is tested without a sound card.
//
// Channel and data bytes are masked to their MIDI widths; a pitch bend outside -8192..8191 is
// clamped. Events without a short-message form (system exclusive, queue and client
// notifications, echo and user events) convert to nothing.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>

// The most short messages one event becomes: a registered or non-registered parameter change
// is four controller messages.
inline constexpr int kMaxShortMsgsPerEvent = 4;

// Writes the short messages that `event` stands for into `msgs`, in sending order; returns
// their number, 0 when the event has no short-message form.
int SeqEventToShortMsgs(const snd_seq_event_t& event, uint32_t (&msgs)[kMaxShortMsgsPerEvent]);

// Fills `event` (cleared first) with the type and data of the short message `msg`; source,
// destination and timing are left for the caller. False when `msg` is not a short message
// (a data byte or a system exclusive status in the status position).
bool ShortMsgToSeqEvent(uint32_t msg, snd_seq_event_t& event);
