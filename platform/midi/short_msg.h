// Short MIDI messages packed into one 32-bit word, and a parser that cuts a MIDI byte stream
// into such words.
//
// Every MIDI message of up to three bytes travels through the program packed as
// status | data1 << 8 | data2 << 16: in the MIDI input thread's messages, in MIDI output and in
// the device backends. Data bytes are 7-bit; packing and unpacking mask them, so a stray top
// bit can never index past a 128-entry table.
//
// Standard library only.
#pragma once

#include <cstdint>

constexpr uint32_t PackShortMsg(uint32_t status, uint32_t data1 = 0, uint32_t data2 = 0) {
  return (status & 0xFF) | (data1 & 0x7F) << 8 | (data2 & 0x7F) << 16;
}
constexpr uint32_t ShortMsgStatus(uint32_t msg) {
  return msg & 0xFF;
}
constexpr uint32_t ShortMsgData1(uint32_t msg) {
  return (msg >> 8) & 0x7F;
}
constexpr uint32_t ShortMsgData2(uint32_t msg) {
  return (msg >> 16) & 0x7F;
}

// The number of data bytes (0, 1 or 2) that follow `status` in a short message; -1 when the
// byte is not the status of a short message (a data byte, system exclusive, its end, or one
// of the undefined system common codes 0xF4 and 0xF5).
int ShortMsgDataCount(uint32_t status);

// Cuts a raw MIDI byte stream into packed short messages: running status, real-time bytes
// between the bytes of another message, system exclusive skipped. One parser per stream; not
// thread-safe.
class TMidiByteParser {
 public:
  // Takes the next byte; true when it completed a message, which is then in `msg`.
  bool Feed(uint8_t byte, uint32_t& msg);

 private:
  uint32_t status = 0;  // running status, or the system common status being collected; 0 none
  uint32_t data[2] = {};
  int have = 0;          // data bytes collected for `status`
  bool inSysEx = false;  // between 0xF0 and the next status byte
};
