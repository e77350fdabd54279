// MultiMediaFixture: an ensemble whose driver is the sound-card port, on the fake wave backend
// (or the real ALSA backend) and a manual timer, with a private settings key, a prompter that
// records every message box and helpers that build small structures.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "drivers/multimedia.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/wave/fake_backend.h"

// Records every message box; answers OK.
class TRecordingPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    return 1;
  }
  std::vector<std::string> texts;
};

// A private settings key in a temporary folder, open while it lives.
class TTempSettings {
 public:
  TTempSettings();
  ~TTempSettings();

 private:
  std::string folder;
};

// Inserts an Audio In (Audio Out) at the root and makes it the ensemble's.
KSModul& InsertAudioIn(KEnsemble& ensemble);
KSModul& InsertAudioOut(KEnsemble& ensemble);

// Points the amplitude input of every voice of a sawtooth (which has an entry) at a constant
// 0.5, so that it sounds without a source of its own.
void DriveAmplitude(KSModul& saw);

// What the capture driver computes for a driven sawtooth into both channels of an Audio Out
// at 44100 Hz, gain 1, as interleaved 16-bit samples: what the port must play.
std::vector<int16_t> SawReference(uint32_t frames);

// A stall of the pump's timer thread, and the underruns it may cost at the default play-ahead
// of 30 ms: none up to the play-ahead, one beyond.
struct TStall {
  const char* name;
  std::chrono::microseconds length;
  int underruns;
};
inline constexpr TStall kStalls[] = {
    {"None", std::chrono::microseconds(0), 0},
    {"FourAndAHalfPeriods", std::chrono::microseconds(22500), 0},
    {"HundredMs", std::chrono::microseconds(100000), 1},
};

class MultiMediaFixture : public ::testing::Test {
 protected:
  // `backend`: null for the fake backend; `dsFolder`: where libzands.so is looked for.
  explicit MultiMediaFixture(IWaveBackend* backend = nullptr,
                             std::string dsFolder = "/nonexistent");
  ~MultiMediaFixture() override;

  // Builds the device lists and the ensemble (call after scripting the backend and settings).
  void Make();
  TMultiMedia& Port() { return dynamic_cast<TMultiMedia&>(ensemble->GetAudioInOut()); }
  TEngineCore& Core() { return EngineCoreOf(*ensemble); }
  KSModul& Root() { return ensemble->GetRoot(); }
  KSModul& AudioIn();
  KSModul& AudioOut();
  KSModul& Saw();
  void Wire(KSModul& from, int out, KSModul& to, int in);
  void SetGain(KSModul& out, float gain);
  // A driven sawtooth into both channels of an Audio Out, at rate `code`, started, gain 1.
  KSModul& StartSaw(int code = 8);
  // Runs `periods` timer periods.
  void Tick(int periods = 1);
  // Lets the fake output finish `count` buffers (all when negative) and waits until the port
  // has counted them.
  void Complete(int count = -1);
  // Waits until the port has counted `finished` more completed output blocks than `before`.
  void AwaitDone(int64_t before, int finished);

  // The lowest and highest delay of the output, in frames, seen from 50 ms after a stall on.
  struct TDelayRange {
    int64_t lowest = INT64_MAX;
    int64_t highest = INT64_MIN;
  };
  // Runs the started port on a scripted clock in steps of 1 ms: 800 ms of play, then `stall` in
  // which the pump's timer does not run while the device plays on, then 400 ms more. At each
  // step the device plays the step's frames in time (`play`, which returns the output blocks it
  // finished), then the timer runs the pump at each deadline that has come, as the clock thread
  // does (NextTimerDeadline). `delay` reads the output's delay in frames.
  TDelayRange RunThroughStall(std::chrono::microseconds stall,
                              const std::function<int(int frames)>& play,
                              const std::function<int64_t()>& delay);

  TTempSettings settings;
  TFakeWaveBackend fake{{"default", "mic"}, {"default", "usb"}};
  TManualTimer* timer = nullptr;  // the port's current timer
  TRecordingPrompter prompter;
  IPrompter* previousPrompter = nullptr;
  std::vector<std::string> notices;
  std::unique_ptr<KEnsemble> ensemble;
};
