// TMidiOut over the scripted backend: the packing of every send, port 0 and port ranges,
// failing ports and the activity flag, the chosen ports kept in the settings, the port
// commands and the queue's accounting of dropped messages.
#include "engine/midi_out.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/settings.h"
#include "platform/midi/fake_backend.h"

namespace fs = std::filesystem;

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The settings in a fresh folder, and a backend with three output devices.
class MidiOutTest : public ::testing::Test {
 protected:
  // The fresh settings folder comes from mkdtemp, and XDG_CONFIG_HOME is pointed at it before
  // OpenAppRegKey, so each test starts with no MidiOut entries left by another test.
  MidiOutTest() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer and
    // afterwards holds the created folder's name.
    std::string pattern = (fs::temp_directory_path() / "zan-midiout-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    OpenAppRegKey("Software\\Velloran\\Zandorine15");
  }
  // The settings are closed before their folder is removed.
  ~MidiOutTest() override {
    CloseAppRegKey();
    fs::remove_all(root);
  }

  // A new output with the ports of `names` chosen and opened, the log cleared.
  std::unique_ptr<TMidiOut> Make(const std::vector<std::string>& names) {
    // Setting names count from 1, as port numbers do: {"C:1", "A:1"} writes MidiOut1=C:1 and
    // MidiOut2=A:1, which become ports 1 and 2.
    for (size_t i = 0; i < names.size(); ++i) {
      WriteRegStr(("MidiOut" + std::to_string(i + 1)).c_str(), names[i].c_str());
    }
    // The log is cleared after construction so the opening of the chosen ports does not show up in
    // later checks.
    std::unique_ptr<TMidiOut> out(NewMidiOut(fake, activity, nullptr));
    fake.ClearLog();
    return out;
  }
  // The sends in the log, after the writer has caught up.
  std::vector<std::string> Sent(TMidiOut& out) {
    // Flush first, so every queued message has reached the backend; only "send" lines are kept,
    // dropping opens and closes.
    out.Flush();
    std::vector<std::string> sends;
    for (const std::string& line : fake.Log()) {
      if (line.starts_with("send")) sends.push_back(line);
    }
    return sends;
  }

  fs::path root;
  // The three output devices get ids 0, 1 and 2 in this order, as the deviceId checks below rely
  // on.
  TFakeMidiBackend fake{{}, {"A:1", "B:1", "C:1"}};
  TMidiActivity activity;
};

// `send` returns what the send call returns, 1 when the message was queued; `line` is the single
// log line expected.
struct PackCase {
  const char* name;
  std::function<int(TMidiOut&)> send;
  const char* line;
};

// Packing puts status in the low byte and the two data bytes above it: controller 7 = 100 on
// channel 2 gives 0xB2, 0x07, 0x64, so 0x006407B2. In the masked case channel 18 & 0x0F is 2, note
// 188 & 0x7F is 60 (0x3C) and velocity 255 & 0x7F is 127.
TEST_F(MidiOutTest, EverySendPacksItsMessageAndMasksChannelAndData) {
  const PackCase cases[] = {
      {"controller", [](TMidiOut& o) { return o.SendController(1, 2, 7, 100); },
       "send A:1 0x006407B2"},
      {"program", [](TMidiOut& o) { return o.SendProgramChange(1, 2, 5); }, "send A:1 0x000005C2"},
      {"pitch bend", [](TMidiOut& o) { return o.SendPitchBend(1, 2, 0x10, 0x40); },
       "send A:1 0x004010E2"},
      {"note on", [](TMidiOut& o) { return o.SendNoteOn(1, 2, 60, 100); }, "send A:1 0x00643C92"},
      {"note off", [](TMidiOut& o) { return o.SendNoteOff(1, 2, 60, 64); }, "send A:1 0x00403C82"},
      {"poly aftertouch", [](TMidiOut& o) { return o.SendPolyAT(1, 2, 60, 33); },
       "send A:1 0x00213CA2"},
      {"masked", [](TMidiOut& o) { return o.SendNoteOn(1, 18, 188, 255); }, "send A:1 0x007F3C92"},
  };
  auto out = Make({"A:1"});
  for (const PackCase& c : cases) {
    fake.ClearLog();
    EXPECT_EQ(c.send(*out), 1) << c.name;
    EXPECT_THAT(Sent(*out), ElementsAre(c.line)) << c.name;
  }
}

TEST_F(MidiOutTest, PortZeroSendsToEveryChosenPortInOrderAndPortsOutOfRangeSendNothing) {
  // Ports are numbered in settings order: 1 is C:1, 2 is A:1, 3 is B:1.
  auto out = Make({"C:1", "A:1", "B:1"});
  // Port 0 reaches all three ports but still returns 1: the result counts queued messages, not
  // ports.
  EXPECT_EQ(out->SendProgramChange(0, 0, 1), 1);
  EXPECT_EQ(out->SendProgramChange(2, 0, 2), 1);
  // Ports 4 and -1 lie outside the three chosen ports, so nothing is queued and 0 is returned.
  EXPECT_EQ(out->SendProgramChange(4, 0, 3), 0);
  EXPECT_EQ(out->SendProgramChange(-1, 0, 3), 0);
  EXPECT_THAT(Sent(*out), ElementsAre("send C:1 0x000001C0", "send A:1 0x000001C0",
                                      "send B:1 0x000001C0", "send A:1 0x000002C0"));
  EXPECT_TRUE(activity.TakeMidi());
}

TEST_F(MidiOutTest, AFailingPortIsCountedAndRaisesNoActivity) {
  auto out = Make({"A:1", "B:1"});
  // Port 2 is B:1, whose sends now fail; the log marks the attempt with "failed".
  fake.FailSends("B:1");
  out->SendNoteOn(2, 0, 60, 1);
  EXPECT_THAT(Sent(*out), ElementsAre("send B:1 0x00013C90 failed"));
  EXPECT_EQ(out->FailedSends(), 1u);
  EXPECT_FALSE(activity.TakeMidi());
  // Port 0 reaches A:1, which succeeds and raises the activity flag, and B:1, whose failure brings
  // the count to 2.
  out->SendNoteOn(0, 0, 60, 1);  // one port still takes it
  out->Flush();
  EXPECT_EQ(out->FailedSends(), 2u);
  EXPECT_TRUE(activity.TakeMidi());
  out->ClosePorts();  // a closed port fails every send
  out->SendNoteOn(1, 0, 60, 1);
  out->Flush();
  EXPECT_EQ(out->FailedSends(), 3u);
}

TEST_F(MidiOutTest, TheChosenPortsComeFromTheSettingsUpToTheFirstGap) {
  // Make writes only MidiOut1, so MidiOut2 is absent and reading stops there: MidiOut3 is never
  // used.
  WriteRegStr("MidiOut3", "C:1");
  auto out = Make({"B:1"});
  ASSERT_EQ(out->GetPortList().size(), 1u);
  EXPECT_EQ(out->GetPortList()[0].name, "B:1");
  EXPECT_EQ(out->GetPortList()[0].deviceId, 1);
  EXPECT_TRUE(out->GetPortList()[0].open);
}

TEST_F(MidiOutTest, AbsentPortsAndPortsThatCannotBeOpenedStayChosenAsClosedPorts) {
  fake.FailOpen("A:1");
  auto out = Make({"Gone:1", "A:1", "C:1"});
  struct Expected {
    const char* name;
    int deviceId;
    bool open;
  };
  // Gone:1 is no device, so id -1; A:1 exists as id 0 but fails to open; only C:1 opens.
  const Expected expected[] = {{"Gone:1", -1, false}, {"A:1", 0, false}, {"C:1", 2, true}};
  const TMidiPortList ports = out->GetPortList();
  ASSERT_EQ(ports.size(), std::size(expected));
  for (size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].name, expected[i].name);
    EXPECT_EQ(ports[i].deviceId, expected[i].deviceId) << expected[i].name;
    EXPECT_EQ(ports[i].open, expected[i].open) << expected[i].name;
  }
  // Port 3 is still C:1: closed choices keep their place, so later port numbers do not shift.
  out->SendNoteOn(3, 0, 60, 1);  // the port numbers stay as chosen
  EXPECT_THAT(Sent(*out), ElementsAre("send C:1 0x00013C90"));
  // Destroying the output writes every chosen name back, including the ones that never opened.
  out.reset();
  EXPECT_EQ(ReadRegStr("MidiOut1", ""), "Gone:1");
  EXPECT_EQ(ReadRegStr("MidiOut2", ""), "A:1");
  EXPECT_EQ(ReadRegStr("MidiOut3", ""), "C:1");
}

TEST_F(MidiOutTest, TheStoredNamesAreWrittenBackAndStaleSettingsRemoved) {
  auto out = Make({"A:1", "B:1", "C:1"});
  out->SetPortList({{"B:1", 1, false}, {"A:1", 0, false}});
  // After the rename, the names written back are the stored ones rather than the devices' current
  // names, and the MidiOut3 left from the first list is removed.
  fake.SetOutputDevices({"A:renamed", "B:renamed"});
  out.reset();
  EXPECT_EQ(ReadRegStr("MidiOut1", ""), "B:1");
  EXPECT_EQ(ReadRegStr("MidiOut2", ""), "A:1");
  EXPECT_EQ(ReadRegStr("MidiOut3", "none"), "none");
}

TEST_F(MidiOutTest, PortCommandsReplaceOpenAndCloseThroughTheWriter) {
  auto out = Make({"A:1"});
  TMidiPortList ports;
  for (int i = 0; i < 12; ++i) ports.push_back({"C:1", 2, true});
  // The list is cut to kMaxMidiPorts; the new ports come out closed whatever open flag they were
  // given, and the old A:1 is closed.
  out->SetPortList(ports);
  EXPECT_EQ(out->GetPortList().size(), static_cast<size_t>(kMaxMidiPorts));
  EXPECT_FALSE(out->GetPortList()[0].open);
  EXPECT_THAT(fake.Log(), ElementsAre("close out A:1"));
  // Port 10 is the last the cut list accepts; port 11 lies past it.
  EXPECT_EQ(out->SendNoteOn(10, 0, 1, 1), 1);
  EXPECT_EQ(out->SendNoteOn(11, 0, 1, 1), 0);
  out->OpenPorts();
  EXPECT_TRUE(out->GetPortList()[9].open);
  fake.ClearLog();
  out->ClosePorts();
  // All ten ports name C:1, yet it was opened once and so is closed once.
  EXPECT_THAT(fake.Log(), ElementsAre("close out C:1"));  // one device, opened once
  EXPECT_FALSE(out->GetPortList()[0].open);
}

// A device chosen twice, from the settings or from the port dialog, keeps both ports (their
// numbers and settings) but is opened once, and port 0 reaches it once.
TEST_F(MidiOutTest, ADeviceChosenTwiceIsOpenedOnceAndSentToOnce) {
  // A:1 is both port 1 and port 3; port 3 reports open because it shares port 1's device.
  auto out = Make({"A:1", "B:1", "A:1"});
  ASSERT_EQ(out->GetPortList().size(), 3u);
  EXPECT_TRUE(out->GetPortList()[2].open);
  out->SendProgramChange(0, 0, 1);
  out->SendProgramChange(3, 0, 2);  // the second choice sends through the first
  EXPECT_THAT(Sent(*out),
              ElementsAre("send A:1 0x000001C0", "send B:1 0x000001C0", "send A:1 0x000002C0"));
  fake.ClearLog();
  out->ClosePorts();
  // Two choices of B:1 replace the list; OpenPorts then opens B:1 once.
  out->SetPortList({{"B:1", 1, false}, {"B:1", 1, false}});
  out->OpenPorts();
  EXPECT_THAT(fake.Log(), ElementsAre("close out A:1", "close out B:1", "open out B:1"));
  EXPECT_TRUE(out->GetPortList()[1].open);
  fake.ClearLog();
  out->SendNoteOn(0, 0, 60, 1);
  EXPECT_THAT(Sent(*out), ElementsAre("send B:1 0x00013C90"));
  out.reset();
  EXPECT_EQ(ReadRegStr("MidiOut1", ""), "B:1");
  EXPECT_EQ(ReadRegStr("MidiOut2", ""), "B:1");
}

TEST_F(MidiOutTest, TheOpeningOfADeviceChosenTwiceDecidesForBothItsPorts) {
  // Both choices of A:1 share the one failed opening.
  fake.FailOpen("A:1");
  auto out = Make({"A:1", "A:1"});
  EXPECT_FALSE(out->GetPortList()[0].open);
  EXPECT_FALSE(out->GetPortList()[1].open);
  out->SendNoteOn(0, 0, 60, 1);
  out->SendNoteOn(2, 0, 60, 1);
  out->Flush();
  EXPECT_EQ(out->FailedSends(), 2u);  // once per message, not per choice
  EXPECT_FALSE(activity.TakeMidi());
}

TEST_F(MidiOutTest, EnumerationListsEveryDeviceWithWhetherItOpens) {
  fake.FailOpen("B:1");
  // With no ports chosen, EnumPorts still lists every device, and `open` tells whether that device
  // opened; the chosen list stays empty and port 1 is refused.
  auto out = Make({});
  const TMidiPortList ports = out->EnumPorts();
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[1].name, "B:1");
  EXPECT_EQ(ports[1].deviceId, 1);
  EXPECT_TRUE(ports[0].open);
  EXPECT_FALSE(ports[1].open);
  EXPECT_THAT(out->GetPortList(), IsEmpty());
  EXPECT_EQ(out->SendNoteOn(1, 0, 1, 1), 0);
}

TEST_F(MidiOutTest, EveryMessageIsEitherQueuedAndSentOrDroppedAndCounted) {
  auto out = Make({"A:1"});
  const int attempts = 20000;
  int queued = 0;
  // Each call returns 1 if queued and 0 if refused; i & 127 keeps the value in the data-byte
  // range.
  for (int i = 0; i < attempts; ++i) queued += out->SendController(1, 0, 1, i & 127);
  EXPECT_EQ(static_cast<uint64_t>(queued) + out->DroppedSends(), static_cast<uint64_t>(attempts));
  EXPECT_EQ(Sent(*out).size(), static_cast<size_t>(queued));
}

// One output device whose sends wait until the test lets them through, so the writer can be
// held while the queue fills.
class TGatedBackend final : public IMidiBackend {
 public:
  std::vector<std::string> InputDevices() override { return {}; }
  std::vector<std::string> OutputDevices() override { return {"Slow:1"}; }
  std::unique_ptr<IMidiInput> OpenInput(std::string_view, TThreadQueue&) override {
    return nullptr;
  }
  std::unique_ptr<IMidiOutput> OpenOutput(std::string_view) override {
    return std::make_unique<TOutput>(*this);
  }

  // Returns once some Send has begun, so the writer is known to be stuck inside it.
  void WaitUntilASendWaits() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return waiting > 0; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }

 private:
  class TOutput final : public IMidiOutput {
   public:
    explicit TOutput(TGatedBackend& backend) : backend(backend) {}
    // Send counts itself and notifies before blocking so WaitUntilASendWaits wakes; the predicate
    // also passes at once if Open came first. Open is never undone, so later sends pass straight
    // through.
    bool Send(uint32_t) override {
      std::unique_lock lock(backend.mutex);
      ++backend.waiting;
      backend.changed.notify_all();
      backend.changed.wait(lock, [this] { return backend.open; });
      return true;
    }

   private:
    TGatedBackend& backend;
  };

  std::mutex mutex;
  std::condition_variable changed;
  int waiting = 0;
  bool open = false;
};

// A port command that has to wait for room in the full queue is no dropped message.
TEST_F(MidiOutTest, OnlyRefusedMessagesCountAsDropped) {
  WriteRegStr("MidiOut1", "Slow:1");
  TGatedBackend backend;
  std::unique_ptr<TMidiOut> out(NewMidiOut(backend, activity, nullptr));
  // The writer takes this message and stays blocked in Send until Open is called.
  out->SendNoteOn(1, 0, 60, 1);
  backend.WaitUntilASendWaits();  // the writer holds this one
  uint64_t refused = 0;
  // kQueueCapacity + 1 attempts with the writer held leave at least one refused, which the ASSERT
  // checks; `refused` counts the calls that returned 0.
  for (size_t i = 0; i <= TMidiOut::kQueueCapacity; ++i)
    refused += out->SendNoteOn(1, 0, 60, 1) == 0;
  ASSERT_GE(refused, 1u);
  // Flush runs on its own thread because it cannot finish until the writer is released; the 20 ms
  // sleep gives it time to start waiting for room in the full queue before Open.
  std::thread flush([&] { out->Flush(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the flush waits for room
  backend.Open();
  flush.join();
  // The flush that waited for room adds nothing to the dropped count: only the refused sends are
  // counted.
  EXPECT_EQ(out->DroppedSends(), refused);
}

}  // namespace
