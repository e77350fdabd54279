// Numbers of the structure editor's pictures that the module catalogue does not name.
//
// The catalogue's icons keep their own numbers (11101 .. 11199); the box state pictures, the
// port glyphs and the event-port mark take 12000 .. 12099. Each is resources/images/<n>.svg.
#pragma once

// The state picture of a box, 13 x 13.
enum TStatePictureId : int {
  kPictureStateMuted = 12000,
  kPictureStateInactive = 12001,
  kPictureStateMono = 12002,
  kPictureStateNormal = 12003,
};

// Port glyphs, 10 x 16: in-ports and out-ports, each normal, inactive and muted.
enum TPortPictureId : int {
  kPictureInNormal = 12010,
  kPictureInInactive = 12011,
  kPictureInMuted = 12012,
  kPictureOutNormal = 12013,
  kPictureOutInactive = 12014,
  kPictureOutMuted = 12015,
  // The mark of an event in-port without a label, 16 x 16 beside the glyph.
  kPictureEventMark = 12016,
};

// The catalogue icons, 32 x 32.
inline constexpr int kCatalogueIconIds[] = {11101, 11110, 11137, 11139, 11195, 11199};
