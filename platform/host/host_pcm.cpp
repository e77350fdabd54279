// zanhost's capture and playback devices and its stop request.
#include "platform/host/host_pcm.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

// Passed to snd_pcm_set_params as the latency in microseconds, so each device asks for about 50 ms
// of buffer.
constexpr unsigned kLatencyUs = 50000;

volatile sig_atomic_t interrupted = 0;
// False until WatchForStop runs, and again once standard input reaches its end or fails, so
// LineEntered stops polling it.
bool watchingInput = false;

void OnInterrupt(int) {
  interrupted = 1;
}

// A line on standard input asks to stop; its end stops the watching.
bool LineEntered() {
  if (!watchingInput) return false;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // A zero timeout keeps the check from blocking; nothing waiting means no stop.
  if (poll(&input, 1, 0) <= 0) return false;
  char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  // Zero is end of file and negative is an error. Either ends the watching, so a redirected input
  // that is used up cannot stop the run.
  if (got <= 0) {
    watchingInput = false;
    return false;
  }
  // Only a newline counts, wherever it falls in the chunk: "abc" alone gives false, and a later
  // "\n" then gives true.
  for (ssize_t i = 0; i < got; ++i) {
    if (bytes[i] == '\n') return true;
  }
  return false;
}

}  // namespace

// Without SA_RESTART, so that a device wait ends with EINTR on the signal.
void WatchForStop() {
  struct sigaction action = {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  watchingInput = true;
}

bool StopRequested() {
  // A pending signal answers before standard input is touched.
  return interrupted || LineEntered();
}

THostPcm::~THostPcm() {
  if (pcm) snd_pcm_close(pcm);
}

bool THostPcm::Open(const std::string& device, bool capture, const THostFormat& wanted,
                    std::string& error) {
  // The format is kept before opening so that Read and Write can use FrameBytes.
  format = wanted;
  const snd_pcm_stream_t stream = capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
  // Mode 0 opens the device blocking, so readi and writei wait; a signal cuts the wait short with
  // EINTR.
  int status = snd_pcm_open(&pcm, device.c_str(), stream, 0);
  if (status >= 0) {
    status = snd_pcm_set_params(
        pcm, format.isFloat ? SND_PCM_FORMAT_FLOAT_LE : SND_PCM_FORMAT_S16_LE,
        SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels), format.rate, 1, kLatencyUs);
  }
  // One message covers a failed open and a refused format. A device opened before set_params
  // failed stays in pcm and is closed by the destructor.
  if (status < 0) {
    error = std::string("cannot open ") + (capture ? "capture" : "playback") + " device \"" +
            device + "\": " + snd_strerror(status);
    return false;
  }
  return true;
}

uint32_t THostCapture::Read(void* destination, uint32_t count) {
  auto* frames = static_cast<uint8_t*>(destination);
  uint32_t got = 0;
  while (got < count) {
    // Answers 0 even when part of the block is already in, which ends the caller's loop.
    if (StopRequested()) return 0;
    const snd_pcm_sframes_t n =
        snd_pcm_readi(pcm, frames + size_t(got) * format.FrameBytes(), count - got);
    if (n == -EINTR || n == -EAGAIN) continue;
    // An overrun or suspend is recovered silently and reading goes on; the frames lost meanwhile
    // are not counted.
    if (n < 0 && snd_pcm_recover(pcm, int(n), 1) < 0) return 0;
    if (n > 0) got += uint32_t(n);
  }
  return got;
}

bool THostPlayback::Write(const void* frames, uint32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(frames);
  uint32_t put = 0;
  while (put < count) {
    const snd_pcm_sframes_t n =
        snd_pcm_writei(pcm, bytes + size_t(put) * format.FrameBytes(), count - put);
    if (n == -EINTR || n == -EAGAIN) {
      // A stop while waiting reports success with the rest of the block unwritten; Close then
      // drops it.
      if (StopRequested()) return true;
      continue;
    }
    // After an underrun is recovered, the same frames are written again.
    if (n < 0 && snd_pcm_recover(pcm, int(n), 1) < 0) return false;
    if (n > 0) put += uint32_t(n);
  }
  return true;
}

bool THostPlayback::Close(std::string& error) {
  // On a stop, queued frames are dropped so the exit is immediate; otherwise drain waits until
  // they have played.
  const int status = StopRequested() ? snd_pcm_drop(pcm) : snd_pcm_drain(pcm);
  if (status >= 0) return true;
  error = std::string("playback failed: ") + snd_strerror(status);
  return false;
}
