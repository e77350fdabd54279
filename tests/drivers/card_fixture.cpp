// The card ports' test fixture.
#include "tests/drivers/card_fixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "model/ports.h"
#include "platform/kernel/thread_queue.h"

namespace {

// Make sets this before each ensemble is built, and NewPort reads it, because kFactory holds plain
// function pointers that cannot reach the fixture.
int portKind = kDriverNone;

IAudioInOut* NewPort(int kind, KEnsemble& ensemble) {
  // Only the default request is served and any other kind gets nullptr; any portKind but
  // kDriverAudioWerk gives the board port.
  if (kind != kDriverNone) return nullptr;
  if (portKind == kDriverAudioWerk) return NewAudioWerk(ensemble);
  return NewZanBoard(ensemble);
}
IEngineCore* NewCore() {
  return NewEngineCore();
}
constexpr TEngineFactory kFactory{&NewCore, &NewPort};

}  // namespace

CardFixture::CardFixture() {
  AllowTimeCriticalPriority(false);
  previousPrompter = SetPrompter(&prompter);
  // Cleared so that a simulation switch left in the environment does not change which cards count
  // as present.
  unsetenv("ZAN_SIMULATE_CARDS");
  CardEnv().folder = std::string(ZAN_BUILD_DIR) + "/drivers";
  // Settling sleeps are recorded instead of waited, so tests can compare them with the port's
  // settle times.
  CardEnv().sleep = [this](int ms) { sleeps.push_back(ms); };
  aw8.reset();
  aw8.setPresent(1);
  aw8.setTimed(0);
  board.reset();
  board.setPresent(1);
  board.setTimed(0);
  TZanBoard::ForgetProbe();
}

CardFixture::~CardFixture() {
  // The ensemble goes first, while the simulated cards and the sleep hook that captures this still
  // exist.
  ensemble.reset();
  aw8.reset();
  board.reset();
  TZanBoard::ForgetProbe();
  CardEnv().sleep = nullptr;
  SetPrompter(previousPrompter);
}

void CardFixture::Make(int kind) {
  portKind = kind;
  ensemble = std::make_unique<KEnsemble>(kFactory);
}

KSModul& CardFixture::AudioOut() {
  return InsertAudioOut(*ensemble);
}

KSModul& CardFixture::AudioIn() {
  return InsertAudioIn(*ensemble);
}

void CardFixture::Drive(KSModul& out, std::vector<float> values) {
  driven = std::move(values);
  CtrlSourceRec* record = out.GetRuntime();
  ASSERT_NE(record, nullptr);
  record->state[0][0] = 1.0f;
  // Stops at the shorter of the record's inputs and the values; the inputs point into driven,
  // which the next Drive replaces.
  for (int ch = 0; ch < record->audioInputs && ch < static_cast<int>(driven.size()); ++ch) {
    record->inputs[0][ch] = &driven[ch];
  }
}

void CardFixture::TakeBlocks(int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int taken = 0; taken < count && std::chrono::steady_clock::now() < deadline;) {
    // Only steps that return nonzero count toward count; otherwise the loop waits 100 microseconds
    // and tries again.
    if (board.step()) {
      ++taken;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the board took too few blocks";
}

std::vector<uint16_t> CardFixture::Taken() {
  std::vector<uint16_t> words(256);
  board.readTaken(words.data(), 256);
  return words;
}
