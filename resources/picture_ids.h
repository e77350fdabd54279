// Numbers of the pictures that the module catalogue does not name: the program's icons, the
// control box's and the panels' gadgets, the panel controls, and the structure editor's.
//
// The catalogue's icons keep their own numbers (11101 .. 11199); the box state pictures, the
// port glyphs and the event-port mark take 12000 .. 12099. Each is resources/images/<n>.svg
// (the knob frames, rendered from their source picture at run time, excepted).
#pragma once

// The windows' icons.
enum TIconPictureId : int {
  kPictureProgramIcon = 10001,
  kPicturePanelIcon = 10002,
};

// The control box's lamps (each a row of its states: off, active, and for the audio lamps
// overload and clipping) and buttons.
enum TCtrlBoxPictureId : int {
  kPictureCtrlBoxInstrMidi = 500,
  kPictureCtrlBoxMidi = 501,
  kPictureCtrlBoxAudioOut = 502,
  kPictureCtrlBoxAudioIn = 503,
  kPictureCtrlBoxRunStop = 504,
  kPictureCtrlBoxHints = 507,
};

// The buttons of the panel frame's tool bar.
enum TPanelBarPictureId : int {
  kPicturePanelSnapshots = 423,
  kPicturePanelReload = 424,
  kPicturePanelLearn = 434,
  kPicturePanelLock = 435,
  kPicturePanelStructure = 436,
  kPicturePanelOnTop = 438,
  kPicturePanelSave = 2226,
  kPicturePanelProperties = 2227,
};

// The panel controls. A lamp's off and on pictures are four in a row each: red, green, blue,
// yellow. A button's four, from its first: lit up, lit pressed, dark up, dark pressed; a
// switch row's: off, on, then the bottom row's off and on; a fader's track, then its handle.
// The knob frames count down from their last (frame i is last - i), rendered from the source.
enum TControlPictureId : int {
  kPictureLampOff = 11062,
  kPictureLampOn = 11066,
  kPictureMeterDark = 11070,
  kPictureMeterLit = 11071,
  kPictureButtonNormal = 11200,
  kPictureButtonSmall = 11210,
  kPictureSwitchNormal = 11220,
  kPictureSwitchSmall = 11230,
  kPictureTrackNormal = 11240,
  kPictureTrackSmall = 11242,
  kPictureKnobNormalSource = 11299,
  kPictureKnobNormalLast = 11427,
  kPictureKnobSmallSource = 11499,
  kPictureKnobSmallLast = 11627,
};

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
