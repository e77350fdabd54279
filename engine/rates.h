// Engine rates: the words routines and setters read, and the table of rate codes.
//
// EngineRateBlock holds the engine-wide constants derived from the engine rate (the sample
// period T and its multiples, samples per millisecond), the entry the tick is computing, the
// rate scale and SilentValue, the shared 0.0 that every unconnected audio input points at.
// It lives in the engine core, so its address (and SilentValue's) stays valid across driver
// changes. Written under the engine lock; read by the audio thread inside the tick.
//
// Rate codes: without board rates, codes 0 to 13 choose 0.5 to 3 times 44100 Hz and the pair
// of converters for that factor; with board rates (the DSP board), codes 0 to 12 choose
// 320000 / (16 - code) Hz and keep the converters.
#pragma once

class TEngineHeap;

struct EngineRateBlock {
  TEngineHeap* heap = nullptr;  // the ensemble's engine heap
  // With m = rate * rateScale in frames per second:
  float T = 0.0f;  // sample period 1/m, seconds
  float T2 = 0.0f;
  float T3 = 0.0f;
  float T4 = 0.0f;
  float T5 = 0.0f;
  float T6 = 0.0f;
  float T8 = 0.0f;
  float T1000 = 0.0f;            // 1000 T: milliseconds per frame
  float T6283 = 0.0f;            // 6.283 T
  float samplesPerMs = 0.0f;     // 0.001 m
  float samplesPer100Us = 0.0f;  // 0.0001 m
  int currentEntry = 0;          // the entry whose routine runs; written by the tick
  float rateScale = 1.0f;        // changed by one setter
  float rate = 0.0f;             // engine rate in Hz
  float silentValue = 0.0f;      // SilentValue: never written
};

// Sets T .. samplesPer100Us from rate and rateScale.
void UpdateRateConstants(EngineRateBlock& rates);

// One row of the rate list without board rates.
struct WaveRate {
  float rate;      // Hz
  float factor;    // rate / 44100
  int converters;  // which of the driver's six converter pairs: 0 for factor 0.5 .. 5 for 3
};

inline constexpr int kWaveRateCodes = 14;   // codes 0..13
inline constexpr int kBoardRateCodes = 13;  // codes 0..12
inline constexpr int kStartRateCode = 6;    // 33075 Hz, the rate a new engine starts at

// Which of a driver's six converter pairs serves `factor` (0.5, 0.75, 1, 1.5, 2, 3 give 0..5);
// -1 for any other factor.
int ConverterPairOfFactor(float factor);

// The row of a code 0..13, or none for any other code.
const WaveRate* FindWaveRate(int code);
// 320000 / (16 - code) for codes 0..12; 0 for any other code.
float BoardRate(int code);
