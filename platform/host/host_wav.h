// The WAV files of the plug-in host zanhost: reading the input block by block and writing the
// output.
//
// zanhost passes the plug-in what it takes: 16-bit PCM or 32-bit float samples, one or two
// channels. The reader accepts exactly those (plain tags 1 and 3, or the extensible tag with
// the PCM or float sub-format) and refuses any other file with a message; it treats the file
// as hostile (platform/riff checks every size). The writer writes a plain header of the same
// format, then the frames, then the sizes.
//
// One thread. Standard library, platform/riff and POSIX only: zanhost has no toolkit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/riff/riff_reader.h"

// A host format: the samples, the channels and the rate.
struct THostFormat {
  bool isFloat = false;  // 32-bit float, else 16-bit signed
  int channels = 2;      // 1 or 2
  uint32_t rate = 44100;

  uint16_t Tag() const { return isFloat ? 3 : 1; }
  uint16_t BitsPerSample() const { return isFloat ? 32 : 16; }
  uint32_t FrameBytes() const { return uint32_t(BitsPerSample() / 8 * channels); }
};

// Where the host's blocks come from: a WAV file or a capture device.
class IHostSource {
 public:
  virtual ~IHostSource() = default;
  virtual const THostFormat& Format() const = 0;
  // Reads up to `count` frames into `destination`; the number read, 0 at the end.
  virtual uint32_t Read(void* destination, uint32_t count) = 0;
};

// Where the processed blocks go: a WAV file or a playback device.
class IHostSink {
 public:
  virtual ~IHostSink() = default;
  // Appends `count` frames; false when they cannot be taken.
  virtual bool Write(const void* frames, uint32_t count) = 0;
  // Ends the output; false with the reason in `error`.
  virtual bool Close(std::string& error) = 0;
};

class THostWavReader final : public IHostSource {
 public:
  // Reads the header; false with the reason in `error` when the file cannot be used.
  bool Open(const std::string& path, std::string& error);
  const THostFormat& Format() const override { return format; }
  uint64_t Frames() const { return frames; }
  uint32_t Read(void* destination, uint32_t count) override;

 private:
  bool ReadFormat(const TRiffChunk& form, std::string& error);

  struct TRiffRelease {
    void operator()(IRiffReader* reader) const { reader->Destroy(); }
  };
  std::unique_ptr<IRiffReader, TRiffRelease> riff;
  THostFormat format;
  uint64_t frames = 0;
  uint64_t left = 0;
};

class THostWavWriter final : public IHostSink {
 public:
  THostWavWriter() = default;
  ~THostWavWriter() override;
  THostWavWriter(const THostWavWriter&) = delete;
  THostWavWriter& operator=(const THostWavWriter&) = delete;

  // Creates the file and writes a header for `format`; false with the reason in `error`.
  bool Open(const std::string& path, const THostFormat& format, std::string& error);
  bool Write(const void* frames, uint32_t count) override;
  // Writes the sizes and closes the file.
  bool Close(std::string& error) override;

 private:
  bool WriteHeader(uint64_t dataBytes);

  std::FILE* file = nullptr;
  std::string path;
  THostFormat format;
  uint64_t dataBytes = 0;
  bool failed = false;
};
