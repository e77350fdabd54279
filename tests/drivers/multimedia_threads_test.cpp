// The sound-card port's threads: the pump runs on the clock timer while the user-interface
// thread inserts and deletes an Audio In in edit brackets (each pausing and resuming the port
// under the engine lock) and a device thread completes buffers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "model/settings.h"
#include "multimedia_fixture.h"

namespace {

using namespace std::chrono_literals;

class MultiMediaThreads : public MultiMediaFixture {};

TEST_F(MultiMediaThreads, PumpRunsWhileTheUserInterfaceInsertsAnAudioIn) {
  MultiMediaEnv().newTimer = [] { return NewClockTimer(); };
  WriteRegStr("MmeInPort", "mic");
  WriteRegInt("MmeOutDelay", 20);
  WriteRegInt("MmeInDelay", 20);
  Make();
  KSModul& out = AudioOut();
  KSModul& saw = Saw();
  Wire(saw, 0, out, 2);
  Port().StartAudio();
  std::atomic<bool> running{true};
  std::thread device([&] {
    while (running) {
      fake.CompleteOutputs();
      fake.CompleteInputs();
      std::this_thread::sleep_for(1ms);
    }
  });
  for (int round = 0; round < 20; ++round) {
    KSModul& in = AudioIn();
    Wire(in, 0, out, 3);
    EXPECT_TRUE(Port().IsInputOpen());
    std::this_thread::sleep_for(5ms);
    Root().DeleteChild(&in, true);
    ensemble->SetAudioIn(nullptr);
    std::this_thread::sleep_for(5ms);
  }
  const int64_t written = Port().BlocksWritten();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (Port().BlocksWritten() == written && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_GT(Port().BlocksWritten(), written);  // still pumping
  Port().StopAudio();
  running = false;
  device.join();
}

}  // namespace
