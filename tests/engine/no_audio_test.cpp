// The silent driver and the ensemble's driver choice: an ensemble always has a driver, the
// silent one sets its rate constants, and it stores no kind.
#include "engine/no_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "capture_driver.h"
#include "engine/engine_face.h"
#include "model/ports.h"
#include "model/settings.h"

namespace {

// A private settings key in a temporary folder, open for one test.
class TempSettings {
 public:
  TempSettings() {
    char pattern[] = "/tmp/zan_no_audio_XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    OpenAppRegKey("Software\\Velloran\\ZandorineTest");
  }
  ~TempSettings() {
    CloseAppRegKey();
    std::filesystem::remove_all(folder);
  }

 private:
  std::string folder;
};

TEST(NoAudio, StartsSilentAt33075HzWithItsConstantsSet) {
  KEnsemble ensemble(EngineFactory());
  IAudioInOut& driver = ensemble.GetAudioInOut();
  ASSERT_NE(dynamic_cast<TNoAudio*>(&driver), nullptr);
  EXPECT_EQ(driver.GetKind(), kDriverNone);
  EXPECT_EQ(driver.GetNumInputs(), 2);
  EXPECT_EQ(driver.GetNumOutputs(), 2);
  EXPECT_FALSE(driver.HasBoardRates());
  EXPECT_FALSE(driver.HasSettings());
  const EngineRateBlock& rates = EngineCoreOf(ensemble).rates;
  EXPECT_EQ(rates.rate, 33075.0f);
  EXPECT_FLOAT_EQ(rates.T, 1.0f / 33075);
  EXPECT_FLOAT_EQ(rates.samplesPerMs, 33.075f);
  EXPECT_EQ(rates.heap, &EngineCoreOf(ensemble).heap);
}

TEST(NoAudio, AudioModulesGetAllChannelsButNoRoutineEntries) {
  KEnsemble ensemble(EngineFactory());
  KSModul& root = ensemble.GetRoot();
  KSModul* in = root.InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false);
  KSModul* out = root.InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  KSModul* saw = root.InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  ASSERT_TRUE(in && out && saw);
  // Both feed the Audio Out, so the live analysis keeps them.
  EXPECT_EQ(out->GetInPort(2)->Connect(*saw->GetOutPort(0)), 0);
  EXPECT_EQ(out->GetInPort(3)->Connect(*in->GetOutPort(0)), 0);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(in->GetOutPort(i)->IsDisabled());
  for (int i = 2; i < 4; ++i) EXPECT_FALSE(out->GetInPort(i)->IsDisabled());
  const TProcessList& list = EngineCoreOf(ensemble).list;
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.routineCount, 1);
  EXPECT_EQ(list.module[0], saw);
  EXPECT_FALSE(ensemble.GetAudioInOut().IsInputFirst());
  EXPECT_FALSE(ensemble.GetAudioInOut().IsOutputLast());
  ensemble.GetAudioInOut().StartAudio();  // flags only
  ensemble.GetAudioInOut().StopAudio();
}

TEST(NoAudio, StoresNoKindButOtherDriversDo) {
  TempSettings settings;
  { KEnsemble ensemble(EngineFactory()); }
  EXPECT_EQ(ReadRegStr("AudioPort", "unset"), "unset");
  EXPECT_EQ(ReadRegInt("MaxUsage", -1), 90);

  CaptureSettings().kind = kDriverMultiMedia;
  { KEnsemble ensemble(CaptureFactory()); }
  CaptureSettings() = {};
  EXPECT_EQ(ReadRegStr("AudioPort", "unset"), "MultiMedia");
}

TEST(NoAudio, EnsembleFallsBackToTheSilentDriver) {
  KEnsemble ensemble(EngineFactory());
  KSModul* out = ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioOut, 3, false);
  ensemble.SetAudioOut(out);
  KSModul* saw = ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexSawtooth, 1, false);
  EXPECT_EQ(out->GetInPort(2)->Connect(*saw->GetOutPort(0)), 0);
  ASSERT_NE(saw->GetRuntime(), nullptr);
  ensemble.SetAudioPort(kDriverMultiMedia);  // this library cannot make it
  EXPECT_EQ(ensemble.GetAudioInOut().GetKind(), kDriverNone);
  // The saw left with the muted Audio Out and came back with it.
  EXPECT_NE(saw->GetRuntime(), nullptr);
  EXPECT_FALSE(saw->IsInactive());
  EXPECT_NE(out->GetRuntime(), nullptr);
  EXPECT_FALSE(out->IsMuted());
  EXPECT_EQ(EngineCoreOf(ensemble).driver, &ensemble.GetAudioInOut());
}

}  // namespace
