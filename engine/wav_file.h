// Reading and writing WAV files: the RIFF walk, the format checks, the sample conversion into
// a buffer's layout, the 16-bit file that exports write, and the texts of every message.
//
// Reading treats the file as hostile. The header is checked completely before anything is
// allocated: a RIFF form of type "WAVE" (RIFX and RF64 refused), a "fmt " chunk of at least 16
// bytes anywhere in the form (longer ones accepted), PCM samples (format tag 1, or the
// extensible tag with the PCM sub-format; compressed data would play as noise), 1 or 2
// channels, 8 or 16 bits, a rate from 1 to 2^31 - 1, a "data" chunk anywhere in the form that
// holds at least one frame and no more than the file really has. Only then does the caller
// allocate room for Info().frames and call ReadData.
//
// Writing produces a 16-bit PCM file with the 44-byte header, through a temporary file in the
// target's folder that replaces the target only when complete: a failed write keeps the old
// file.
//
// No engine state: the sample buffers (engine/buffers.h) call this outside the engine lock.
// One thread per reader. Standard library, platform/riff and platform/pstream only, so that the
// fuzz target can build it alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/riff/riff_reader.h"

// Why reading stopped; each has its message (WavReadMessages).
enum class TWavFault {
  kNone,
  kOpen,       // the file cannot be opened
  kNotWave,    // no RIFF form of type "WAVE", or a rate of 0 or above 2^31 - 1
  kNoFormat,   // no "fmt " chunk
  kFormat,     // the "fmt " chunk is short, or the samples are not PCM
  kNoData,     // no "data" chunk
  kEmpty,      // the data chunk holds no whole frame
  kChannels,   // neither 1 nor 2 channels
  kBits,       // neither 8 nor 16 bits
  kMemory,     // no room for the frames (decided by the caller)
  kShortData,  // the data chunk declares more than the file holds, or a read came short
  kClose,      // closing the file failed
};

// What the header says, once ReadHeader succeeded.
struct TWavInfo {
  int channels = 0;   // 1 or 2
  int bits = 0;       // 8 or 16
  uint32_t rate = 0;  // frames per second, 1 .. 2^31 - 1
  uint64_t frames = 0;
};

// How a buffer holds its samples: 16-bit integers or 32-bit floats, 1 or 2 channels,
// interleaved.
struct TSampleLayout {
  int bits = 32;  // 16 or 32
  int channels = 1;
};

class TWavReader {
 public:
  // Reads through `reader` (owned), a file (OpenRiffFile) or bytes (NewRiffMemoryReader).
  explicit TWavReader(IRiffReader* reader);
  ~TWavReader();
  TWavReader(const TWavReader&) = delete;
  TWavReader& operator=(const TWavReader&) = delete;

  // Walks and checks the header (see above). kNone when the data can be read.
  TWavFault ReadHeader();
  const TWavInfo& Info() const { return info; }

  // Reads every frame of the data chunk into `out`, which holds Info().frames frames of
  // `layout`, converting each sample: 8-bit s gives s × 256 - 32768, 16-bit its signed value;
  // a mono file feeds both channels of a stereo layout, a stereo file gives (left + right) / 2
  // to a mono one; 16-bit layouts store the value (truncated toward zero), float layouts the
  // value × 2^-15. Reads in pieces of at most 8192 bytes. kShortData when the file ends early
  // (what was read stays in `out`).
  TWavFault ReadData(void* out, TSampleLayout layout);

  // Closes the file: kClose when that fails.
  TWavFault Close();

 private:
  struct TDestroy {
    void operator()(IRiffReader* r) const { r->Destroy(); }
  };
  TWavFault ReadFormat(const TRiffChunk& form);

  std::unique_ptr<IRiffReader, TDestroy> reader;
  TWavInfo info;
  int formatTag = 0;
  uint64_t dataBytes = 0;
};

// The messages a failed read shows, in order (the short read shows two).
std::vector<std::string> WavReadMessages(TWavFault fault, const std::string& name);
// The warnings a read may give on its way; it goes on after them.
std::string WavMonoWarning(const std::string& name);
std::string WavStereoWarning(const std::string& name);
std::string WavRateWarning(const std::string& name);

// Captions of the message boxes.
inline constexpr char kWavImportCaption[] = "waveform-audio file import";
inline constexpr char kWavExportCaption[] = "waveform-audio file export";

// --- Writing -------------------------------------------------------------------------------

enum class TWavWriteFault {
  kNone,
  kOpen,   // the temporary file cannot be created
  kWrite,  // the header or the data could not be written, or is too large for the sizes
  kClose,  // the file could not be flushed or put in place of the target
};

// The 44-byte header of a 16-bit PCM file of `frames` frames.
std::vector<uint8_t> WavHeader(uint32_t rate, int channels, uint64_t frames);
// True when a 16-bit file of `frames` frames of `channels` fits the header's 32-bit sizes.
bool WavSizeFits(int channels, uint64_t frames);

// Supplies frames [first, first + count) as interleaved 16-bit samples into `out`; false when
// it can no longer supply them (the data changed under it), which ends the write.
using TWavFrameSource = std::function<bool(uint64_t first, size_t count, int16_t* out)>;

// Writes a 16-bit PCM file of `frames` frames of `channels` at `rate` to `path`, replacing
// the file there only when everything was written. Refuses (kWrite, nothing created) a size
// that the header cannot hold; a source that refuses a piece gives kWrite and keeps the old
// file.
TWavWriteFault WriteWavFile(const std::string& path, uint32_t rate, int channels, uint64_t frames,
                            const TWavFrameSource& source);

// The message a failed write shows.
std::string WavWriteMessage(TWavWriteFault fault, const std::string& name);
