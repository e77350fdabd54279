// Tests of the short-message packing, the MIDI byte parser and the conversions between
// sequencer events and short messages, as tables of cases.
#include "platform/midi/midi_convert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/midi/short_msg.h"

namespace {

using testing::ElementsAreArray;

// Status goes in the lowest byte, the first data byte above it and the second above that. Each
// data byte is cut to its low seven bits, so 0xBC becomes 0x3C and 0xE4 becomes 0x64, which packs
// to the same word as 60 and 100. Unpacking ignores the top byte of 0xFFFFBC90 and masks its third
// byte, 0xFF, down to 0x7F.
TEST(ShortMsgTest, PackingAndUnpackingMaskDataBytesToSevenBits) {
  EXPECT_EQ(PackShortMsg(0x90, 60, 100), 0x00643C90u);
  EXPECT_EQ(PackShortMsg(0x90, 0xBC, 0xE4), 0x00643C90u);
  EXPECT_EQ(PackShortMsg(0xC5, 3), 0x000003C5u);
  const uint32_t dirty = 0xFFFFBC90;
  EXPECT_EQ(ShortMsgStatus(dirty), 0x90u);
  EXPECT_EQ(ShortMsgData1(dirty), 0x3Cu);
  EXPECT_EQ(ShortMsgData2(dirty), 0x7Fu);
}

// One stream case: the bytes are fed one by one, and messages lists the packed words the parser
// must complete, in the order it completes them. The name becomes the test instance's name.
struct ParseCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> messages;
};

class MidiByteParserTest : public testing::TestWithParam<ParseCase> {};

// A message is kept only when Feed returns true, so msg is read only then and needs no initial
// value.
TEST_P(MidiByteParserTest, CutsTheStreamIntoShortMessages) {
  TMidiByteParser parser;
  std::vector<uint32_t> messages;
  uint32_t msg;
  for (uint8_t byte : GetParam().bytes) {
    if (parser.Feed(byte, msg)) messages.push_back(msg);
  }
  EXPECT_THAT(messages, ElementsAreArray(GetParam().messages));
}

// Worked cases: after 0x90 60 100, the pair 60 0 reuses status 0x90. A real-time 0xF8 comes out at
// once, ahead of the note it interrupts. Bytes after 0xF0 give nothing until 0xF7 or another
// status byte such as 0x80 ends them. 0xF2 completes its own message and clears running status, so
// the later 60 100 are dropped. 0xF3 drops the half-read note. After 0xF6, the undefined 0xF4 and
// 0xF5 leave their following data bytes unused.
INSTANTIATE_TEST_SUITE_P(
    Streams, MidiByteParserTest,
    testing::Values(
        ParseCase{"RunningStatus", {0x90, 60, 100, 60, 0}, {0x00643C90, 0x00003C90}},
        ParseCase{"OneDataByteRunning", {0xC0, 5, 6, 0xD3, 0x40}, {0x05C0, 0x06C0, 0x40D3}},
        ParseCase{"RealTimeInsideAMessage", {0x90, 60, 0xF8, 100}, {0xF8, 0x00643C90}},
        ParseCase{"SysExSkipped", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xB0, 7, 100}, {0x006407B0}},
        ParseCase{"RealTimeInsideSysEx", {0xF0, 1, 0xFA, 2, 0xF7}, {0xFA}},
        ParseCase{"StatusEndsSysEx", {0xF0, 1, 2, 0x80, 60, 64}, {0x00403C80}},
        ParseCase{"DataWithoutStatusIgnored", {60, 100, 0x90, 60, 100}, {0x00643C90}},
        ParseCase{"SystemCommonCancelsRunningStatus",
                  {0x90, 60, 100, 0xF2, 0x10, 0x20, 60, 100},
                  {0x00643C90, 0x002010F2}},
        ParseCase{"StatusAbandonsAnUnfinishedMessage", {0x90, 60, 0xF3, 1, 100}, {0x01F3}},
        ParseCase{"TuneRequestAndUndefinedCodes", {0xF6, 0xF4, 1, 0xF5, 2}, {0xF6}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Sequencer events for the table below, built as a sending client would.
snd_seq_event_t Event(const std::function<void(snd_seq_event_t*)>& set) {
  // Clearing first leaves every field the setter does not touch at zero, so cases differ only in
  // what their setter writes.
  snd_seq_event_t event;
  snd_seq_ev_clear(&event);
  set(&event);
  return event;
}

// Writes the control fields directly rather than through a per-type helper, so a case can carry
// values beyond the MIDI ranges and use types that have no helper.
snd_seq_event_t ControlEvent(snd_seq_event_type_t type, int channel, unsigned param, int value) {
  return Event([&](snd_seq_event_t* e) {
    snd_seq_ev_set_fixed(e);
    e->type = type;
    e->data.control.channel = static_cast<unsigned char>(channel);
    e->data.control.param = param;
    e->data.control.value = value;
  });
}

// For events whose short form is only a status byte, or that have none; channel, param and value
// are all zero.
snd_seq_event_t TypeOnly(snd_seq_event_type_t type) {
  return ControlEvent(type, 0, 0, 0);
}

struct EventCase {
  const char* name;
  snd_seq_event_t event;
  std::vector<uint32_t> messages;
};

class SeqEventToShortMsgsTest : public testing::TestWithParam<EventCase> {};

TEST_P(SeqEventToShortMsgsTest, GivesTheMessagesInOrder) {
  // The buffer holds the most messages one event can give. Only the first count entries are
  // compared, and a count of 0 gives an empty vector.
  uint32_t msgs[kMaxShortMsgsPerEvent];
  const int count = SeqEventToShortMsgs(GetParam().event, msgs);
  EXPECT_THAT(std::vector<uint32_t>(msgs, msgs + count), ElementsAreArray(GetParam().messages));
}

// Pitch bend adds 8192 and sends the low seven bits first: 0 becomes 8192, bytes 0x00 and 0x40,
// and 1 on channel 4 gives 0x01, 0x40 with status 0xE4. Values past -8192 or 8191, INT_MAX
// included, clamp to 0 or 16383. Channel 17 keeps its low four bits (1), and note 200 becomes 72
// (0x48). A 14-bit controller 1 with value 1000 sends MSB 7 on controller 1 and LSB 104 on
// controller 33. Parameter 258 with value 300 sends 2 on controllers 99 and 98, 2 on 6, then 44 on
// 38.
INSTANTIATE_TEST_SUITE_P(
    Events, SeqEventToShortMsgsTest,
    testing::Values(
        EventCase{
            "NoteOn", Event([](auto e) { snd_seq_ev_set_noteon(e, 0, 60, 100); }), {0x00643C90}},
        EventCase{"NoteOnVelocity0StaysANoteOn",
                  Event([](auto e) { snd_seq_ev_set_noteon(e, 15, 60, 0); }),
                  {0x00003C9F}},
        EventCase{
            "NoteOff", Event([](auto e) { snd_seq_ev_set_noteoff(e, 3, 64, 40); }), {0x00284083}},
        EventCase{"PolyAftertouch",
                  Event([](auto e) { snd_seq_ev_set_keypress(e, 1, 60, 50); }),
                  {0x00323CA1}},
        EventCase{"Controller",
                  Event([](auto e) { snd_seq_ev_set_controller(e, 2, 7, 127); }),
                  {0x007F07B2}},
        EventCase{"ProgramChange",
                  Event([](auto e) { snd_seq_ev_set_pgmchange(e, 9, 5); }),
                  {0x000005C9}},
        EventCase{"ChannelAftertouch",
                  Event([](auto e) { snd_seq_ev_set_chanpress(e, 0, 90); }),
                  {0x00005AD0}},
        EventCase{"PitchBendCentre",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, 0); }),
                  {0x004000E0}},
        EventCase{"PitchBendPlusOne",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 4, 1); }),
                  {0x004001E4}},
        EventCase{"PitchBendLowest",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, -8192); }),
                  {0x000000E0}},
        EventCase{"PitchBendHighest",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, 8191); }),
                  {0x007F7FE0}},
        EventCase{"PitchBendAboveRangeClamps",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, 20000); }),
                  {0x007F7FE0}},
        EventCase{"PitchBendAtIntLimitsClamps",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, INT_MAX); }),
                  {0x007F7FE0}},
        EventCase{"PitchBendBelowRangeClamps",
                  Event([](auto e) { snd_seq_ev_set_pitchbend(e, 0, -9000); }),
                  {0x000000E0}},
        EventCase{"NoteBytesMasked",
                  Event([](auto e) { snd_seq_ev_set_noteon(e, 17, 200, 255); }),
                  {0x007F4891}},
        EventCase{"ControllerBytesMasked",
                  ControlEvent(SND_SEQ_EVENT_CONTROLLER, 0, 300, 1000),
                  {0x00682CB0}},
        EventCase{"Controller14BitSplitsIntoMsbAndLsb",
                  ControlEvent(SND_SEQ_EVENT_CONTROL14, 0, 1, 1000),
                  {0x000701B0, 0x006821B0}},
        EventCase{"Controller14BitAbove31IsOneController",
                  ControlEvent(SND_SEQ_EVENT_CONTROL14, 0, 64, 127),
                  {0x007F40B0}},
        EventCase{"NonRegisteredParameter",
                  ControlEvent(SND_SEQ_EVENT_NONREGPARAM, 1, 258, 300),
                  {0x000263B1, 0x000262B1, 0x000206B1, 0x002C26B1}},
        EventCase{"RegisteredParameter",
                  ControlEvent(SND_SEQ_EVENT_REGPARAM, 0, 0, 2 << 7),
                  {0x000065B0, 0x000064B0, 0x000206B0, 0x000026B0}},
        EventCase{"SongPosition", ControlEvent(SND_SEQ_EVENT_SONGPOS, 0, 0, 1000), {0x000768F2}},
        EventCase{"SongSelect", ControlEvent(SND_SEQ_EVENT_SONGSEL, 0, 0, 3), {0x000003F3}},
        EventCase{"QuarterFrame", ControlEvent(SND_SEQ_EVENT_QFRAME, 0, 0, 0x25), {0x000025F1}},
        EventCase{"Clock", TypeOnly(SND_SEQ_EVENT_CLOCK), {0xF8}},
        EventCase{"Start", TypeOnly(SND_SEQ_EVENT_START), {0xFA}},
        EventCase{"Continue", TypeOnly(SND_SEQ_EVENT_CONTINUE), {0xFB}},
        EventCase{"Stop", TypeOnly(SND_SEQ_EVENT_STOP), {0xFC}},
        EventCase{"ActiveSensing", TypeOnly(SND_SEQ_EVENT_SENSING), {0xFE}},
        EventCase{"SysExHasNoShortForm", TypeOnly(SND_SEQ_EVENT_SYSEX), {}},
        EventCase{"PortNotificationHasNoShortForm", TypeOnly(SND_SEQ_EVENT_PORT_SUBSCRIBED), {}},
        EventCase{"EchoHasNoShortForm", TypeOnly(SND_SEQ_EVENT_ECHO), {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// Every kind of short message survives the way out to the sequencer and back unchanged.
TEST(ShortMsgToSeqEventTest, EveryShortMessageRoundTrips) {
  // Covers every channel message kind, pitch bend at its centre and both ends, note on with
  // velocity 0, the system common bytes 0xF1, 0xF2, 0xF3 and 0xF6, and the real-time bytes.
  const uint32_t messages[] = {
      0x00643C90, 0x00003C9F, 0x00284083, 0x00323CA1, 0x007F07B2, 0x000005C9, 0x00005AD0,
      0x004000E0, 0x000000E0, 0x007F7FE0, 0x004001E4, 0x000025F1, 0x000768F2, 0x000003F3,
      0xF6,       0xF8,       0xFA,       0xFB,       0xFC,       0xFE,       0xFF};
  for (uint32_t msg : messages) {
    // Names the word in hexadecimal in any failure from this iteration.
    SCOPED_TRACE(testing::Message() << std::hex << msg);
    snd_seq_event_t event;
    ASSERT_TRUE(ShortMsgToSeqEvent(msg, event));
    uint32_t back[kMaxShortMsgsPerEvent];
    ASSERT_EQ(SeqEventToShortMsgs(event, back), 1);
    EXPECT_EQ(back[0], msg);
  }
}

TEST(ShortMsgToSeqEventTest, FillsTheEventFieldsAndRefusesWhatIsNoShortMessage) {
  snd_seq_event_t event;
  // Both data bytes are 0x7F, that is 16383, which less the centre 8192 gives 8191 on channel 3.
  ASSERT_TRUE(ShortMsgToSeqEvent(0x007F7FE3, event));
  EXPECT_EQ(event.type, SND_SEQ_EVENT_PITCHBEND);
  EXPECT_EQ(event.data.control.channel, 3);
  EXPECT_EQ(event.data.control.value, 8191);

  ASSERT_TRUE(ShortMsgToSeqEvent(0xFFFFFF9A, event));  // data bytes masked on the way
  // The channel, 10, comes from the low nibble of 0x9A, and both 0xFF data bytes come out as 127.
  EXPECT_EQ(event.type, SND_SEQ_EVENT_NOTEON);
  EXPECT_EQ(event.data.note.channel, 10);
  EXPECT_EQ(event.data.note.note, 127);
  EXPECT_EQ(event.data.note.velocity, 127);

  // A lone data byte, the system-exclusive start and end bytes and the undefined 0xF4 and 0xF5
  // must all be refused.
  for (uint32_t msg : {0x0000003Cu, 0x000000F0u, 0x000000F7u, 0x000000F4u, 0x000000F5u}) {
    EXPECT_FALSE(ShortMsgToSeqEvent(msg, event)) << std::hex << msg;
  }
}

}  // namespace
