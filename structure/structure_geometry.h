// The geometry of the structure editor, as pure functions: the 4-pixel grid, the layout of a
// module box and its port windows, the points where wires attach, and the rectangle a wire
// repaints.
//
// Nothing here draws or touches a window, so the rules are tested directly. Coordinates are
// the structure window's client pixels unless a name says otherwise.
#pragma once

#include <functional>
#include <vector>

#include "base/geometry.h"
#include "base/str.h"

class KSModul;
class KWire;

// The grid that boxes and insert positions lie on.
inline constexpr int kGrid = 4;

// The nearest grid point, halves upward: a click at (13, 18) gives (12, 20), (-2, -2) gives
// (0, 0). Insert positions.
TPoint SnapToGrid(TPoint point);
// The nearest grid point, halves away from zero: (2, -2) gives (4, -4). Dropped boxes.
TPoint SnapDrop(TPoint point);

// Port windows: 16 pixels high; 10 wide without a label; with one, the glyph and the label
// measured in the boxes' font, at least 26.
inline constexpr int kPortHeight = 16;
inline constexpr int kPortWidthLabelled = 26;
inline constexpr int kPortWidthPlain = 10;
// The state picture's side and the catalogue icons' size.
inline constexpr int kStatePictureSize = 13;
inline constexpr int kIconSize = 32;

// Where a box puts its parts, in the box's own coordinates.
struct TBoxLayout {
  TSize size;
  TRect nameArea;     // where the name is centred
  TStr name;          // the name as shown: cut, ending in "…", when the box may not hold it
  bool statePicture;  // the 13 x 13 state picture at statePlace
  TPoint statePlace;
  bool icon;  // the picture BoxIconOf names, of iconSize, at iconPlace
  TPoint iconPlace;
  TSize iconSize;
  std::vector<TRect> inPorts;  // the port windows, in port order
  std::vector<TRect> outPorts;
};

// Measures a text in the boxes' font, in pixels.
using TTextWidth = std::function<int(const TStr&)>;

// The width of a port window whose label is `label` (empty: none).
int PortWindowWidth(const TStr& label, const TTextWidth& textWidth);

// The box of `module`: group-1 sources are one 16-pixel row of the kind's width (constant 64,
// Fader and Button 72, others 88; wider, on the grid of 8, when the name needs it) with the
// out-ports at the right end of the row; every
// other kind has a 16-pixel name row and one 16-pixel row per port below it and a strip under
// them, is at least 40 high and as wide as the least multiple of 8 (at least 32) holding the
// name inside the frame and the widest in-port beside the widest out-port; kinds with an icon
// are at least 88 wide with the icon below the name, centred between the in-port and out-port
// columns. A source's picture stands in its row (a Fader's and a Button's at x = 2, the
// others' after the state picture), a lamp's or meter's at x = 60 below the name.
// A box grows for its name only into free room: it ends at least kGrid pixels before the
// nearest sibling box to its right that shares some of its rows (by the modules' box
// positions), and the name is cut to fit. It never gets narrower than without its name.
TBoxLayout BoxLayout(const KSModul& module, const TTextWidth& textWidth);

// `text` when it is at most `width` pixels wide, else its longest head that fits with "…".
TStr FitText(const TStr& text, int width, const TTextWidth& textWidth);

// The picture the box shows now, 0 for none: a Fader its knob or (with the Fader style) its
// fader, a Button its button, the other group-1 sources but the constant the picture of
// their family, the lamps and meters theirs, every other kind its catalogue icon.
int BoxIconOf(const KSModul& module);

// Whether the kind draws a state picture: the kinds whose box menu offers "&Mute".
bool HasStatePicture(const KSModul& module);

// A port window's connection point in its own coordinates: an in-port (-1, 8), one pixel left
// of the box; an out-port the last pixel column of its window of `windowWidth`, (25, 8) for the
// narrowest labelled window and (9, 8) without a label. Out-port windows stand flush with the
// box's right edge, so every form attaches at the box's last column.
TPoint InPortAttach();
TPoint OutPortAttach(int windowWidth);

// The rectangle to repaint when the wire's look changes (empty without a band).
TRect WireInvalidRect(const KWire& wire);
