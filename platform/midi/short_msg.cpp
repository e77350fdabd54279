// Lengths of short MIDI messages and the byte-stream parser.
#include "platform/midi/short_msg.h"

int ShortMsgDataCount(uint32_t status) {
  if (status < 0x80 || status > 0xFF) return -1;
  if (status < 0xF0) {
    const uint32_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
  }
  switch (status) {
    case 0xF1:  // time code quarter frame
    case 0xF3:  // song select
      return 1;
    case 0xF2:  // song position
      return 2;
    case 0xF0:  // system exclusive and its end are not short messages
    case 0xF4:
    case 0xF5:
    case 0xF7:
      return -1;
    default:  // tune request and the real-time bytes
      return 0;
  }
}

bool TMidiByteParser::Feed(uint8_t byte, uint32_t& msg) {
  if (byte >= 0xF8) {
    // Real-time bytes may fall between the bytes of any message and leave it intact.
    msg = byte;
    return true;
  }
  if (byte >= 0x80) {
    inSysEx = byte == 0xF0;
    have = 0;
    const int count = ShortMsgDataCount(byte);
    if (count < 0) {
      status = 0;
      return false;
    }
    if (count == 0) {  // tune request: complete at once, cancels running status
      status = 0;
      msg = byte;
      return true;
    }
    status = byte;
    return false;
  }
  if (inSysEx || status == 0) return false;
  data[have++] = byte;
  if (have < ShortMsgDataCount(status)) return false;
  msg = PackShortMsg(status, data[0], have > 1 ? data[1] : 0);
  have = 0;
  // System common messages do not set a running status.
  if (status >= 0xF0) status = 0;
  return true;
}
