// KMidiThread: opening the inputs on the scripted backend (first start, remembered names,
// failures, the internal port's driver messages), the decoding and dispatch of channel and
// real-time messages, MIDI learn and program changes, the activity flags, and the real
// thread fed by a device and stopped cooperatively.
#include "engine/midi_thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/sources.h"
#include "midi_fixture.h"
#include "model/setter_ids.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The internal port's name, kept as a std::string so the expectations below can build log lines
// such as "open in " + kInternal.
const std::string kInternal = kInternalMidiPortName;

// --- Inputs ------------------------------------------------------------------------------------

class MidiInputs : public MidiEnsemble {
 protected:
  // Returns the fake backend's log and clears it, so each check sees only what happened since the
  // previous call; a bare Log() call, as in the reopening test, just discards the earlier entries.
  std::vector<std::string> Log() {
    std::vector<std::string> log = fake.Log();
    fake.ClearLog();
    return log;
  }
};

// With no remembered list, mode 0 opens device 0 of the fake's list plus the internal port, which
// alone gets a driver message after opening; the names that opened become the remembered list, in
// opening order.
TEST_F(MidiInputs, FirstStartOpensDeviceZeroAndTheInternalPortAndRemembersThem) {
  Thread().OpenInputs(0);
  EXPECT_THAT(Log(), ElementsAre("open in Keys:1", "open in " + kInternal,
                                 "driver in " + kInternal + " 0x4001"));
  ASSERT_TRUE(Thread().GetRememberedInputs());
  EXPECT_THAT(*Thread().GetRememberedInputs(), ElementsAre("Keys:1", kInternal));
  EXPECT_THAT(Thread().GetOpenInputs(), ElementsAre("Keys:1", kInternal));
}

// At first start only the names that opened are remembered, unlike remembered names, which stay in
// the list after a failed open.
TEST_F(MidiInputs, AtFirstStartADeviceThatFailsIsNotRemembered) {
  fake.FailOpen("Keys:1");
  Thread().OpenInputs(0);
  EXPECT_THAT(*Thread().GetRememberedInputs(), ElementsAre(kInternal));
}

// Device 0 is Dev:0 here, and the internal port is still opened although it sits at index 12.
TEST_F(MidiInputs, TheInternalPortIsFoundWhereverItIsListed) {
  std::vector<std::string> devices;
  for (int i = 0; i < 12; ++i) devices.push_back("Dev:" + std::to_string(i));
  devices.push_back(kInternal);  // device 12: beyond the ten slots of a numbered list
  fake.SetInputDevices(devices);
  Thread().OpenInputs(0);
  EXPECT_THAT(Thread().GetOpenInputs(), ElementsAre("Dev:0", kInternal));
}

// Remembered names are tried in list order; a failed open is logged with "failed" and left out of
// the open inputs, but the remembered list keeps all three names.
TEST_F(MidiInputs, RememberedNamesAreOpenedInOrderAndFailuresStayRemembered) {
  Thread().SetRememberedInputs({"Pads:1", "Gone:1", "Keys:1"});
  Thread().OpenInputs(0);
  EXPECT_THAT(Log(), ElementsAre("open in Pads:1", "open in Gone:1 failed", "open in Keys:1"));
  EXPECT_THAT(Thread().GetOpenInputs(), ElementsAre("Pads:1", "Keys:1"));
  EXPECT_EQ(Thread().GetRememberedInputs()->size(), 3u);
}

// Builds Dev:0 through Dev:(count-1), for example Devices(3) gives Dev:0, Dev:1, Dev:2.
std::vector<std::string> Devices(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Dev:" + std::to_string(i));
  return names;
}

// SetRememberedInputs keeps the first occurrence of each name and at most ten names.
TEST_F(MidiInputs, EachNameIsRememberedOnceAndAtMostTenAre) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> remembered;
  };
  // repeated becomes Dev:0, Dev:1, Dev:2, Dev:1, Dev:3 … Dev:8, Dev:9, Dev:10, which is twelve
  // entries; dropping the second Dev:1 leaves eleven distinct names, and the cap of ten cuts
  // Dev:10, giving Devices(10).
  std::vector<std::string> repeated = Devices(9);
  repeated.insert(repeated.begin() + 3, "Dev:1");
  repeated.push_back("Dev:9");
  repeated.push_back("Dev:10");
  const Case cases[] = {
      {{"Keys:1", "Pads:1", "Keys:1"}, {"Keys:1", "Pads:1"}},
      {Devices(14), Devices(10)},
      {repeated, Devices(10)},  // a repeat takes none of the ten places
  };
  // One thread serves every case, so each SetRememberedInputs must replace the earlier list
  // entirely for the exact comparison to hold.
  for (const Case& c : cases) {
    Thread().SetRememberedInputs(c.names);
    EXPECT_EQ(*Thread().GetRememberedInputs(), c.remembered);
  }
}

TEST_F(MidiInputs, ADeviceIsOpenedOnceSoItsMessagesArriveOnce) {
  Thread().SetRememberedInputs({"Keys:1", "Keys:1"});
  Thread().OpenInputs(0);
  EXPECT_THAT(Log(), ElementsAre("open in Keys:1"));
  // The count Inject returns is 1 for this single note-on; a second open of the same device would
  // be expected to deliver it twice.
  EXPECT_EQ(fake.Inject("Keys:1", {0x90, 60, 100}), 1u);
}

// Mode 1 first closes every open input, each after its driver message, then reopens the remembered
// names in order; the internal port again gets its driver message right after opening.
TEST_F(MidiInputs, ReopeningClosesEveryInputAfterItsRemoveMessage) {
  Thread().SetRememberedInputs({kInternal, "Pads:1"});
  Thread().OpenInputs(0);
  Log();
  Thread().OpenInputs(1);
  EXPECT_THAT(Log(),
              ElementsAre("driver in " + kInternal + " 0x4002", "close in " + kInternal,
                          "driver in Pads:1 0x4002", "close in Pads:1", "open in " + kInternal,
                          "driver in " + kInternal + " 0x4001", "open in Pads:1"));
  Thread().OpenInputs(2);  // a higher mode only closes
  EXPECT_THAT(Thread().GetOpenInputs(), IsEmpty());
}

// Mode 1 uses only remembered names, so with none set nothing is opened and no remembered list is
// created either.
TEST_F(MidiInputs, SettingsModeWithoutAChoiceOpensNothing) {
  Thread().OpenInputs(1);
  EXPECT_THAT(Log(), IsEmpty());
  EXPECT_FALSE(Thread().GetRememberedInputs());
}

// --- Dispatch ------------------------------------------------------------------------------------

std::vector<std::string>& Heard() {
  // A function-local static, so the capture-less lambdas registered as sources can record into it;
  // the fixture clears it after setup.
  static std::vector<std::string> heard;
  return heard;
}

// Formats one callback as "<what> <a> <b> v<voice>", for example "on 72 100 v0".
void Hear(const char* what, int a, int b, int voice) {
  Heard().push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " v" +
                    std::to_string(voice));
}

// An instrument on channel 2 with one recording source in each of its lists.
class MidiDispatch : public MidiEnsemble {
 protected:
  // Registers one source per list, each writing to its own record; the controller, channel
  // aftertouch and pitch bend lambdas report voice 0 because they ignore the voice argument.
  MidiDispatch() : instrument(InsertInstrument(2)) {
    KInstr& instr = Instr();
    instr.AddNoteOnSource(&records[0],
                          [](CtrlSourceRec&, int a, int b, int v, int) { Hear("on", a, b, v); });
    instr.AddNoteOffSource(&records[1],
                           [](CtrlSourceRec&, int a, int b, int v, int) { Hear("off", a, b, v); });
    instr.AddPolyATSource(&records[2],
                          [](CtrlSourceRec&, int a, int b, int v, int) { Hear("touch", a, b, v); });
    instr.AddControllerSource(&records[3],
                              [](CtrlSourceRec&, int a, int b, int, int) { Hear("ctl", a, b, 0); });
    instr.AddChannelATSource(&records[4],
                             [](CtrlSourceRec&, int a, int b, int, int) { Hear("chan", a, b, 0); });
    instr.AddPitchBendSource(&records[5],
                             [](CtrlSourceRec&, int a, int b, int, int) { Hear("bend", a, b, 0); });
    // The setup itself may trigger sources, so clearing here leaves each test only its own
    // dispatches.
    Heard().clear();
  }
  // Each record is removed from the instrument here, in the destructor body, while the records
  // array is still alive; members are destroyed only after the body runs.
  ~MidiDispatch() override {
    for (CtrlSourceRec& record : records) Instr().RemoveSource(record);
  }
  KInstr& Instr() { return instrument.GetInstr(); }

  KSModul& instrument;
  // Indexed in the order of the constructor: note-on, note-off, poly aftertouch, controller,
  // channel aftertouch, pitch bend.
  CtrlSourceRec records[6];
};

struct DecodeCase {
  const char* name;
  // Packed with the status in the low byte, then the first and second data bytes: 0x00643C92 is
  // status 0x92, note 0x3C (60) and velocity 0x64 (100).
  std::vector<uint32_t> messages;  // packed, as the devices post them
  std::vector<std::string> heard;
};
// Lets gtest print the case name instead of raw bytes when a case fails.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class MidiDecode : public MidiDispatch, public ::testing::WithParamInterface<DecodeCase> {};

// The limits 36 to 96 apply to the received note and the shift of 12 is added afterwards.
TEST_P(MidiDecode, MessagesReachTheInstrumentAsDecoded) {
  Instr().SetNoteLimits(36, 96);
  Instr().SetNoteShift(12);
  // Thread().Dispatch runs synchronously on this thread; no MIDI thread is started in this
  // fixture.
  for (uint32_t msg : GetParam().messages) Thread().Dispatch(msg);
  EXPECT_EQ(Heard(), GetParam().heard);
}

// Worked cases: note 0x3C (60) is heard as 72; a note-off's velocity 0x28 (40) arrives as -40;
// notes 0x23 (35) and 0x61 (97) fall outside the limits while 0x24 (36) is played as 48; note 0x5A
// (90) plays as 102 beyond the limit; a release of 0x5D, which was never on, is silent; 0xBC masks
// to 60 and 0xFF to 127; aftertouch on note 61, which is not sounding, is not heard; channel
// aftertouch and pitch bend pass their raw data bytes.
INSTANTIATE_TEST_SUITE_P(
    Messages, MidiDecode,
    ::testing::Values(
        DecodeCase{"NoteOnShifted", {0x00643C92}, {"on 72 100 v0"}},
        DecodeCase{"NoteOffNegatesTheReleaseVelocity",
                   {0x00643C92, 0x00283C82},
                   {"on 72 100 v0", "off 72 -40 v0"}},
        DecodeCase{
            "VelocityZeroIsANoteOff", {0x00643C92, 0x00003C92}, {"on 72 100 v0", "off 72 0 v0"}},
        DecodeCase{
            "LimitsApplyToTheReceivedNote", {0x00642392, 0x00646192, 0x00642492}, {"on 48 100 v0"}},
        DecodeCase{"TheShiftedNoteOffFindsTheVoice",
                   {0x00645A92, 0x00005D92, 0x00005A92},
                   {"on 102 100 v0", "off 102 0 v0"}},
        DecodeCase{"OtherChannelsAreNotHeard", {0x00643C91, 0x00403C81, 0x000140B3}, {}},
        DecodeCase{"DataBytesAreMaskedToSevenBits", {0x00FFBC92}, {"on 72 127 v0"}},
        DecodeCase{"ControllersReachTheControllerSources", {0x00400AB2}, {"ctl 10 64 v0"}},
        DecodeCase{"PolyAftertouchReachesTheVoicesOfItsNote",
                   {0x00643C92, 0x00213CA2, 0x00213DA2},
                   {"on 72 100 v0", "touch 72 33 v0"}},
        DecodeCase{"ChannelAftertouchAndPitchBend",
                   {0x000055D2, 0x00401FE2},
                   {"chan 85 0 v0", "bend 31 64 v0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 120 + 12 = 132 clamps to 127; the later limits 0 to 10 would reject 120, yet the velocity-0
// note-on still ends the note at 127.
TEST_F(MidiDispatch, ShiftedNotesClampAndNoteOffsAreNotLimited) {
  Instr().SetNoteShift(12);
  Dispatch(0x92, 120, 90);  // 132 is no note: 127
  Instr().SetNoteLimits(0, 10);
  Dispatch(0x92, 120, 0);  // a note-on with velocity 0 is a note-off, whatever the limits
  EXPECT_THAT(Heard(), ElementsAre("on 127 90 v0", "off 127 0 v0"));
}

// For each pair the aftertouch and the release report the note as shifted at the press, 60 +
// atPress, not with the shift in force when they arrive.
TEST_F(MidiDispatch, AShiftChangedWhileTheKeyIsDownLeavesNoNoteHanging) {
  const std::pair<int, int> shifts[] = {{0, 12}, {12, 0}, {5, -7}};
  for (const auto& [atPress, atRelease] : shifts) {
    Heard().clear();
    Instr().SetNoteShift(atPress);
    Dispatch(0x92, 60, 100);
    Instr().SetNoteShift(atRelease);
    Dispatch(0xA2, 60, 20);
    Dispatch(0x82, 60, 0);
    const std::string note = std::to_string(60 + atPress);
    EXPECT_THAT(Heard(), ElementsAre(StartsWith("on " + note + " 100 v"),
                                     StartsWith("touch " + note + " 20 v"),
                                     StartsWith("off " + note + " 0 v")))
        << atPress << " -> " << atRelease;
  }
}

// Controller 64 drives both sustain and hold; the note-off source still hears the release while
// the pedals are down, and controller 64 at 0 turns sustain off.
TEST_F(MidiDispatch, OneControllerCanWorkSustainAndHoldAtOnce) {
  Instr().SetSustainControl(64);
  Instr().SetHoldControl(64);
  Dispatch(0x92, 60, 100);
  Dispatch(0xB2, 64, 127);
  Dispatch(0x82, 60, 0);
  Dispatch(0xB2, 64, 0);  // both pedals up: the note ends
  EXPECT_THAT(Heard(), ElementsAre("on 60 100 v0", "ctl 64 127 v0", "off 60 0 v0", "ctl 64 0 v0"));
  EXPECT_FALSE(Instr().IsSustainOn());
}

// Any channel message sets the MIDI flag, even with no listener on its channel; the
// current-instrument flag needs a message that reaches the current instrument.
TEST_F(MidiDispatch, ActivityIsFlaggedForEveryChannelMessageAndForTheCurrentInstrument) {
  TMidiActivity& activity = ensemble.GetMidiActivity();
  Dispatch(0x95, 60, 100);  // nobody listens on channel 5
  EXPECT_TRUE(activity.TakeMidi());
  EXPECT_FALSE(activity.TakeCurrentInstrument());
  ensemble.SetCurrentInstr(&Instr());
  Dispatch(0x92, 60, 100);
  EXPECT_TRUE(activity.TakeMidi());
  EXPECT_TRUE(activity.TakeCurrentInstrument());
  Dispatch(0xF8);  // real-time messages are no channel activity
  // TakeMidi at the previous step consumed the flag, so false here shows that 0xF8 did not set it
  // again.
  EXPECT_FALSE(activity.TakeMidi());
}

// The note-on does not end learning; the first controller (74) is posted as "learn <id> 74" and
// disarms it, so 75 posts nothing.
TEST_F(MidiDispatch, MidiLearnHandsOverTheFirstControllerOnly) {
  Instr().SetMidiLearn(true);
  Dispatch(0x92, 60, 100);
  Dispatch(0xB2, 74, 10);
  Dispatch(0xB2, 75, 10);
  EXPECT_FALSE(Instr().IsMidiLearn());
  EXPECT_THAT(mailbox.TakeWithoutRedraws(),
              ElementsAre("learn " + std::to_string(instrument.GetId()) + " 74"));
}

// With no mailbox the post fails and learning stays armed, so the next controller, 75, is the one
// handed over.
TEST_F(MidiDispatch, MidiLearnStaysArmedWhenTheMailboxDropsTheController) {
  Instr().SetMidiLearn(true);
  ensemble.SetUiMailbox(nullptr);  // a mailbox that refuses, as a full one does
  Dispatch(0xB2, 74, 10);
  EXPECT_TRUE(Instr().IsMidiLearn());
  ensemble.SetUiMailbox(&mailbox);
  Dispatch(0xB2, 75, 10);
  EXPECT_FALSE(Instr().IsMidiLearn());
  EXPECT_THAT(mailbox.TakeWithoutRedraws(),
              ElementsAre("learn " + std::to_string(instrument.GetId()) + " 75"));
}

// Snapshot 7 holds the fader at 90; program 3 maps to 7, while unmapped program 4 goes to empty
// snapshot 4, which leaves the fader alone and posts nothing, so only one "snapshot" message is
// expected.
TEST_F(MidiDispatch, ProgramChangeRecallsTheMappedStoredSnapshot) {
  KSModul& fader = Insert(kGroupSources, kSourceFader, &instrument);
  SetCtrlPosition(fader, 90);
  Instr().StoreSnapshot(7, "Bright");
  SetCtrlPosition(fader, 10);
  Instr().SetProgramMap(3, 7);
  Dispatch(0xC2, 3);  // not enabled yet
  EXPECT_EQ(GetCtrlPosition(fader), 10);
  Instr().SetProgChangeEnable(true);
  Dispatch(0xC2, 4);  // maps to snapshot 4, which is empty
  Dispatch(0xC2, 3);
  EXPECT_EQ(GetCtrlPosition(fader), 90);
  EXPECT_EQ(Instr().GetSnapshot(), 7);
  EXPECT_THAT(mailbox.TakeWithoutRedraws(),
              ElementsAre("snapshot " + std::to_string(instrument.GetId())));
}

// Start (0xFA) sets start and clears continue, Stop (0xFC) clears start, and Continue (0xFB) sets
// continue, setting start only when its runtime option is 1; an empty Heard shows that no
// real-time message reached the channel sources.
TEST_F(MidiDispatch, RealTimeMessagesReachTheClockSources) {
  KSModul& clock = Insert(kGroupSources, kSourceClock);
  KSModul& start = Insert(kGroupSources, kSourceStart);
  KSModul& cont = Insert(kGroupSources, kSourceContinue);
  SetCtrlRange(clock, 0.5f, 0, 1.0f, 127, 0.0);
  Dispatch(0xF8);
  EXPECT_EQ(Output(clock), 0.5f);
  Dispatch(0xFA);
  EXPECT_EQ(Output(start), 1.0f);
  EXPECT_EQ(Output(cont), 0.0f);
  Dispatch(0xFC);
  EXPECT_EQ(Output(start), 0.0f);
  Dispatch(0xFB);
  EXPECT_EQ(Output(cont), 1.0f);
  EXPECT_EQ(Output(start), 0.0f);  // a Continue starts it only with its option
  start.GetRuntime()->option = 1;
  Dispatch(0xFB);
  EXPECT_EQ(Output(start), 1.0f);
  Dispatch(0xFE);  // active sensing: ignored
  EXPECT_THAT(Heard(), IsEmpty());
}

// The core's MIDI-out events point at the output sink; SendChannel gives the instrument's first
// receive channel, 2 from InsertInstrument(2) rather than the added 9, and -1 once none are left.
TEST_F(MidiDispatch, MidiOutModulesSendThroughTheEnsemblesOutputOnTheFirstChannel) {
  TMidiOut& out = MidiOutOf(ensemble);
  EXPECT_EQ(EngineCoreOf(ensemble).events.midiOut, &out.Sink());
  KSModul& note = Insert(kGroupProcessing, kIndexMidiOutNote, &instrument);  // MIDI-out "Note"
  Instr().AddReceiveChannel(9);
  EXPECT_EQ(out.Sink().SendChannel(*note.GetRuntime()), 2);
  Instr().RemoveReceiveChannels();
  EXPECT_EQ(out.Sink().SendChannel(*note.GetRuntime()), -1);
}

// A "Note" module's note ends on the channel it started on, however the instrument's channels
// changed meanwhile and whether the gate falls or the module leaves the engine.
TEST_F(MidiDispatch, AMidiOutNoteEndsOnTheChannelItStartedOn) {
  struct Case {
    const char* name;
    int newChannel;  // -1: the instrument receives none any more
    bool deleted;    // ended by leaving the engine rather than by the gate
  };
  const Case cases[] = {
      {"gate falls after a channel change", 5, false},
      {"gate falls with no channel left", -1, false},
      {"deleted after a channel change", 5, true},
  };
  TMidiOut& out = MidiOutOf(ensemble);
  out.SetPortList({{"Synth:1", 0, false}});
  out.OpenPorts();
  // The gate setter is called directly with the Note module's runtime, in the way the engine would
  // drive it.
  const SetterRoutine gate = Core().GetSetter(kSetMidiOutNoteGate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Added again each round, because the end of the round removes every receive channel.
    Instr().AddReceiveChannel(2);
    KSModul& note = Insert(kGroupProcessing, kIndexMidiOutNote, &instrument);
    // With a high value of 127 the gate value 1.0 becomes velocity 127 in the first send,
    // 0x007F0092.
    note.GetRuntime()->highValue = 127.0f;
    // Clearing the log leaves only this round's sends to check.
    fake.ClearLog();
    gate(note.GetRuntime(), 0, 1.0f);  // note 0 (no pitch), velocity 127, channel 2
    // The channel changes after the note started, so the ending send must still use the channel
    // recorded at the start.
    Instr().RemoveReceiveChannels();
    if (c.newChannel >= 0) Instr().AddReceiveChannel(c.newChannel);
    if (c.deleted) {
      EXPECT_TRUE(instrument.DeleteChild(&note, false));
    } else {
      gate(note.GetRuntime(), 0, 0.0f);
      // The gate already ended the note, so deleting the module must add no third send.
      EXPECT_TRUE(instrument.DeleteChild(&note, false));  // nothing more to end
    }
    // Flush pushes the queued sends to the fake port before its log is read.
    out.Flush();
    std::vector<std::string> sends;
    for (const std::string& line : fake.Log()) {
      if (line.starts_with("send")) sends.push_back(line);
    }
    // Both sends carry status 0x92 on channel 2: the note-on with velocity 127, and the note-on
    // with velocity 0 that ends it.
    EXPECT_THAT(sends, ElementsAre("send Synth:1 0x007F0092", "send Synth:1 0x00000092"));
    Instr().RemoveReceiveChannels();
  }
}

// --- The thread ----------------------------------------------------------------------------------

class MidiThreadRun : public MidiDispatch {
 protected:
  // Time-critical priority is off for these threads and turned back on in the destructor.
  MidiThreadRun() { AllowTimeCriticalPriority(false); }
  ~MidiThreadRun() override { AllowTimeCriticalPriority(true); }

  // Reads Heard under the engine core's audio lock, because the source callbacks now run on the
  // MIDI thread.
  size_t HeardCount() {
    TAudioLockGuard lock(ensemble.GetEngineCore());
    return Heard().size();
  }
};

TEST_F(MidiThreadRun, ADevicePlaysTheInstrumentThroughTheThread) {
  Thread().SetRememberedInputs({"Keys:1", kInternal});
  Thread().Start();
  Thread().OpenInputs(0);
  // Running status: 0x92 60 100 62 100 counts as two note-ons; the second note takes voice 1, and
  // the release of 60 finds voice 0.
  EXPECT_EQ(fake.Inject("Keys:1", {0x92, 60, 100, 62, 100}), 2u);  // running status
  EXPECT_EQ(fake.Inject(kInternal, {0x82, 60, 0}), 1u);
  ASSERT_TRUE(WaitFor([&] { return HeardCount() == 3; }));
  // Stopping the thread also closes its inputs, as the empty open list checked below shows.
  Thread().Stop();
  EXPECT_FALSE(Thread().IsRunning());
  EXPECT_THAT(Heard(), ElementsAre("on 60 100 v0", "on 62 100 v1", "off 60 0 v0"));
  EXPECT_THAT(Thread().GetOpenInputs(), IsEmpty());
}

// With nothing remembered, the ensemble's start opens device 0 and the internal port, as a first
// start does.
TEST_F(MidiThreadRun, StartingTheEnsembleStartsTheThreadAudioAndInputs) {
  ensemble.Start();
  EXPECT_TRUE(Thread().IsRunning());
  EXPECT_EQ(Driver().starts, 1);
  EXPECT_THAT(Thread().GetOpenInputs(), ElementsAre("Keys:1", kInternal));
  EXPECT_EQ(fake.Inject(kInternal, {0x92, 64, 1}), 1u);
  ASSERT_TRUE(WaitFor([&] { return HeardCount() == 1; }));
  // The ensemble stops the thread itself when it goes.
}

TEST_F(MidiThreadRun, ARestartedThreadIgnoresWhatWasLeftInTheQueue) {
  // A stop can end the loop by its flag and leave its end message behind, and MIDI that came
  // while the thread did not run is stale.
  Thread().GetQueue().Post(kMsgEndThread);
  Thread().PostMidi(0x00643092);  // note 48 on
  Thread().Start();
  // Posted after Start, so this note is the only one played; the end message and note 48 posted
  // earlier are ignored, as the check after Stop confirms.
  Thread().PostMidi(0x00643C92);
  ASSERT_TRUE(WaitFor([&] { return HeardCount() == 1; }));
  Thread().Stop();
  EXPECT_THAT(Heard(), ElementsAre("on 60 100 v0"));
}

// The queue is filled until PostMidi refuses, so Stop must end the thread even though its own
// message cannot be queued; Dropped counts the refused posts.
TEST_F(MidiThreadRun, StopEndsTheThreadEvenWithAFullQueue) {
  TThreadQueue& queue = Thread().GetQueue();
  while (Thread().PostMidi(0x00643C92)) {
  }
  Thread().Start();
  Thread().Stop();
  EXPECT_FALSE(Thread().IsRunning());
  EXPECT_GE(queue.Dropped(), 1u);
}

}  // namespace
