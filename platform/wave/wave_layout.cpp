// The server cycle a wave device asks for, and the frames it holds before it plays, from the
// opener's layout.
//
// A sound server (reached through its ALSA plug-in) runs its graph in cycles of the shortest
// wake-up its clients ask for, rounded down to a power of two. The devices ask for the least
// power of two at or above their period, so the server's cycle is no shorter than one block of
// the opener. A cycle is only safe while the play-ahead holds the cycle the server is playing,
// the one it takes next and one period of the opener, so a short play-ahead gets a shorter
// cycle, but never one shorter than the server would make of the period itself.
#include <algorithm>
#include <bit>

#include "platform/wave/wave_backend.h"

uint32_t ServerCycleFrames(const TWaveLayout& layout) {
  const uint32_t period = std::max<uint32_t>(layout.periodFrames, 1);
  const uint32_t least = std::bit_floor(period);
  uint32_t cycle = std::bit_ceil(period);
  if (layout.aheadFrames > 0) {
    while (cycle > least && 2 * cycle + period > layout.aheadFrames) cycle /= 2;
  }
  return layout.bufferFrames > 0 ? std::min(cycle, layout.bufferFrames) : cycle;
}

uint32_t StartFrames(const TWaveLayout& layout) {
  const uint32_t ahead = std::max<uint32_t>(layout.aheadFrames, 1);
  return layout.bufferFrames > 0 ? std::min(ahead, layout.bufferFrames) : ahead;
}
