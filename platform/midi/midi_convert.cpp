// Sequencer event <-> short message translation.
#include "platform/midi/midi_convert.h"

#include <algorithm>

#include "platform/midi/short_msg.h"

namespace {

constexpr int kPitchBendCentre = 8192;

uint32_t ChannelStatus(uint32_t kind, unsigned channel) {
  return kind | (channel & 0x0F);
}

// System messages without data bytes and the sequencer events that carry them.
struct TSystemEvent {
  uint32_t status;
  snd_seq_event_type_t type;
};
constexpr TSystemEvent kSystemEvents[] = {
    {0xF6, SND_SEQ_EVENT_TUNE_REQUEST}, {0xF8, SND_SEQ_EVENT_CLOCK}, {0xFA, SND_SEQ_EVENT_START},
    {0xFB, SND_SEQ_EVENT_CONTINUE},     {0xFC, SND_SEQ_EVENT_STOP},  {0xFE, SND_SEQ_EVENT_SENSING},
    {0xFF, SND_SEQ_EVENT_RESET},
};

// The status byte of a system event without data, 0 for any other event type.
uint32_t SystemStatusOf(snd_seq_event_type_t type) {
  for (const TSystemEvent& entry : kSystemEvents) {
    if (entry.type == type) return entry.status;
  }
  return 0;
}

// The event type of a system message without data, SND_SEQ_EVENT_NONE for any other status.
snd_seq_event_type_t SystemTypeOf(uint32_t status) {
  for (const TSystemEvent& entry : kSystemEvents) {
    if (entry.status == status) return entry.type;
  }
  return SND_SEQ_EVENT_NONE;
}

// A parameter change as the controller messages that select the parameter (selectMsb,
// selectLsb) and then set its 14-bit value with data entry MSB (6) and LSB (38).
int ParameterChange(const snd_seq_ev_ctrl_t& control, uint32_t selectMsb, uint32_t selectLsb,
                    uint32_t (&msgs)[kMaxShortMsgsPerEvent]) {
  const uint32_t status = ChannelStatus(0xB0, control.channel);
  msgs[0] = PackShortMsg(status, selectMsb, control.param >> 7);
  msgs[1] = PackShortMsg(status, selectLsb, control.param);
  msgs[2] = PackShortMsg(status, 6, static_cast<uint32_t>(control.value) >> 7);
  msgs[3] = PackShortMsg(status, 38, static_cast<uint32_t>(control.value));
  return 4;
}

}  // namespace

int SeqEventToShortMsgs(const snd_seq_event_t& event, uint32_t (&msgs)[kMaxShortMsgsPerEvent]) {
  const snd_seq_ev_note_t& note = event.data.note;
  const snd_seq_ev_ctrl_t& control = event.data.control;
  const auto value = static_cast<uint32_t>(control.value);
  switch (event.type) {
    case SND_SEQ_EVENT_NOTEOFF:
      msgs[0] = PackShortMsg(ChannelStatus(0x80, note.channel), note.note, note.velocity);
      return 1;
    case SND_SEQ_EVENT_NOTEON:
      msgs[0] = PackShortMsg(ChannelStatus(0x90, note.channel), note.note, note.velocity);
      return 1;
    case SND_SEQ_EVENT_KEYPRESS:
      msgs[0] = PackShortMsg(ChannelStatus(0xA0, note.channel), note.note, note.velocity);
      return 1;
    case SND_SEQ_EVENT_CONTROLLER:
      msgs[0] = PackShortMsg(ChannelStatus(0xB0, control.channel), control.param, value);
      return 1;
    case SND_SEQ_EVENT_PGMCHANGE:
      msgs[0] = PackShortMsg(ChannelStatus(0xC0, control.channel), value);
      return 1;
    case SND_SEQ_EVENT_CHANPRESS:
      msgs[0] = PackShortMsg(ChannelStatus(0xD0, control.channel), value);
      return 1;
    case SND_SEQ_EVENT_PITCHBEND: {
      const int64_t centred = int64_t{control.value} + kPitchBendCentre;
      const auto bend = static_cast<uint32_t>(std::clamp<int64_t>(centred, 0, 16383));
      msgs[0] = PackShortMsg(ChannelStatus(0xE0, control.channel), bend, bend >> 7);
      return 1;
    }
    case SND_SEQ_EVENT_CONTROL14: {
      // Controllers 0..31 carry a 14-bit value as MSB there and LSB at controller + 32.
      const uint32_t status = ChannelStatus(0xB0, control.channel);
      if (control.param >= 32) {
        msgs[0] = PackShortMsg(status, control.param, value);
        return 1;
      }
      msgs[0] = PackShortMsg(status, control.param, value >> 7);
      msgs[1] = PackShortMsg(status, control.param + 32, value);
      return 2;
    }
    case SND_SEQ_EVENT_NONREGPARAM:
      return ParameterChange(control, 99, 98, msgs);
    case SND_SEQ_EVENT_REGPARAM:
      return ParameterChange(control, 101, 100, msgs);
    case SND_SEQ_EVENT_QFRAME:
      msgs[0] = PackShortMsg(0xF1, value);
      return 1;
    case SND_SEQ_EVENT_SONGPOS:
      msgs[0] = PackShortMsg(0xF2, value, value >> 7);
      return 1;
    case SND_SEQ_EVENT_SONGSEL:
      msgs[0] = PackShortMsg(0xF3, value);
      return 1;
    default: {
      const uint32_t status = SystemStatusOf(event.type);
      if (status == 0) return 0;
      msgs[0] = status;
      return 1;
    }
  }
}

bool ShortMsgToSeqEvent(uint32_t msg, snd_seq_event_t& event) {
  snd_seq_ev_clear(&event);
  const uint32_t status = ShortMsgStatus(msg);
  const uint32_t data1 = ShortMsgData1(msg);
  const uint32_t data2 = ShortMsgData2(msg);
  const int channel = static_cast<int>(status & 0x0F);
  switch (status & 0xF0) {
    case 0x80:
      snd_seq_ev_set_noteoff(&event, channel, data1, data2);
      return true;
    case 0x90:
      snd_seq_ev_set_noteon(&event, channel, data1, data2);
      return true;
    case 0xA0:
      snd_seq_ev_set_keypress(&event, channel, data1, data2);
      return true;
    case 0xB0:
      snd_seq_ev_set_controller(&event, channel, data1, data2);
      return true;
    case 0xC0:
      snd_seq_ev_set_pgmchange(&event, channel, data1);
      return true;
    case 0xD0:
      snd_seq_ev_set_chanpress(&event, channel, data1);
      return true;
    case 0xE0:
      snd_seq_ev_set_pitchbend(&event, channel,
                               static_cast<int>(data2 << 7 | data1) - kPitchBendCentre);
      return true;
    case 0xF0:
      break;
    default:
      return false;  // a data byte in the status position
  }
  snd_seq_ev_set_fixed(&event);
  switch (status) {
    case 0xF1:
      event.type = SND_SEQ_EVENT_QFRAME;
      event.data.control.value = data1;
      return true;
    case 0xF2:
      event.type = SND_SEQ_EVENT_SONGPOS;
      event.data.control.value = static_cast<int>(data2 << 7 | data1);
      return true;
    case 0xF3:
      event.type = SND_SEQ_EVENT_SONGSEL;
      event.data.control.value = data1;
      return true;
    default:
      event.type = SystemTypeOf(status);
      return event.type != SND_SEQ_EVENT_NONE;
  }
}
