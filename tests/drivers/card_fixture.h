// CardFixture: an ensemble whose driver is the Audiowerk8 port or the board port, over the
// simulated card libraries of the build in step mode, with a private settings key, recorded
// settling sleeps and helpers that drive the Audio Out's channels with constants.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drivers/audiowerk.h"
#include "drivers/card_libraries.h"
#include "drivers/zanboard_driver.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "tests/drivers/multimedia_fixture.h"
#include "tests/platform/card_sims.h"

// Rate codes of the six factors 0.5, 0.75, 1, 1.5, 2, 3.
inline constexpr int kFactorCodes[6] = {0, 6, 8, 10, 12, 13};

class CardFixture : public testing::Test {
 protected:
  CardFixture();
  ~CardFixture() override;

  // The ensemble with the port of `kind` (kDriverAudioWerk or kDriverBoard).
  void Make(int kind);
  IAudioInOut& Port() { return ensemble->GetAudioInOut(); }
  TAudioWerk& Aw8() { return dynamic_cast<TAudioWerk&>(Port()); }
  TZanBoard& Board() { return dynamic_cast<TZanBoard&>(Port()); }
  TEngineCore& Core() { return EngineCoreOf(*ensemble); }
  KSModul& Root() { return ensemble->GetRoot(); }
  KSModul& AudioOut();
  KSModul& AudioIn();
  // Channel n of `out` reads values[n - 1], gain 1. Holds until the next edit bracket.
  void Drive(KSModul& out, std::vector<float> values);
  // Board: steps until the board has taken `count` blocks that the port marked (2 s at most).
  void TakeBlocks(int count);
  std::vector<uint16_t> Taken();

  TTempSettings settings;
  TRecordingPrompter prompter;
  IPrompter* previousPrompter = nullptr;
  std::vector<int> sleeps;
  TAw8Calls aw8;
  TBoardCalls board;
  std::vector<float> driven;
  std::unique_ptr<KEnsemble> ensemble;
};
