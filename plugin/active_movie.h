// TActiveMovie: the plug-in's audio port (driver kind 4), fed by the host's blocks.
//
// It owns no thread and no device. The host's thread runs each block through the engine
// inside AudioTransform (RunHostBlock); SetAudioFormat's routine (SetFormat) runs on the
// user-interface thread. The converters of engine/sample_converters.h move the samples:
// 16-bit or float, mono or stereo, at 0.5 to 3 engine frames per host frame. The engine rate
// is the host rate times the factor.
//
// A block is processed in pieces of 4096 host frames, whole converter cycles at every factor,
// so the result equals one block of the whole length. Each piece is first copied into a
// scratch buffer of the port: the Audio In reads the copy, the Audio Out writes the host's
// buffer, never past the piece; so output never overwrites input not yet read, and frames the
// factor's cycle leaves unwritten at the end of a block come back as they went in.
//
// A format the port refuses leaves the host's blocks in a layout it does not know: until a
// format is taken again, the block routine leaves every block as it came, so that a block is
// never read or written past its `length` frames of a narrower format.
//
// The current host port: one library-wide slot names the port that AudioTransform reaches,
// with a count of the calls that are inside it. The port fills the slot when it is made and
// empties it when it goes, waiting for the calls inside to finish; the ensemble deletes its
// driver outside the engine lock, so they can.
//
// Threads: RunHostBlock any host thread (it holds the engine lock for the whole block, so
// concurrent callers take turns); everything else the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/str.h"
#include "engine/sample_converters.h"
#include "platform/host/zanx.h"

class TActiveMovie final : public TSampleDriver {
 public:
  static constexpr uint32_t kPieceFrames = 4096;
  static constexpr int kStartHostRate = 44100;
  static constexpr int kFormatRateCode = 8;  // factor 1.0
  static constexpr int kRateTexts = 6;

  explicit TActiveMovie(KEnsemble& ensemble);
  ~TActiveMovie() override;

  // IAudioInOut
  int GetKind() const override { return kDriverHost; }
  int GetNumInputs() const override { return channels; }
  int GetNumOutputs() const override { return channels; }
  bool HasBoardRates() const override { return false; }
  void EnableInput(int) override {}
  void DisableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableOutput(int) override {}
  void ResetBuffers() override {}
  bool HasSettings() const override { return false; }
  void ShowSettings(int) override {}

  // The block routine: `length` frames at `buffer`, processed in place. Takes the engine lock.
  // The buffer holds length * channels samples of the current format; after a refused format
  // it is left alone. Any host thread.
  void RunHostBlock(void* buffer, uint32_t length);
  // The format routine: tag 1 (16-bit) or 3 (float), 1 or 2 channels, a rate from 1 to
  // INT_MAX / 3 Hz. A format taken installs its converters, hands the six rate texts to
  // `showRateTexts`, sets factor 1.0 and gives the Audio In and Audio Out the new channel
  // count; any other returns false and changes nothing but this: the block routine leaves
  // every block alone until a format is taken. User-interface thread.
  bool SetFormat(const ZanxFormat& format,
                 const std::function<void(std::span<const TStr>)>& showRateTexts);

  int GetHostRate() const { return hostRate; }
  TSampleFormat GetSampleFormat() const { return sampleFormat; }
  bool IsActive() const { return active.load(std::memory_order_acquire); }

  // "%d Hz" of rate times 0.5, 0.75, 1, 1.5, 2 and 3, each truncated.
  static std::vector<TStr> RateTexts(int rate);

 protected:
  // Codes 0..13 choose the factor and its converters; every code sets the engine rate to the
  // host rate times the factor.
  void ApplyRateCode(int code) override;
  void DeviceStart() override { active.store(true, std::memory_order_release); }
  void DeviceStop() override { active.store(false, std::memory_order_release); }
  void DevicePause() override { active.store(false, std::memory_order_release); }
  void DeviceResume() override { active.store(true, std::memory_order_release); }
  void DeviceRateChanged() override {}
  void DeviceBlockDone() override {}

 private:
  size_t FrameBytes() const;
  static bool IsFormatTaken(const ZanxFormat& format);

  std::atomic<bool> active{false};
  int channels = 2;
  int hostRate = kStartHostRate;
  TSampleFormat sampleFormat = TSampleFormat::kInt16;
  bool formatRefused = false;  // written and read under the engine lock
  std::vector<uint8_t> scratch;
};

// The block routine of the current host port: false when no port is there (nothing done).
// Any host thread.
bool RunCurrentHostPort(void* buffer, uint32_t length);

// The plug-in's audio ports: kinds 0 and 4 make a TActiveMovie, others none.
IAudioInOut* NewPlugInAudioInOut(int kind, KEnsemble& owner);
const TEngineFactory& PlugInEngineFactory();
// 1 for kinds 0 and 4.
int IsPlugInPortSupported(int kind, int currentKind);
