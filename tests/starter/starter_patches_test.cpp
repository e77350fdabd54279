// The starter library as shipped: every file reads back as an instrument or macro of its name,
// the instruments between them use every family of modules, and each playable instrument,
// inserted from its file and wired to the Audio Out as a user does it, sounds at the pitch of
// the note it is played (rendered through the capture driver), plays a chord without clipping
// and falls silent after it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "engine/sources.h"
#include "model/instr.h"
#include "model/ports.h"
#include "starter/files/starter_files.h"
#include "starter/patch_builder.h"
#include "starter/starter_patches.h"
#include "tests/engine/capture_device.h"
#include "tests/model/temp_home.h"
#include "tests/support/spectrum.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = 32768;  // frames analysed, about 0.74 s
constexpr int kLeadIn = 2205;   // frames before the window: the attack

// The bytes of the embedded file `name`.
std::string_view Embedded(const std::string& name) {
  for (const TEmbeddedFile& file : StarterFiles()) {
    if (name == file.name) {
      return {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
    }
  }
  return {};
}

// The magnitude spectrum (Hann window) of `frames` frames of channel 0 from `first`.
std::vector<double> Spectrum(const std::vector<float>& interleaved, size_t first) {
  return spectrum::HannMagnitudes(&interleaved[2 * first], kWindow, 2);
}

double BinHz(double bin) {
  return bin * kRate / kWindow;
}

// The strongest peak of the spectrum from 40 Hz up (interpolated), and how strong the
// strongest bin below `floorHz` is against it.
struct TPeakReading {
  double peakHz;
  double belowShare;
};

TPeakReading ReadPeak(const std::vector<double>& m, double floorHz) {
  const int low = static_cast<int>(40.0 * kWindow / kRate);
  const int floor = static_cast<int>(floorHz * kWindow / kRate);
  int peak = low;
  double below = 0.0;
  for (int i = low; i < static_cast<int>(m.size()) - 1; ++i) {
    if (m[i] > m[peak]) peak = i;
    if (i < floor) below = std::max(below, m[i]);
  }
  // The parabola through the peak and its neighbours.
  const double a = m[peak - 1], b = m[peak], c = m[peak + 1];
  const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
  return {BinHz(peak + offset), below / b};
}

// The intervals above the played note (semitones) at which an instrument's strongest partial
// may lie, and how closely: most sound loudest at the note itself; the pad's octave-up
// triangle may be louder than the note, the arpeggio plays its chord; noise rung through a
// filter is pitched only as closely as the filter's band is narrow.
struct TExpectedPitch {
  const char* name;
  std::vector<int> intervals;
  double tolerance;  // of the frequency
};

const TExpectedPitch kExpected[] = {
    {"Poly Synth", {0}, 0.01},
    {"Unison Pad", {0, 12}, 0.01},
    {"PWM Lead", {0}, 0.01},
    {"FM Bell", {0}, 0.01},
    {"Sequencer Bass", {0}, 0.01},
    {"Sample Keys", {0}, 0.01},
    {"Arpeggio", {0, 4, 7, 12, 16}, 0.01},
    {"Noise Percussion", {0}, 0.03},
    {"Organ", {0}, 0.01},
    {"Grain Shimmer", {0}, 0.01},
};

// Room for every note the tests render.
constexpr size_t kCaptureFrames = 12 * 10 * kRate;

class StarterLibrary : public ::testing::Test {
 protected:
  StarterLibrary() { ensemble.AttachMidi(nullptr, nullptr, &SourceHandlers()); }
  ~StarterLibrary() override { CaptureSettings() = saved; }

  static TCaptureSettings Configure() {
    const TCaptureSettings before = CaptureSettings();
    CaptureSettings().captureFrames = kCaptureFrames;
    return before;
  }
  TCaptureDriver& Driver() { return dynamic_cast<TCaptureDriver&>(ensemble.GetAudioInOut()); }
  KSModul& Root() { return ensemble.GetRoot(); }
  KSModul& InsertAudioOut() {
    KSModul* out = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
    ensemble.SetAudioOut(out);
    return *out;
  }

  // Writes the embedded file and inserts it into the root as the editor does.
  KSModul* InsertStarter(const std::string& name) {
    const std::string_view bytes = Embedded(name);
    const fs::path path = home.root / fs::path(name).filename();
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    return Root().InsertModuleFromFile(path.c_str(), kPlaceAtNewChild, false);
  }

  TempHome home;
  const TCaptureSettings saved = Configure();
  KEnsemble ensemble{CaptureFactory()};
};

KOutPort* OutPortNamed(KSModul& module, const char* name) {
  for (int i = 0; i < module.GetOutPortCount(); ++i) {
    if (module.GetOutPort(i)->GetName() == name) return module.GetOutPort(i);
  }
  return nullptr;
}

TEST_F(StarterLibrary, EveryFileIsEmbeddedAndReadsBackAsItsKindAndName) {
  ASSERT_EQ(StarterFiles().size(), StarterPatches().size());
  int instruments = 0, macros = 0;
  for (const TStarterPatch& patch : StarterPatches()) {
    SCOPED_TRACE(patch.name);
    KSModul* module = InsertStarter(StarterFileName(patch));
    ASSERT_NE(module, nullptr);
    const bool instrument = patch.kind == TStarterKind::kInstrument;
    EXPECT_EQ(module->GetGroup(), instrument ? kGroupInstrument : kGroupMacro);
    EXPECT_EQ(module->GetName(), patch.name);
    EXPECT_EQ(module->GetInfo(), patch.info);
    (instrument ? instruments : macros)++;
    if (instrument) {
      EXPECT_EQ(module->GetInstr().GetFirstChannel(), 0) << "plays on channel 1";
      EXPECT_NE(OutPortNamed(*module, "L"), nullptr);
      EXPECT_NE(OutPortNamed(*module, "R"), nullptr);
    }
    Root().DeleteChild(module, true);
  }
  EXPECT_GE(instruments, 1 + 8);  // the empty one and eight to play
  EXPECT_GE(macros, 1 + 6);
}

// The kinds of each family of modules, by the engine's file pairs; every family is used by
// some starter instrument.
TEST_F(StarterLibrary, TheInstrumentsUseEveryFamily) {
  const struct {
    const char* family;
    std::set<int> kinds;
  } families[] = {
      {"oscillator", {kIndexSawtooth, kIndexPulse, kIndexTriangle, kIndexSine, kIndexNoise}},
      {"filter", {kIndexTwoPoleFilter, kIndexFourPoleFilter}},
      {"envelope", {kIndexAdsrEnv, kIndexArEnv}},
      {"sequencer", {kIndexSequencer6, kIndexSequencer8, kIndexSequencer12, kIndexSequencer16}},
      {"delay", {kIndexStaticDelay, kIndexModDelay}},
      {"grain", {kIndexGrainDelay}},
      {"sampler", {kIndexSampler}},
      {"shaper", {kIndexSaturator}},
      {"arithmetic", {kIndexAdd2, kIndexMult2, kIndexMult3, kIndexVoiceCombiner}},
      {"converter", {kIndexSmoother}},
      {"MIDI out", {kIndexMidiOutNote}},
  };
  std::set<int> used;
  for (const TStarterPatch& patch : StarterPatches()) {
    if (patch.kind != TStarterKind::kInstrument) continue;
    KSModul* module = InsertStarter(StarterFileName(patch));
    ASSERT_NE(module, nullptr) << patch.name;
    module->Walk([&](KSModul& m) {
      if (m.GetGroup() == kGroupProcessing) used.insert(m.GetIndex());
    });
  }
  for (const auto& family : families) {
    bool found = false;
    for (int kind : family.kinds) found = found || used.count(kind);
    EXPECT_TRUE(found) << family.family;
  }
}

// Each playable instrument, wired to Audio Out L and R, played note 57 (220 Hz) and 64
// (329.6 Hz), sounds at that pitch: its strongest partial lies at the note (or at one of the
// intervals it is made to play), tuned within the tolerance, and nothing as strong sounds
// below the note (no wrong octave).
TEST_F(StarterLibrary, EachInstrumentSoundsAtTheNotesPitch) {
  KSModul& audioOut = InsertAudioOut();
  int played = 0;
  for (const TStarterPatch& patch : StarterPatches()) {
    if (patch.kind != TStarterKind::kInstrument || patch.build == &BuildEmptyInstrument) continue;
    const TExpectedPitch* expected = nullptr;
    for (const TExpectedPitch& e : kExpected) {
      if (std::string(e.name) == patch.name) expected = &e;
    }
    ASSERT_NE(expected, nullptr) << patch.name << " has no expected pitch";
    for (int note : {57, 64}) {
      SCOPED_TRACE(std::string(patch.name) + " note " + std::to_string(note));
      KSModul* instrument = InsertStarter(StarterFileName(patch));
      ASSERT_NE(instrument, nullptr);
      ASSERT_EQ(audioOut.GetInPort(2)->Connect(*OutPortNamed(*instrument, "L")), 0);
      ASSERT_EQ(audioOut.GetInPort(3)->Connect(*OutPortNamed(*instrument, "R")), 0);
      const size_t start = Driver().CapturedFrames();
      {
        TAudioLockGuard lock(ensemble.GetEngineCore());
        instrument->GetInstr().NoteOn(note, 100);
      }
      for (int done = 0; done < kLeadIn + kWindow; done += 256) Driver().RunBlock(256);
      ASSERT_GE(Driver().CapturedFrames(), start + kLeadIn + kWindow);
      const double hz = 440.0 * std::exp2((note - 69) / 12.0);
      const TPeakReading reading =
          ReadPeak(Spectrum(Driver().Captured(), start + kLeadIn), hz * 0.9);
      double nearest = 0.0;
      for (int interval : expected->intervals) {
        const double f = hz * std::exp2(interval / 12.0);
        if (std::fabs(reading.peakHz - f) < std::fabs(reading.peakHz - nearest)) nearest = f;
      }
      EXPECT_NEAR(reading.peakHz, nearest, nearest * expected->tolerance);
      EXPECT_LT(reading.belowShare, 0.3) << "something sounds below the note";
      Root().DeleteChild(instrument, true);
      ++played;
    }
  }
  EXPECT_GE(played, 2 * 8);
}

KInPort* InPortNamed(KSModul& module, const char* name) {
  for (int i = 0; i < module.GetInPortCount(); ++i) {
    if (module.GetInPort(i)->GetName() == name) return module.GetInPort(i);
  }
  return nullptr;
}

// Each macro, put in an instrument between a sawtooth (its voices combined) and the outputs,
// with the note's gate on its "Gate", passes sound: its inside is wired through.
TEST_F(StarterLibrary, EachMacroPassesSoundInAnInstrument) {
  KSModul& audioOut = InsertAudioOut();
  int tried = 0;
  for (const TStarterPatch& patch : StarterPatches()) {
    if (patch.kind != TStarterKind::kMacro || patch.build == &BuildEmptyMacro) continue;
    SCOPED_TRACE(patch.name);
    KSModul* instrument = Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
    ASSERT_NE(instrument, nullptr);
    instrument->GetInstr().AddReceiveChannel(0);
    TPatchBuilder b(*instrument);
    KSModul& pitch = b.Source(kSourceNotePitch, 0);
    KSModul& saw = b.Module(kIndexSawtooth, 1);
    b.Wire(pitch, "", saw, "P");
    b.Wire(b.Constant(0.3f, 0), "", saw, "A");
    KSModul& voices = b.Module(kIndexVoiceCombiner, 1);
    b.Wire(saw, "Out", voices, "In");
    const std::string_view bytes = Embedded(StarterFileName(patch));
    const fs::path path = home.root / fs::path(StarterFileName(patch)).filename();
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    KSModul* macro = instrument->InsertModuleFromFile(path.c_str(), kPlaceAtNewChild, false);
    ASSERT_NE(macro, nullptr);
    if (InPortNamed(*macro, "In")) b.Wire(voices, "", *macro, "In");
    if (InPortNamed(*macro, "Gate")) b.Wire(b.Source(kSourceGate, 0), "", *macro, "Gate");
    KSModul& out = b.AudioOut("L", 3);
    KSModul& combine = b.Module(kIndexVoiceCombiner, 2);
    b.Wire(*macro, macro->GetOutPort(0)->GetName().CStr(), combine, "In");
    b.Wire(combine, "", out, "Out");
    ASSERT_EQ(audioOut.GetInPort(2)->Connect(*OutPortNamed(*instrument, "L")), 0);
    {
      TAudioLockGuard lock(ensemble.GetEngineCore());
      instrument->GetInstr().NoteOn(57, 100);
    }
    const size_t first = Driver().CapturedFrames();
    for (int done = 0; done < kRate; done += 256) Driver().RunBlock(256);
    float peak = 0.0f;
    for (size_t f = first; f < Driver().CapturedFrames(); ++f) {
      peak = std::max(peak, std::fabs(Driver().Captured()[2 * f]));
    }
    EXPECT_GT(peak, 0.01f) << "no sound through the macro";
    Root().DeleteChild(instrument, true);
    ++tried;
  }
  EXPECT_GE(tried, 6);
}

// A four-note chord at full velocity stays below the sound card's full scale, and once the
// keys are up the instrument falls silent (no voice hangs, no echo feeds itself for ever).
TEST_F(StarterLibrary, AChordStaysBelowFullScaleAndEndsInSilence) {
  KSModul& audioOut = InsertAudioOut();
  for (const TStarterPatch& patch : StarterPatches()) {
    if (patch.kind != TStarterKind::kInstrument || patch.build == &BuildEmptyInstrument) continue;
    SCOPED_TRACE(patch.name);
    KSModul* instrument = InsertStarter(StarterFileName(patch));
    ASSERT_NE(instrument, nullptr);
    ASSERT_EQ(audioOut.GetInPort(2)->Connect(*OutPortNamed(*instrument, "L")), 0);
    ASSERT_EQ(audioOut.GetInPort(3)->Connect(*OutPortNamed(*instrument, "R")), 0);
    const int chord[] = {48, 52, 55, 60};
    auto render = [&](double seconds) {
      const size_t first = Driver().CapturedFrames();
      for (int done = 0; done < seconds * kRate; done += 256) Driver().RunBlock(256);
      return first;
    };
    auto peak = [&](size_t first) {
      float p = 0.0f;
      for (size_t i = 2 * first; i < 2 * Driver().CapturedFrames(); ++i) {
        p = std::max(p, std::fabs(Driver().Captured()[i]));
      }
      return p;
    };
    {
      TAudioLockGuard lock(ensemble.GetEngineCore());
      for (int note : chord) instrument->GetInstr().NoteOn(note, 127);
    }
    const size_t held = render(1.5);
    const float loudest = peak(held);
    EXPECT_LT(loudest, 1.0f) << "the chord clips";
    EXPECT_GT(loudest, 0.05f) << "the chord is hardly heard";
    {
      TAudioLockGuard lock(ensemble.GetEngineCore());
      for (int note : chord) instrument->GetInstr().NoteOff(note, 0);
    }
    render(7.5);
    EXPECT_LT(peak(render(0.5)), 1e-3f) << "still sounding 7.5 s after the keys went up";
    Root().DeleteChild(instrument, true);
  }
}

}  // namespace
