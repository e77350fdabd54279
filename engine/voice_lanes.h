// Lanes: eight voices of one entry computed side by side, for the routines whose voices are
// independent.
//
// A routine of such a kind writes its voice step once, as a generic lambda over the value
// type: float for one voice, TLane (eight floats in a GCC vector) for eight. The helpers below
// exist for both types and give bit for bit the same results, so a voice comes out the same
// whichever path computes it: Select in place of branches, Min, Max and Clamp with the
// standard library's comparisons, Abs, the bit-pattern tests and the exponential-table lookup.
// Arithmetic is plain float arithmetic in the same order; the build keeps multiply and add
// apart (no contraction) and never uses fast-math.
//
// TLane compiles to AVX instructions where the processor has them and to pairs of SSE
// instructions otherwise: routines that run lanes are marked ZAN_LANE_ROUTINE, which compiles
// them for both and lets the loader pick one once, by the processor. Everything is inlined
// into those routines, so a TLane never crosses a call.
//
// Audio thread only. Everything here is inline and real-time safe.
#pragma once

// Vectors pass only inside the flattened routines, so the note about passing 32-byte vectors
// without AVX concerns calls that never happen. TLane carries may_alias for its loads and
// stores of state words; a template argument of type TLane drops that attribute, which only
// matters to memory accesses, never to values.
#pragma GCC diagnostic ignored "-Wpsabi"
#pragma GCC diagnostic ignored "-Wignored-attributes"

#include <bit>
#include <cstdint>

#include "engine/exp_table.h"
#include "engine/lane_inputs.h"
#include "model/state_block.h"

typedef float TLane __attribute__((vector_size(kStateLanes * sizeof(float)), may_alias));
// A comparison of lanes: -1 (all bits) where it holds, 0 where not.
typedef int32_t TLaneMask __attribute__((vector_size(kStateLanes * sizeof(int32_t))));

// An audio routine that runs lanes: compiled for AVX2 and for the baseline processor, chosen
// at load time; every call inside it is inlined. ThreadSanitizer cannot start a program whose
// load-time choosers run before it, so its builds take the baseline only.
#ifdef ZAN_NO_TARGET_CLONES
#define ZAN_LANE_ROUTINE __attribute__((flatten))
#else
#define ZAN_LANE_ROUTINE __attribute__((target_clones("avx2", "default"), flatten))
#endif

// --- One voice and eight: the same operations ------------------------------------------

// Every lane at x (also -0.0 and NaN patterns, unchanged).
inline TLane Lanes(float x) {
  return __builtin_shuffle(TLane{x}, TLaneMask{});
}

inline float Select(bool condition, float a, float b) {
  return condition ? a : b;
}
inline TLane Select(TLaneMask condition, TLane a, TLane b) {
  return condition ? a : b;
}
inline TLane Select(TLaneMask condition, float a, TLane b) {
  return condition ? Lanes(a) : b;
}
inline TLane Select(TLaneMask condition, TLane a, float b) {
  return condition ? a : Lanes(b);
}
inline TLane Select(TLaneMask condition, float a, float b) {
  return condition ? Lanes(a) : Lanes(b);
}

// std::min, std::max and std::clamp, comparison for comparison (NaN in x passes Clamp).
template <typename T, typename U>
inline auto Min(T a, U b) {
  return Select(b < a, b, a);
}
template <typename T, typename U>
inline auto Max(T a, U b) {
  return Select(a < b, b, a);
}
template <typename T, typename L, typename H>
inline auto Clamp(T x, L lo, H hi) {
  return Select(x < lo, lo, Select(hi < x, hi, x));
}
// One voice: the same comparisons, behind a branch that x within the range (the usual case)
// passes without waiting for them; the selects alone become compare-and-blend pairs on x's
// path.
inline float Clamp(float x, float lo, float hi) {
  if (__builtin_expect(x >= lo && x <= hi, 1)) return x;
  return Select(x < lo, lo, Select(hi < x, hi, x));
}

// The magnitude: the sign bit cleared (for one voice by the compiler's own operation, which
// clears it in the float registers instead of passing through an integer one).
inline float Abs(float x) {
  return __builtin_fabsf(x);
}
inline TLane Abs(TLane x) {
  return std::bit_cast<TLane>(std::bit_cast<TLaneMask>(x) & 0x7FFFFFFF);
}

// Where |x| is at most `limit`: never for infinities and NaN.
inline bool IsWithin(float x, float limit) {
  return Abs(x) <= limit;
}
inline TLaneMask IsWithin(TLane x, float limit) {
  return Abs(x) <= limit;
}

// A signal "greater than 0": its bit pattern as a signed 32-bit integer is above 0. Every
// positive float passes (also the smallest subnormal, which a float compare under
// denormals-are-zero would fail); 0.0, -0.0, negative values and negative NaNs fail.
inline bool IsPositive(float x) {
  return std::bit_cast<int32_t>(x) > 0;
}
inline TLaneMask IsPositive(TLane x) {
  return std::bit_cast<TLaneMask>(x) > 0;
}

// A signal "negative": its bit pattern as unsigned is above that of -0.0, so -0.0 is not.
inline bool IsNegative(float x) {
  return std::bit_cast<uint32_t>(x) > 0x80000000u;
}
inline TLaneMask IsNegative(TLane x) {
  typedef uint32_t TLaneBits __attribute__((vector_size(sizeof(TLane))));
  return std::bit_cast<TLaneBits>(x) > 0x80000000u;
}

// E(u): the exponential table read at u with linear interpolation, for u in table steps
// (60 per octave, 1200 is 1.0). The index is u truncated toward zero; an index above 2399
// gives the top entry P[2400] = 2^20 and an index below 0 gives `low`. The range is checked on
// the float before it is truncated, so huge values, infinities and NaN (which gives `low`)
// never reach an undefined conversion.
inline float ExpLookup(const ExpTable& table, float u, float low) {
  constexpr int kTop = ExpTable::kSize - 1;
  if (u >= static_cast<float>(kTop)) return table.p[kTop];
  if (!(u > -1.0f)) return low;  // truncation gives an index below 0; NaN too
  const int i = static_cast<int>(u);
  return table.p[i] + table.d[i] * (u - static_cast<float>(i));
}
template <typename Low>
inline TLane ExpLookup(const ExpTable& table, TLane u, Low low) {
  constexpr int kTop = ExpTable::kSize - 1;
  const TLaneMask top = u >= static_cast<float>(kTop);
  const TLaneMask inside = (u > -1.0f) & ~top;
  const TLane within = Select(inside, u, 0.0f);
  const TLaneMask index = __builtin_convertvector(within, TLaneMask);
  static_assert(kStateLanes == 8);
  const TLane p = {table.p[index[0]], table.p[index[1]], table.p[index[2]], table.p[index[3]],
                   table.p[index[4]], table.p[index[5]], table.p[index[6]], table.p[index[7]]};
  const TLane d = {table.d[index[0]], table.d[index[1]], table.d[index[2]], table.d[index[3]],
                   table.d[index[4]], table.d[index[5]], table.d[index[6]], table.d[index[7]]};
  const TLane value = p + d * (within - __builtin_convertvector(index, TLane));
  return Select(top, table.p[kTop], Select(inside, value, low));
}

// --- Eight voices of an entry ---------------------------------------------------------

// The state words of voices v .. v+7: s[k] is word k of the eight, one aligned vector.
class TLaneState {
 public:
  explicit TLaneState(float* first) : first(first) {}
  TLane& operator[](int k) const { return *reinterpret_cast<TLane*>(first + k * kStateLanes); }

 private:
  float* first;
};

// What slot `slot` of the eight voices from `voiceSlots` reads, into values[0..7]. Kept out of
// line: inlined, the compiler loads the eight pointers ahead of the test that makes the lane
// routines skip them. Takes no vector, so it is the same call whichever processor runs it.
[[gnu::noinline]] inline void FollowLanePointers(float* const* const* voiceSlots, int slot,
                                                 float* values) {
  for (int j = 0; j < kStateLanes; ++j) values[j] = *voiceSlots[j][slot];
}

// The audio inputs of voices v .. v+7 when every slot reads a span or one word (a direct
// entry of the plan): in[i] is one vector load of the span or one broadcast of the word.
// Always inlined, as every lane operation: split in two, an out-of-line half would pass a
// vector between the processor variants of a routine.
class TLaneDirectInputs {
 public:
  explicit TLaneDirectInputs(const TLaneSource* sources) : sources(sources) {}
  [[gnu::always_inline]] TLane operator[](int slot) const { return Read(sources[slot]); }

  // What `source` (a span or one word) reads now.
  [[gnu::always_inline]] static TLane Read(const TLaneSource& source) {
    if (source.mode == TLaneSource::kSpan) [[likely]] {
      return *reinterpret_cast<const TLaneUnaligned*>(source.first);
    }
    return Lanes(*source.first);
  }

 private:
  // Eight floats from any float boundary.
  typedef float TLaneUnaligned
      __attribute__((vector_size(kStateLanes * sizeof(float)), may_alias, aligned(4)));

  const TLaneSource* sources;
};

// The audio inputs of voices v .. v+7: in[i] is what slot i of each of them reads now. With
// the block's plan (`sources`, one per slot, or null) a span or a shared word is read as
// TLaneDirectInputs reads it; otherwise the eight pointers are followed.
class TLaneInputs {
 public:
  TLaneInputs(float* const* const* voiceSlots, const TLaneSource* sources)
      : voiceSlots(voiceSlots), sources(sources) {}
  [[gnu::always_inline]] TLane operator[](int slot) const {
    if (sources && sources[slot].mode != TLaneSource::kPointers) [[likely]] {
      return TLaneDirectInputs::Read(sources[slot]);
    }
    alignas(kStateAlignment) float values[kStateLanes];
    FollowLanePointers(voiceSlots, slot, values);
    return *reinterpret_cast<const TLane*>(values);
  }

 private:
  float* const* const* voiceSlots;
  const TLaneSource* sources;
};
