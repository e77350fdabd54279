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

// The pictures of panel elements and MIDI sources in their boxes: 14 x 14 in a source's row,
// 16 x 16 in a lamp's or meter's box.
enum TBoxPictureId : int {
  kPictureBoxKnob = 12020,
  kPictureBoxFader = 12021,
  kPictureBoxButton = 12022,
  kPictureBoxNotes = 12023,
  kPictureBoxControllers = 12024,
  kPictureBoxClock = 12025,
  kPictureBoxLamp = 12026,
  kPictureBoxMeter = 12027,
};
inline constexpr int kSourcePictureSize = 14;
inline constexpr int kDisplayPictureSize = 16;

// The catalogue icons, 32 x 32.
inline constexpr int kCatalogueIconIds[] = {11101, 11110, 11137, 11139, 11195, 11199};
