// Which group-0 kinds carry which tail in a module record, and the driver's kinds.
//
// The module record's last part depends on the kind: lamps and meters keep their range and
// panel place, delays their buffer length, tapes and sample players their panel place, root
// note and sample, and so on. These predicates name the kinds by their catalogue index so that
// the record's reader and writer (and the load-time checks) share one list.
#pragma once

// "Audio In" 113 and the Audio Outs 114 (now) and 82, 83, 85 (for 1, 2 and 8 outputs in older
// files): their descriptors come from the audio driver.
constexpr bool IsDriverKindIndex(int index) {
  return index == 82 || index == 83 || index == 85 || index == 113 || index == 114;
}
// The older Audio Out kinds.
constexpr bool IsOldAudioOutIndex(int index) {
  return index == 82 || index == 83 || index == 85;
}
// "Tapedeck 1", "Tapedeck 2".
constexpr bool IsTapeIndex(int index) {
  return index == 80 || index == 81;
}
// The players with a sample and a root note: "Sampler", "Sampler FM", "Sampler Loop",
// "Scrub", "Shuttle", "Shuttle8".
constexpr bool IsSamplePlayerIndex(int index) {
  return index == 130 || index == 131 || index == 135 || index == 136 || index == 137 ||
         index == 144;
}
// Kinds with a sample buffer: the tapes, "BeatLoop" (170) and the players.
constexpr bool IsTapeOrSampleIndex(int index) {
  return IsTapeIndex(index) || index == 170 || IsSamplePlayerIndex(index);
}
// "Static Delay", "Diffuser Delay", "GrainDelay", "Mod. Delay".
constexpr bool IsDelayIndex(int index) {
  return index == 79 || index == 166 || index == 169 || index == 120;
}
// The lamps and meters 152 to 155.
constexpr bool IsLampOrMeterIndex(int index) {
  return index >= 152 && index <= 155;
}
// The MIDI outputs 156 to 159; 156 and 157 also keep a controller number.
constexpr bool IsMidiOutIndex(int index) {
  return index >= 156 && index <= 159;
}
constexpr bool IsMidiOutWithNumberIndex(int index) {
  return index == 156 || index == 157;
}
// The two "S" kinds.
constexpr bool IsSmootherIndex(int index) {
  return index == 167 || index == 168;
}
