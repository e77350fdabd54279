// The sample-format converters: the Audio In and Audio Out routines of every device driver.
//
// A converter moves samples between a device block and the engine at one of six rate factors
// (0.5, 0.75, 1, 1.5, 2, 3 engine frames per device frame). One template covers the family:
// sample type (16-bit integer or 32-bit float) x channels (1 or 2) x factor x direction, with
// a read source for the input side and a write sink for the output side. The flat source and
// sink give the 48 members every driver can use; TMultiMedia's input reads through the input
// block ring; card drivers add sinks of their own.
//
// Each converter runs once per engine frame, without arguments: it reaches the conversion
// cursor through engine.driver (a TSampleDriver) and its entry through the current-entry index.
// Per frame the input converter reads 0, 1 or 2 device frames and writes the engine value of
// each channel into the Audio In's outputs (state words 0 and 1; history words 2..5); the
// output converter reads the Audio Out's audio inputs, times the gain (state word 0), keeps
// three history words per channel (1 + 3c .. 3 + 3c) and writes 0, 1 or 2 device frames.
//
// Safety rules of the family:
// - Reads past the end of the source give 0, writes past the end of the sink are dropped: a
//   block whose length is no whole cycle of the factor never touches memory beyond it.
// - Each direction keeps its own phase. Run frame by frame the two are equal (the shared phase
//   the pair works with); with no Audio Out, or while measuring runs each entry over the whole
//   block, the input still advances its own. A phase goes back to 0 whenever the converter of
//   its direction changes factor, so no phase of one factor reaches a member of another.
// - A member touches only the channels its entry has (audio inputs and state words): a stereo
//   member on a one-channel Audio Out writes silence for the channel the entry lacks.
// - 16-bit members: inputs are scaled by 1/32768 and flagged beyond +-0.98; outputs are scaled
//   by 32768, limited to -32768..32767 (flagged) and truncated; NaN gives 0. Float members pass
//   samples unchanged, unflagged.
//
// Audio thread only (inside the tick, under the engine lock). No allocation, no calls out.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/driver_base.h"
#include "engine/engine_core.h"

// A ring of recorded blocks that the input converters read one after another: 300 pairs
// (begin, end), each with the flag its device raises once the block is recorded. The driver
// appends a pair for each block it hands to the device; the input converter takes them in
// order. An empty ring reads as silence, and so does a block whose device has not finished it
// yet (a late device), so the converter never reads memory the device is writing. Audio
// thread (the pump appends and runs the tick in the same thread).
class TInputBlockRing {
 public:
  static constexpr int kPairs = 300;
  struct TPair {
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    const std::atomic<bool>* ready = nullptr;  // null: always ready
  };

  void Clear() { read = write = count = 0; }
  // False, and nothing appended, when 300 pairs are waiting.
  bool Append(const uint8_t* begin, const uint8_t* end, const std::atomic<bool>* ready = nullptr) {
    if (count == kPairs) return false;
    pairs[write] = {begin, end, ready};
    write = (write + 1) % kPairs;
    ++count;
    return true;
  }
  // The oldest pair, taken out; false when the ring is empty.
  bool Take(TPair& pair) {
    if (count == 0) return false;
    pair = pairs[read];
    read = (read + 1) % kPairs;
    --count;
    return true;
  }
  int Count() const { return count; }

 private:
  TPair pairs[kPairs];
  int read = 0;
  int write = 0;
  int count = 0;
};

// Where the converters read and write: a flat input block [in, inEnd), a flat output block
// [out, outEnd), the input ring and the two phases with the factors they belong to.
struct TSampleCursor {
  const uint8_t* in = nullptr;
  const uint8_t* inEnd = nullptr;
  uint8_t* out = nullptr;
  uint8_t* outEnd = nullptr;
  TInputBlockRing* ring = nullptr;
  bool inSilent = false;  // the ring's current block was not ready: it reads as silence
  int inPhase = 0;
  int outPhase = 0;
  int inFactor = -1;  // factor index of the converter that last ran; -1 none yet
  int outFactor = -1;

  void SetInput(const void* begin, size_t bytes) {
    in = static_cast<const uint8_t*>(begin);
    inEnd = in + bytes;
  }
  void SetOutput(void* begin, size_t bytes) {
    out = static_cast<uint8_t*>(begin);
    outEnd = out + bytes;
  }
};

// One direction's converters at the six factors, in the order 0.5, 0.75, 1, 1.5, 2, 3.
struct TConverterSet {
  AudioRoutine output[TAudioInOut::kRateFactors];
  AudioRoutine input[TAudioInOut::kRateFactors];
};

enum class TSampleFormat { kInt16, kFloat32 };

// The flat members for a format and channel count (1 or 2); the 16-bit stereo set for any
// other count.
const TConverterSet& FlatConverters(TSampleFormat format, int channels);
// 16-bit stereo, the input read through the cursor's ring, the output flat.
const TConverterSet& RingConverters();

// A driver whose Audio In and Audio Out run converters of this family: it owns the cursor.
class TSampleDriver : public TAudioInOut {
 public:
  TSampleCursor cursor;

 protected:
  explicit TSampleDriver(KEnsemble& ensemble) : TAudioInOut(ensemble) {}
  void UseConverters(const TConverterSet& set) { SetConverters(set.output, set.input); }
};

namespace sample_converters {

// The longest cycle of phases of a rate factor.
inline constexpr int kMaxPhases = 3;
// Device frames read (input) or written (output) per engine frame, by factor and phase.
inline constexpr int kInputReads[TAudioInOut::kRateFactors][kMaxPhases] = {
    {2, 2, 2}, {1, 1, 2}, {1, 1, 1}, {1, 1, 0}, {1, 0, 0}, {1, 0, 0}};
inline constexpr int kPhaseCount[TAudioInOut::kRateFactors] = {1, 3, 1, 3, 2, 3};

inline constexpr float kScaleIn = 3.0517578125e-05f;  // 1/32768
inline constexpr float kClipIn = 0.98f;

template <typename Sample>
inline constexpr bool kIsInt16 = std::is_same_v<Sample, int16_t>;

// The next sample of the flat input block; 0 past its end.
struct TFlatSource {
  template <typename Sample>
  static Sample Read(TSampleCursor& c) {
    Sample s{};
    if (c.in && c.inEnd - c.in >= static_cast<std::ptrdiff_t>(sizeof(Sample))) {
      std::memcpy(&s, c.in, sizeof(Sample));
      c.in += sizeof(Sample);
    }
    return s;
  }
};

// The next sample of the ring's blocks: when the current block is used up, the next pair is
// taken from the ring; 0 while the ring is empty.
struct TRingSource {
  template <typename Sample>
  static Sample Read(TSampleCursor& c) {
    TInputBlockRing::TPair pair;
    while (!(c.in && c.inEnd - c.in >= static_cast<std::ptrdiff_t>(sizeof(Sample)))) {
      if (!c.ring || !c.ring->Take(pair)) return Sample{};
      c.in = pair.begin;
      c.inEnd = pair.end;
      c.inSilent = pair.ready && !pair.ready->load(std::memory_order_acquire);
    }
    Sample s{};
    if (!c.inSilent) std::memcpy(&s, c.in, sizeof(Sample));
    c.in += sizeof(Sample);
    return s;
  }
};

// Writes one sample into the flat output block; dropped past its end.
struct TFlatSink {
  template <typename Sample>
  static void Write(TSampleCursor& c, Sample s) {
    if (c.out && c.outEnd - c.out >= static_cast<std::ptrdiff_t>(sizeof(Sample))) {
      std::memcpy(c.out, &s, sizeof(Sample));
      c.out += sizeof(Sample);
    }
  }
};

// A device sample as an engine value; 16-bit samples beyond +-0.98 raise the input clip flag.
template <typename Sample>
float ToEngine(Sample s, TEngineCore& engine) {
  if constexpr (kIsInt16<Sample>) {
    const float x = static_cast<float>(s) * kScaleIn;
    if (x > kClipIn || x < -kClipIn) engine.usage.inputClip.store(true, std::memory_order_relaxed);
    return x;
  } else {
    return s;
  }
}

// A value already scaled to the 16-bit range, limited (raising the output clip flag), with
// NaN as 0.
inline float Limit16(float v, TEngineCore& engine) {
  if (v > 32767.0f) {
    engine.usage.outputClip.store(true, std::memory_order_relaxed);
    return 32767.0f;
  }
  if (v < -32768.0f) {
    engine.usage.outputClip.store(true, std::memory_order_relaxed);
    return -32768.0f;
  }
  return std::isnan(v) ? 0.0f : v;
}

// A finished output value as a device sample: truncated toward zero for 16 bits.
template <typename Sample>
Sample ToDevice(float v) {
  if constexpr (kIsInt16<Sample>) {
    return static_cast<Sample>(std::clamp(std::trunc(v), -32768.0f, 32767.0f));
  } else {
    return v;
  }
}

// Phase for this frame; 0 after a change of factor.
inline int& PhaseFor(int& phase, int& factor, int Factor) {
  if (factor != Factor) {
    factor = Factor;
    phase = 0;
  }
  return phase;
}

// One channel of the input converter: out and the two history words, from the samples read.
template <int Factor>
float InputStep(int phase, float x0, float x1, float& h1, float& h2) {
  if constexpr (Factor == 0) {
    const float out = 0.25f * h1 + 0.5f * x0 + 0.25f * x1;
    h1 = x1;
    return out;
  } else if constexpr (Factor == 1) {
    if (phase == 0) {
      const float out = 0.5f * (h1 + x0);
      h1 = x0;
      return out;
    }
    if (phase == 1) return 0.75f * x0 + 0.25f * h1;
    h1 = x1;
    return 0.75f * x0 + 0.25f * x1;
  } else if constexpr (Factor == 2) {
    return x0;
  } else if constexpr (Factor == 3) {
    if (phase == 0) {
      h1 = x0;
      return 0.5f * (x0 + h2);
    }
    if (phase == 1) {
      const float out = 0.25f * x0 + 0.75f * h1;
      h2 = x0;
      return out;
    }
    return 0.25f * h1 + 0.75f * h2;
  } else if constexpr (Factor == 4) {
    if (phase == 0) {
      const float out = 0.5f * (x0 + h1);
      h1 = x0;
      return out;
    }
    return h1;
  } else {
    if (phase == 0) {
      h2 = x0;
      return 0.333f * x0 + 0.667f * h1;
    }
    if (phase == 1) return 0.333f * h1 + 0.667f * h2;
    h1 = h2;
    return h2;
  }
}

// The Audio In routine.
template <typename Sample, int Channels, int Factor, class Source>
void Input(TEngineCore& engine) {
  TSampleCursor& c = static_cast<TSampleDriver&>(*engine.driver).cursor;
  int& phase = PhaseFor(c.inPhase, c.inFactor, Factor);
  const int e = engine.rates.currentEntry;
  const TVoiceState state = engine.list.state[e][0];
  const int words = engine.list.record[e]->stateValues;
  float x[2][Channels] = {};
  const int reads = kInputReads[Factor][phase];
  for (int f = 0; f < reads; ++f) {
    for (int ch = 0; ch < Channels; ++ch) {
      x[f][ch] = ToEngine(Source::template Read<Sample>(c), engine);
    }
  }
  for (int ch = 0; ch < Channels && 4 + ch < words; ++ch) {
    state[ch] = InputStep<Factor>(phase, x[0][ch], x[1][ch], state[2 + ch], state[4 + ch]);
  }
  phase = (phase + 1) % kPhaseCount[Factor];
}

// Up to two device values of one channel written this frame, by the output converter.
struct TOutputValues {
  int count = 0;
  float y[2] = {};
};

// One channel of the output converter. `v` is the input value; P, Q, R the history words.
// 16-bit members scale by 32768: the low factors (0.5 .. 1) before the weights, limiting the
// scaled value, the high factors in their final weight, limiting each finished value.
template <bool Int16, int Factor>
TOutputValues OutputStep(int phase, float v, float g, float& P, float& Q, float& R,
                         TEngineCore& engine) {
  TOutputValues o;
  if constexpr (Factor <= 2) {
    const float s = Int16 ? Limit16(v * g * 32768.0f, engine) : v * g;
    if constexpr (Factor == 0) {
      o = {2, {0.5f * (P + s), s}};
      P = s;
    } else if constexpr (Factor == 1) {
      if (phase == 0) {
        o = {1, {0.618042f * P + 0.381958f * s}};
        Q = s;
      } else if (phase == 1) {
        o = {1, {0.048625f * P + 0.173237f * s + 0.778138f * Q}};
        P = s;
      } else {
        o = {2, {0.048625f * s + 0.173237f * Q + 0.778138f * P, 0.381958f * P + 0.618042f * s}};
        P = s;
      }
    } else {
      o = {1, {s}};
    }
    return o;
  } else {
    constexpr float kHalf = Int16 ? 16384.0f : 0.5f;
    constexpr float kTwoThirds = Int16 ? 21846.4256f : 0.6667f;
    constexpr float kThird = Int16 ? 10921.5744f : 0.3333f;
    const float s = v;
    if constexpr (Factor == 3) {
      if (phase == 0) {
        Q = s;
      } else if (phase == 1) {
        P = s;
      } else {
        o = {2, {g * kHalf * (R + Q), g * kTwoThirds * (P + 0.25f * (s + Q))}};
        R = s;
      }
    } else if constexpr (Factor == 4) {
      if (phase == 0) {
        P = s;
      } else {
        o = {1, {g * kHalf * (P + 0.5f * (s + Q))}};
        Q = s;
      }
    } else {
      if (phase == 0) {
        Q = s;
      } else if (phase == 1) {
        P = s;
      } else {
        o = {1, {g * kThird * (P + Q + 0.5f * (s + R))}};
        R = s;
      }
    }
    if constexpr (Int16) {
      for (int i = 0; i < o.count; ++i) o.y[i] = Limit16(o.y[i], engine);
    }
    return o;
  }
}

// One engine frame of the Audio Out: the device values of each channel, limited as the sample
// type asks (unscaled for float), and how many device frames they make (0, 1 or 2); advances
// the output phase. Card drivers whose sinks write frames of their own layout start here.
template <typename Sample, int Channels, int Factor>
int OutputValues(TEngineCore& engine, TSampleCursor& c, TOutputValues (&values)[Channels]) {
  int& phase = PhaseFor(c.outPhase, c.outFactor, Factor);
  const int e = engine.rates.currentEntry;
  const CtrlSourceRec& record = *engine.list.record[e];
  const TVoiceState state = engine.list.state[e][0];
  float** in = engine.list.inputs[e] ? engine.list.inputs[e][0] : nullptr;
  int count = 0;  // the same for every channel
  for (int ch = 0; ch < Channels; ++ch) {
    const bool present = in && ch < record.audioInputs && 3 + 3 * ch < record.stateValues;
    float scratch[3] = {};
    float& P = present ? state[1 + 3 * ch] : scratch[0];
    float& Q = present ? state[2 + 3 * ch] : scratch[1];
    float& R = present ? state[3 + 3 * ch] : scratch[2];
    const float g = record.stateValues > 0 ? state[0] : 0.0f;
    values[ch] =
        OutputStep<kIsInt16<Sample>, Factor>(phase, present ? *in[ch] : 0.0f, g, P, Q, R, engine);
    if (!present) values[ch].y[0] = values[ch].y[1] = 0.0f;
    count = values[ch].count;
  }
  phase = (phase + 1) % kPhaseCount[Factor];
  return count;
}

// The Audio Out routine.
template <typename Sample, int Channels, int Factor, class Sink>
void Output(TEngineCore& engine) {
  TSampleCursor& c = static_cast<TSampleDriver&>(*engine.driver).cursor;
  TOutputValues values[Channels];
  const int count = OutputValues<Sample, Channels, Factor>(engine, c, values);
  for (int f = 0; f < count; ++f) {
    for (int ch = 0; ch < Channels; ++ch) {
      Sink::template Write<Sample>(c, ToDevice<Sample>(values[ch].y[f]));
    }
  }
}

}  // namespace sample_converters
