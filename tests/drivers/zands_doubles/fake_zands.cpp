// Test builds of libzands.so: one device, "fake0", whose regions are always split in two
// separately allocated parts (so ASan sees a write past either), and whose play position the
// test moves by hand (FakeDsPlay), as libzands.so plays: from DsStart on, once the device holds
// the play-ahead of DsSetLayout; running dry it stops until it holds the play-ahead again. Built
// twice: complete, and (ZANDS_INCOMPLETE) without DsGetNumSamplesAhead. The test reads what was
// committed through FakeDsPlayed, and the layout the port set through FakeDsLayout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dsound/zands.h"

namespace {

std::vector<int16_t> played;
std::vector<int16_t> first, second;
TDsRegion region;
int ahead = 0;
bool open = false;
bool started = false;  // DsStart came
bool playing = false;  // started and held the play-ahead since it last ran dry
int layout[2] = {};    // the period and play-ahead of the last DsSetLayout

}  // namespace

extern "C" {

int DsGetNumDevices(void) {
  return 2;
}
const char* DsGetDeviceName(int index) {
  return index == 0 ? "fake0" : "";  // the second device has no name: not listed
}
int DsOpen(int id, void*) {
  open = id == 0;
  return open;
}
void DsClose(void) {
  open = false;
}
void DsStart(void) {
  started = true;
}
void DsStop(void) {
  ahead = 0;
  started = playing = false;
}
TDsRegion* DsLock(int frames) {
  const int firstFrames = frames / 3;
  first.assign(static_cast<size_t>(firstFrames) * 2, 0);
  second.assign(static_cast<size_t>(frames - firstFrames) * 2, 0);
  first.shrink_to_fit();
  second.shrink_to_fit();
  region = {first.data(), firstFrames, second.data(), frames - firstFrames};
  return &region;
}
void DsUnLock(void) {
  played.insert(played.end(), first.begin(), first.end());
  played.insert(played.end(), second.begin(), second.end());
  ahead += region.firstFrames + region.secondFrames;
}
#ifndef ZANDS_INCOMPLETE
int DsGetNumSamplesAhead(void) {
  return ahead;
}
#endif
void DsSetLayout(int periodFrames, int aheadFrames) {
  layout[0] = periodFrames;
  layout[1] = aheadFrames;
}

// For the test: what was committed, the play position, and the layout last set.
const std::vector<int16_t>* FakeDsPlayed(void) {
  return &played;
}
const int* FakeDsLayout(void) {
  return layout;
}
void FakeDsPlay(int frames) {
  if (started && ahead >= (layout[1] > 0 ? layout[1] : 1)) playing = true;
  if (!playing) return;
  if (frames > ahead) playing = false;
  ahead = ahead > frames ? ahead - frames : 0;
}
}
