// Which group-0 kinds carry which tail in a module record, and the driver's kinds.
//
// The module record's last part depends on the kind: lamps and meters keep their range and
// panel place, delays their buffer length, tapes and sample players their panel place, root
// note and sample, and so on. These predicates name the kinds by their catalogue index so that
// the record's reader and writer (and the load-time checks) share one list.
#pragma once

#include "model/kind_ids.h"

// "Audio In" 113 and the Audio Outs 114 (now) and 82, 83, 85 (for 1, 2 and 8 outputs in older
// files): their descriptors come from the audio driver.
constexpr bool IsDriverKindIndex(int index) {
  return index == kIndexOldAudioOut1 || index == kIndexOldAudioOut2 ||
         index == kIndexOldAudioOut8 || index == kIndexAudioIn || index == kIndexAudioOut;
}
// The older Audio Out kinds.
constexpr bool IsOldAudioOutIndex(int index) {
  return index == kIndexOldAudioOut1 || index == kIndexOldAudioOut2 || index == kIndexOldAudioOut8;
}
// "Tapedeck 1", "Tapedeck 2".
constexpr bool IsTapeIndex(int index) {
  return index == kIndexTapedeck1 || index == kIndexTapedeck2;
}
// The players with a sample and a root note: "Sampler", "Sampler FM", "Sampler Loop",
// "Scrub", "Shuttle", "Shuttle8".
constexpr bool IsSamplePlayerIndex(int index) {
  return index == kIndexSampler || index == kIndexSamplerFm || index == kIndexSamplerLoop ||
         index == kIndexScrub || index == kIndexShuttle || index == kIndexShuttle8;
}
// Kinds with a sample buffer: the tapes, "BeatLoop" (170) and the players.
constexpr bool IsTapeOrSampleIndex(int index) {
  return IsTapeIndex(index) || index == kIndexBeatLoop || IsSamplePlayerIndex(index);
}
// "Static Delay", "Diffuser Delay", "GrainDelay", "Mod. Delay".
constexpr bool IsDelayIndex(int index) {
  return index == kIndexStaticDelay || index == kIndexDiffuserDelay || index == kIndexGrainDelay ||
         index == kIndexModDelay;
}
// The lamps and meters 152 to 155.
constexpr bool IsLampOrMeterIndex(int index) {
  return index >= kIndexAudioLamp && index <= kIndexEventMeter;
}
// The MIDI outputs 156 to 159; 156 and 157 also keep a controller number.
constexpr bool IsMidiOutIndex(int index) {
  return index >= kIndexMidiOutController && index <= kIndexMidiOutPitchbend;
}
constexpr bool IsMidiOutWithNumberIndex(int index) {
  return index == kIndexMidiOutController || index == kIndexMidiOutSelPolyAt;
}
// The two "S" kinds.
constexpr bool IsSmootherIndex(int index) {
  return index == kIndexSmoother || index == kIndexEventSmoother;
}
