// Tests of the MIDI backends: the scripted fake (listing, failures, input through the thread
// queue, the virtual input's driver messages, the log), the null backend, the choice at start,
// and, where this machine has a sequencer, a real round trip from our output into our virtual
// input.
#include "platform/midi/midi_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/thread_queue.h"
#include "platform/midi/fake_backend.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A std::string copy of the port name, so log lines can be built with +.
const std::string kInternal = kInternalMidiPortName;

// Everything waiting in `queue`, which must all be MIDI data, as packed messages.
std::vector<uint32_t> Drain(TThreadQueue& queue) {
  // Each drained message must be MIDI data with wParam 0; lParam holds the packed message, kept to
  // its low 32 bits.
  std::vector<uint32_t> messages;
  TThreadMsg msg;
  while (queue.Peek(msg, true)) {
    EXPECT_EQ(msg.message, kMsgMidiData);
    EXPECT_EQ(msg.wParam, 0u);
    messages.push_back(static_cast<uint32_t>(msg.lParam));
  }
  return messages;
}

TEST(FakeMidiBackendTest, ListsTheScriptedDevicesAndOpensOnlyThose) {
  // The first list gives the input devices, the second the output devices.
  TFakeMidiBackend fake({"Keys:Port 1", kInternal}, {"Synth:In"});
  EXPECT_THAT(fake.InputDevices(), ElementsAre("Keys:Port 1", kInternal));
  EXPECT_THAT(fake.OutputDevices(), ElementsAre("Synth:In"));

  TThreadQueue queue;
  // FailOpen makes a listed device fail to open; the log records it as "open in Keys:Port 1
  // failed".
  fake.FailOpen("Keys:Port 1");
  EXPECT_EQ(fake.OpenInput("Keys:Port 1", queue), nullptr);
  EXPECT_EQ(fake.OpenInput("Nowhere", queue), nullptr);
  // Outputs are looked up only in the output list, so an input's name fails here.
  EXPECT_EQ(fake.OpenOutput("Keys:Port 1"), nullptr);  // an input, not an output
  auto output = fake.OpenOutput("Synth:In");
  EXPECT_NE(output, nullptr);
  output.reset();

  fake.SetInputDevices({"Pads:Port 1"});
  fake.SetOutputDevices({});
  EXPECT_THAT(fake.InputDevices(), ElementsAre("Pads:Port 1"));
  // After the output list is emptied, the name that opened before now fails.
  EXPECT_EQ(fake.OpenOutput("Synth:In"), nullptr);
  EXPECT_THAT(fake.Log(), ElementsAre("open in Keys:Port 1 failed", "open in Nowhere failed",
                                      "open out Keys:Port 1 failed", "open out Synth:In",
                                      "close out Synth:In", "open out Synth:In failed"));
}

TEST(FakeMidiBackendTest, InjectedBytesArriveAsMidiDataInOrderWhileTheInputIsOpen) {
  TFakeMidiBackend fake({"Keys:Port 1", "Pads:Port 1"});
  TThreadQueue queue;
  // Inject returns how many messages reached the queue; with no open input that is 0.
  EXPECT_EQ(fake.Inject("Keys:Port 1", {0x90, 60, 100}), 0u);  // nobody listens yet

  auto keys = fake.OpenInput("Keys:Port 1", queue);
  ASSERT_NE(keys, nullptr);
  // Packing puts status in the low byte, the first data byte next and the second above: 0x90, 60,
  // 100 gives 0x00643C90. The bare 60, 0 reuses running status 0x90 (0x00003C90), and 0xF8 is a
  // lone real-time byte, so nine bytes give 4 messages.
  EXPECT_EQ(fake.Inject("Keys:Port 1", {0x90, 60, 100, 60, 0, 0xF8, 0xB0, 7, 127}), 4u);
  EXPECT_EQ(fake.Inject("Pads:Port 1", {0x99, 36, 90}), 0u);  // not open
  EXPECT_THAT(Drain(queue), ElementsAre(0x00643C90u, 0x00003C90u, 0xF8u, 0x007F07B0u));

  keys.reset();
  EXPECT_EQ(fake.Inject("Keys:Port 1", {0x90, 60, 100}), 0u);
  EXPECT_THAT(Drain(queue), IsEmpty());
}

TEST(FakeMidiBackendTest, AFullQueueDropsAndCountsWhatDoesNotFit) {
  TFakeMidiBackend fake({"Keys:Port 1"});
  // A queue of capacity 4: of six clock bytes, four fit and the two that do not are counted in
  // Dropped().
  TThreadQueue queue(4);
  auto keys = fake.OpenInput("Keys:Port 1", queue);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(fake.Inject("Keys:Port 1", {0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8}), 4u);
  EXPECT_EQ(queue.Dropped(), 2u);
  EXPECT_EQ(Drain(queue).size(), 4u);
}

TEST(FakeMidiBackendTest, TheVirtualInputPlaysOnlyBetweenItsDriverMessages) {
  TFakeMidiBackend fake({"Keys:Port 1", kInternal});
  TThreadQueue queue;
  auto keys = fake.OpenInput("Keys:Port 1", queue);
  auto internal = fake.OpenInput(kInternal, queue);
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(internal, nullptr);
  // The virtual input opens only once at a time; the second attempt is logged as a failed open.
  EXPECT_EQ(fake.OpenInput(kInternal, queue), nullptr);  // one at a time

  EXPECT_EQ(fake.Inject(kInternal, {0x90, 60, 100}), 0u);
  // The log shows create-port as 0x4001 and remove-port as 0x4002; only between them does an
  // injected message get through (0x91, 62, 90 → 0x005A3E91).
  EXPECT_TRUE(internal->DriverMessage(kMidiDrvCreatePort));
  EXPECT_EQ(fake.Inject(kInternal, {0x91, 62, 90}), 1u);
  EXPECT_TRUE(internal->DriverMessage(kMidiDrvRemovePort));
  EXPECT_EQ(fake.Inject(kInternal, {0x90, 64, 80}), 0u);
  EXPECT_THAT(Drain(queue), ElementsAre(0x005A3E91u));

  // Other devices refuse driver messages, harmlessly.
  EXPECT_FALSE(keys->DriverMessage(kMidiDrvRemovePort));
  // The unknown code 0x4003 is refused but still logged.
  EXPECT_FALSE(internal->DriverMessage(0x4003));
  internal.reset();
  keys.reset();
  EXPECT_THAT(
      fake.Log(),
      ElementsAre("open in Keys:Port 1", "open in " + kInternal, "open in " + kInternal + " failed",
                  "driver in " + kInternal + " 0x4001", "driver in " + kInternal + " 0x4002",
                  "driver in Keys:Port 1 0x4002", "driver in " + kInternal + " 0x4003",
                  "close in " + kInternal, "close in Keys:Port 1"));

  auto again = fake.OpenInput(kInternal, queue);  // free again once closed
  EXPECT_NE(again, nullptr);
}

TEST(FakeMidiBackendTest, SendsAreLoggedAndFailWhereScripted) {
  TFakeMidiBackend fake({}, {"Synth:In", "Drums:In"});
  auto synth = fake.OpenOutput("Synth:In");
  auto drums = fake.OpenOutput("Drums:In");
  ASSERT_NE(synth, nullptr);
  ASSERT_NE(drums, nullptr);
  fake.ClearLog();

  // Send takes a packed short message; 0xF0 alone is refused and logged as failed.
  EXPECT_TRUE(synth->Send(0x00643C90));
  fake.FailSends("Drums:In");
  EXPECT_FALSE(drums->Send(0x007F07B0));
  EXPECT_FALSE(synth->Send(0xF0));  // not a short message
  EXPECT_THAT(fake.Log(), ElementsAre("send Synth:In 0x00643C90", "send Drums:In 0x007F07B0 failed",
                                      "send Synth:In 0x000000F0 failed"));
  synth.reset();
  drums.reset();
}

TEST(NullMidiBackendTest, ListsNothingAndOpensNothing) {
  auto null = NewNullMidiBackend();
  TThreadQueue queue;
  EXPECT_THAT(null->InputDevices(), IsEmpty());
  EXPECT_THAT(null->OutputDevices(), IsEmpty());
  EXPECT_EQ(null->OpenInput(kInternal, queue), nullptr);
  EXPECT_EQ(null->OpenOutput("Synth:In"), nullptr);
}

bool HasSequencer() {
  // A sequencer is taken to exist when /dev/snd/seq does.
  return access("/dev/snd/seq", F_OK) == 0;
}

TEST(MidiBackendChoiceTest, AlwaysGivesABackendAndTheNullOneWithoutASequencer) {
  auto backend = NewMidiBackend();
  ASSERT_NE(backend, nullptr);
  if (HasSequencer()) {
    // The sequencer lists the virtual input last.
    ASSERT_FALSE(backend->InputDevices().empty());
    EXPECT_EQ(backend->InputDevices().back(), kInternal);
  } else {
    // Without a sequencer the ALSA factory returns null, and NewMidiBackend falls back to a
    // backend that lists nothing.
    EXPECT_EQ(NewAlsaMidiBackend(), nullptr);
    EXPECT_THAT(backend->InputDevices(), IsEmpty());
    EXPECT_THAT(backend->OutputDevices(), IsEmpty());
  }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Two sequencer clients in this process: one offers the virtual input, the other plays into
// it, as another program would.
TEST(AlsaMidiBackendTest, OurOutputReachesOurVirtualInput) {
  if (!HasSequencer()) GTEST_SKIP() << "no ALSA sequencer on this machine";
  // Keeps thread lifting switched off for this test.
  AllowTimeCriticalPriority(false);
  auto receiver = NewAlsaMidiBackend();
  auto sender = NewAlsaMidiBackend();
  ASSERT_NE(receiver, nullptr);
  ASSERT_NE(sender, nullptr);
  const std::string published = "Zandorine:" + kInternal;
  // A backend never lists its own client's ports, so the receiver never sees the published port.
  EXPECT_FALSE(Contains(receiver->OutputDevices(), published));  // never our own ports

  TThreadQueue queue;
  auto internal = receiver->OpenInput(kInternal, queue);
  ASSERT_NE(internal, nullptr);
  // The published port exists only after the create-port driver message, and from then on only
  // other clients list it.
  EXPECT_FALSE(Contains(sender->OutputDevices(), published));  // no port before 0x4001
  ASSERT_TRUE(internal->DriverMessage(kMidiDrvCreatePort));
  ASSERT_TRUE(Contains(sender->OutputDevices(), published));
  EXPECT_FALSE(Contains(receiver->OutputDevices(), published));

  auto output = sender->OpenOutput(published);
  ASSERT_NE(output, nullptr);
  // Note on/off, aftertouch, controller, program change, channel pressure, pitch bend and four
  // real-time bytes; they must come back in the same order and unchanged.
  const std::vector<uint32_t> sent = {0x00643C90, 0x00003C90, 0x00284083, 0x007F07B2,
                                      0x000005C9, 0x00005AD0, 0x004001E4, 0x00323CA1,
                                      0xF8,       0xFA,       0xFB,       0xFC};
  for (uint32_t msg : sent) EXPECT_TRUE(output->Send(msg));
  std::vector<uint32_t> received;
  TThreadMsg msg;
  // Waits up to 2 s for each message and stops early on a time-out, so a lost message ends the
  // test instead of hanging it.
  while (received.size() < sent.size() && queue.GetFor(msg, 2s)) {
    EXPECT_EQ(msg.message, kMsgMidiData);
    received.push_back(static_cast<uint32_t>(msg.lParam));
  }
  EXPECT_EQ(received, sent);

  ASSERT_TRUE(internal->DriverMessage(kMidiDrvRemovePort));
  // Removing the port takes it out of the other client's list again.
  EXPECT_FALSE(Contains(sender->OutputDevices(), published));
  output.reset();
  internal.reset();
}

}  // namespace
