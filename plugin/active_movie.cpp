// The plug-in's audio port: the host's blocks through the engine, the host's format, the
// rates that follow the host rate, and the slot through which AudioTransform reaches the port.
#include "plugin/active_movie.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/rates.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

constexpr float kStartFactor = 0.75f;
constexpr size_t kLargestFrameBytes = 2 * sizeof(float);
constexpr double kHostFactors[TActiveMovie::kRateTexts] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

// The current host port, and how many block routines are inside it (or about to enter).
std::atomic<TActiveMovie*> currentPort{nullptr};
std::atomic<int> callsInside{0};

}  // namespace

TActiveMovie::TActiveMovie(KEnsemble& ensemble)
    : TSampleDriver(ensemble), scratch(kPieceFrames * kLargestFrameBytes) {
  UseConverters(FlatConverters(sampleFormat, channels));
  SetStartRate(static_cast<float>(kStartHostRate * kStartFactor), kStartFactor);
  SetOutputHistoryStart(0.0f);
  currentPort.store(this);
}

// A block routine that found this port in the slot finishes before the port goes.
TActiveMovie::~TActiveMovie() {
  TActiveMovie* self = this;
  currentPort.compare_exchange_strong(self, nullptr);
  while (callsInside.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

size_t TActiveMovie::FrameBytes() const {
  const size_t sample = sampleFormat == TSampleFormat::kInt16 ? sizeof(int16_t) : sizeof(float);
  return sample * static_cast<size_t>(channels);
}

void TActiveMovie::RunHostBlock(void* buffer, uint32_t length) {
  TAudioLockGuard lock(GetCore());
  if (!IsActive() || formatRefused || !buffer) return;
  const size_t frameBytes = FrameBytes();
  const double factor = GetRateFactor();
  auto* frames = static_cast<uint8_t*>(buffer);
  for (uint32_t done = 0; done < length;) {
    const uint32_t piece = std::min(kPieceFrames, length - done);
    const size_t bytes = piece * frameBytes;
    std::memcpy(scratch.data(), frames, bytes);
    cursor.SetInput(scratch.data(), bytes);
    cursor.SetOutput(frames, bytes);
    SetBlockLength(static_cast<uint32_t>(piece * factor));
    ProcessBlock();
    frames += bytes;
    done += piece;
  }
  cursor.SetInput(nullptr, 0);
  cursor.SetOutput(nullptr, 0);
}

std::vector<TStr> TActiveMovie::RateTexts(int rate) {
  std::vector<TStr> texts;
  for (double factor : kHostFactors) {
    char text[20];
    std::snprintf(text, sizeof text, "%d Hz", static_cast<int>(rate * factor));
    texts.emplace_back(text);
  }
  return texts;
}

// Rates above INT_MAX / 3 would overflow the texts' products, and rate 0 has no sample period:
// both are refused like an unknown tag.
bool TActiveMovie::IsFormatTaken(const ZanxFormat& format) {
  return (format.formatTag == 1 || format.formatTag == 3) &&
         (format.channels == 1 || format.channels == 2) && format.samplesPerSec > 0 &&
         format.samplesPerSec <= INT_MAX / 3;
}

bool TActiveMovie::SetFormat(const ZanxFormat& format,
                             const std::function<void(std::span<const TStr>)>& showRateTexts) {
  SetOutputHistoryStart(0.0f);
  const bool taken = IsFormatTaken(format);
  {
    TAudioLockGuard lock(GetCore());
    formatRefused = !taken;
    if (!taken) return false;
    sampleFormat = format.formatTag == 1 ? TSampleFormat::kInt16 : TSampleFormat::kFloat32;
    channels = format.channels;
    hostRate = static_cast<int>(format.samplesPerSec);
    UseConverters(FlatConverters(sampleFormat, channels));
    SetRate(kFormatRateCode);
  }
  if (showRateTexts) showRateTexts(RateTexts(hostRate));
  GetEnsemble().GetRoot().UpdateAudioIOPorts();
  return true;
}

void TActiveMovie::ApplyRateCode(int code) {
  float factor = GetRateFactor();
  if (const WaveRate* row = FindWaveRate(code)) factor = row->factor;
  SetStartRate(static_cast<float>(hostRate * static_cast<double>(factor)), factor);
}

bool RunCurrentHostPort(void* buffer, uint32_t length) {
  callsInside.fetch_add(1);
  TActiveMovie* port = currentPort.load();
  if (port) port->RunHostBlock(buffer, length);
  callsInside.fetch_sub(1);
  return port != nullptr;
}

IAudioInOut* NewPlugInAudioInOut(int kind, KEnsemble& owner) {
  if (kind != kDriverNone && kind != kDriverHost) return nullptr;
  return new TActiveMovie(owner);
}

const TEngineFactory& PlugInEngineFactory() {
  static constexpr TEngineFactory factory{&NewEngineCore, &NewPlugInAudioInOut};
  return factory;
}

int IsPlugInPortSupported(int kind, int) {
  return kind == kDriverNone || kind == kDriverHost ? 1 : 0;
}
