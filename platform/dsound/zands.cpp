// libzands.so: the low-latency output library over an ALSA mmap ring.
//
// The devices are the ALSA playback devices of the wave layer's list. A device is opened for
// MMAP_INTERLEAVED access (RW_INTERLEAVED where the PCM refuses mmap, and for a file device,
// whose failed writes only writei reports), non-blocking, with a
// ring of a second, which holds the longest play-ahead the port allows, and periods of at
// least the port's block (DsSetLayout; else its shortest block), with the server cycle the
// play-ahead allows (ServerCycleFrames). DsLock hands out zero-filled staging behind what is
// already committed; DsUnLock commits it and copies as much of the staging into the ring as
// the ring can take now. What does not fit stays staged and goes out with the next call, so no
// call ever blocks. The stream starts once the device holds the caller's play-ahead
// (StartFrames), at DsStart and again after an underrun, which is recovered at the next call
// (the stream is prepared again): it never plays on with one block against a sound server's
// longer cycle. The frames ahead are the ALSA delay (what the device has
// not played yet) plus the staged frames. A device that cannot be recovered (gone, or a file
// device that fails to write) is closed, so DsLock answers null from then on; SIGPIPE is
// blocked around every write, so a dead pipe only fails it.
#include "platform/dsound/zands.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wave/alsa_pcm.h"
#include "platform/wave/wave_backend.h"

namespace {

// Unless the caller says otherwise, periods of a 5-ms block; always a ring of a second: 400 ms
// of play-ahead and the queue's window of 20 blocks of up to 20 ms.
constexpr TWaveLayout kLayout{216, 44100, 0};
constexpr int kStagingFrames = 300 * 896;  // every block a queue can hold

struct TDsState {
  std::vector<std::string> names;
  bool listed = false;
  snd_pcm_t* pcm = nullptr;
  bool mmap = false;
  bool started = false;
  std::vector<int16_t> staging = std::vector<int16_t>(kStagingFrames * kWaveChannels);
  int head = 0;  // first staged frame
  int tail = 0;  // end of the committed frames
  int locked = 0;
  TDsRegion region{};
  TWaveLayout layout = kLayout;
  snd_pcm_sframes_t startFrames = 1;  // what the device holds before it plays
};

TDsState& State() {
  static TDsState state;
  return state;
}

const std::vector<std::string>& Names() {
  TDsState& s = State();
  if (!s.listed) {
    s.names = NewAlsaWaveBackend()->OutputDevices();
    s.listed = true;
  }
  return s.names;
}

// Copies `frames` staged frames from `from` into the mmap ring; the count taken.
snd_pcm_sframes_t MmapWrite(snd_pcm_t* pcm, const int16_t* from, snd_pcm_uframes_t frames) {
  snd_pcm_uframes_t taken = 0;
  while (taken < frames) {
    const snd_pcm_channel_area_t* areas;
    snd_pcm_uframes_t offset, count = frames - taken;
    const int status = snd_pcm_mmap_begin(pcm, &areas, &offset, &count);
    if (status < 0) return taken ? static_cast<snd_pcm_sframes_t>(taken) : status;
    if (count == 0) break;
    auto* ring =
        static_cast<uint8_t*>(areas[0].addr) + areas[0].first / 8 + offset * (areas[0].step / 8);
    std::memcpy(ring, from + taken * kWaveChannels, count * kWaveFrameBytes);
    const snd_pcm_sframes_t committed = snd_pcm_mmap_commit(pcm, offset, count);
    if (committed < 0) return taken ? static_cast<snd_pcm_sframes_t>(taken) : committed;
    taken += committed;
    if (static_cast<snd_pcm_uframes_t>(committed) < count) break;
  }
  return static_cast<snd_pcm_sframes_t>(taken);
}

// Closes a device that cannot be recovered.
void Drop(TDsState& s) {
  snd_pcm_close(s.pcm);
  s.pcm = nullptr;
  s.head = s.tail = s.locked = 0;
}

// Starts a prepared stream once the device holds the play-ahead.
void StartWhenHeld(TDsState& s) {
  if (!s.started || snd_pcm_state(s.pcm) != SND_PCM_STATE_PREPARED) return;
  snd_pcm_sframes_t held = 0;
  if (snd_pcm_delay(s.pcm, &held) == 0 && held >= s.startFrames) snd_pcm_start(s.pcm);
}

// Moves staged frames into the device as far as it takes them now, recovering an underrun.
void Flush() {
  TDsState& s = State();
  if (!s.pcm) return;
  TSigPipeGuard guard;
  for (int attempt = 0; attempt < 2 && s.head < s.tail; ++attempt) {
    snd_pcm_sframes_t avail = snd_pcm_avail_update(s.pcm);
    if (avail < 0) {
      if (snd_pcm_recover(s.pcm, static_cast<int>(avail), 1) < 0) return Drop(s);
      continue;
    }
    const auto frames =
        static_cast<snd_pcm_uframes_t>(std::min<snd_pcm_sframes_t>(avail, s.tail - s.head));
    if (frames == 0) return;
    const int16_t* from = s.staging.data() + s.head * kWaveChannels;
    const snd_pcm_sframes_t n =
        s.mmap ? MmapWrite(s.pcm, from, frames) : snd_pcm_writei(s.pcm, from, frames);
    if (n < 0) {
      if (snd_pcm_recover(s.pcm, static_cast<int>(n), 1) < 0) return Drop(s);
      continue;
    }
    s.head += static_cast<int>(n);
    StartWhenHeld(s);
  }
  if (s.head == s.tail) s.head = s.tail = 0;
}

}  // namespace

extern "C" {

int DsGetNumDevices(void) {
  return static_cast<int>(Names().size());
}

const char* DsGetDeviceName(int index) {
  const auto& names = Names();
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index].c_str() : "";
}

int DsOpen(int id, void*) {
  DsClose();
  const auto& names = Names();
  if (id < 0 || id >= static_cast<int>(names.size())) return 0;
  TDsState& s = State();
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, names[id].c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return 0;
  }
  // A file device reports a failed write (full disk, dead pipe) only to writei.
  s.mmap = snd_pcm_type(pcm) != SND_PCM_TYPE_FILE &&
           SetWaveFormat(pcm, SND_PCM_ACCESS_MMAP_INTERLEAVED, &s.layout);
  if (!s.mmap && !SetWaveFormat(pcm, SND_PCM_ACCESS_RW_INTERLEAVED, &s.layout)) {
    snd_pcm_close(pcm);
    return 0;
  }
  s.pcm = pcm;
  s.head = s.tail = s.locked = 0;
  s.started = false;
  s.startFrames = StartFrames(GrantedLayout(pcm, s.layout.aheadFrames));
  return 1;
}

void DsClose(void) {
  TDsState& s = State();
  if (!s.pcm) return;
  TSigPipeGuard guard;
  snd_pcm_drop(s.pcm);
  Drop(s);
}

void DsStart(void) {
  TDsState& s = State();
  s.started = true;
  Flush();
  if (s.pcm) StartWhenHeld(s);
}

void DsStop(void) {
  TDsState& s = State();
  s.started = false;
  if (s.pcm) {
    TSigPipeGuard guard;
    snd_pcm_drop(s.pcm);
    snd_pcm_prepare(s.pcm);
  }
  s.head = s.tail = 0;
}

TDsRegion* DsLock(int frames) {
  TDsState& s = State();
  if (!s.pcm) return nullptr;
  Flush();
  if (s.head > 0) {  // keep the staging at the front, so a region always fits in one piece
    std::memmove(s.staging.data(), s.staging.data() + s.head * kWaveChannels,
                 static_cast<size_t>(s.tail - s.head) * kWaveFrameBytes);
    s.tail -= s.head;
    s.head = 0;
  }
  s.locked = std::clamp(frames, 0, kStagingFrames - s.tail);
  int16_t* region = s.staging.data() + s.tail * kWaveChannels;
  std::fill(region, region + s.locked * kWaveChannels, int16_t(0));
  s.region = {region, s.locked, nullptr, 0};
  return &s.region;
}

void DsUnLock(void) {
  TDsState& s = State();
  s.tail += s.locked;
  s.locked = 0;
  Flush();
}

void DsSetLayout(int periodFrames, int aheadFrames) {
  TWaveLayout& layout = State().layout;
  layout.periodFrames =
      periodFrames > 0 ? static_cast<uint32_t>(periodFrames) : kLayout.periodFrames;
  layout.aheadFrames = aheadFrames > 0 ? static_cast<uint32_t>(aheadFrames) : 0;
}

int DsGetNumSamplesAhead(void) {
  TDsState& s = State();
  if (!s.pcm) return 0;
  Flush();
  snd_pcm_sframes_t delay = 0;
  if (snd_pcm_delay(s.pcm, &delay) < 0 || delay < 0) delay = 0;
  return static_cast<int>(delay) + (s.tail - s.head);
}

}  // extern "C"
