// The structure editor's grid, box layout, connection points and wire bands.
#include "structure/structure_geometry.h"

#include <algorithm>
#include <limits>

#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/wire.h"
#include "resources/picture_ids.h"

namespace {

constexpr int kNameRow = 16;
constexpr int kMinHeight = 40;
constexpr int kMinWidth = 32;
constexpr int kIconBoxWidth = 88;
constexpr int kTextMargin = 4;  // beside the name, and between the port labels
constexpr int kFrame = 2;       // the raised frame's lines at the right and bottom edge
constexpr int kGlyphWidth = 10;
constexpr int kLabelMargin = 2;  // between a port label and the next part

// floor(a / b) for b > 0.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int RoundUp8(int v) {
  return (v + 7) / 8 * 8;
}

// Width of the single row of a group-1 source.
int SourceWidth(int index) {
  if (index == kSourceConstant) return 64;
  if (index == kSourceFader || index == kSourceButton) return 72;
  return 88;
}

int WidestPort(const KSModul& module, bool in, const TTextWidth& textWidth) {
  int widest = 0;
  const int count = in ? module.GetInPortCount() : module.GetOutPortCount();
  for (int i = 0; i < count; ++i) {
    const KPort* port = in ? static_cast<const KPort*>(module.GetInPort(i)) : module.GetOutPort(i);
    widest = std::max(widest, PortWindowWidth(port->GetName(), textWidth));
  }
  return widest;
}

// Out-port windows stand flush with the box's right edge, so every wire leaves from the edge.
TRect OutPortRect(int boxWidth, int y, int width) {
  return TRect(boxWidth - width, y, boxWidth, y + kPortHeight);
}

constexpr int kDisplayPictureX = 60;

// Audio Lamp, Event Lamp, Level Meter, Meter.
bool IsDisplay(const KSModul& module) {
  return module.GetGroup() == kGroupProcessing && module.GetIndex() >= kIndexAudioLamp &&
         module.GetIndex() <= kIndexEventMeter;
}

// The family of a MIDI source: controllers, clock and transport, else notes and gates.
int SourcePicture(int index) {
  if (index >= kSourcePitchBend && index <= kSourceSelPolyAftertouch) {
    return kPictureBoxControllers;
  }
  if (index >= kSourceClock && index <= kSourceNrpn) return kPictureBoxClock;
  return kPictureBoxNotes;
}

// The width of a box that needs `least` without its name and `wanted` with it, grown for the
// name up to `limit` (on the grid of 8).
int NameWidth(int least, int wanted, int limit) {
  return std::max(least, std::min(wanted, FloorDiv(limit, 8) * 8));
}

// The row of a group-1 source: in-ports, state picture and source picture at the left, the
// name, the out-port at the right; wider than the kind's width when the name needs it.
TBoxLayout SourceLayout(const KSModul& module, const TTextWidth& textWidth, int limit) {
  TBoxLayout layout{};
  int left = 0;
  for (int i = 0; i < module.GetInPortCount(); ++i) {
    const int w = PortWindowWidth(module.GetInPort(i)->GetName(), textWidth);
    layout.inPorts.emplace_back(left, 0, left + w, kPortHeight);
    left += w;
  }
  layout.statePicture = HasStatePicture(module);
  if (layout.statePicture) {
    layout.statePlace = TPoint(left + 2, 1);
    left += kStatePictureSize + 2;
  }
  layout.icon = BoxIconOf(module) != 0;
  if (layout.icon) {
    layout.iconSize = TSize(kSourcePictureSize, kSourcePictureSize);
    layout.iconPlace = TPoint(left + 2, (kPortHeight - kSourcePictureSize) / 2);
    left += kSourcePictureSize + 2;
  }
  const int outWidth = WidestPort(module, false, textWidth);
  const int fixed = left + 2 * kTextMargin + outWidth + kFrame;  // all but the name
  const int width = NameWidth(std::max(SourceWidth(module.GetIndex()), RoundUp8(fixed)),
                              RoundUp8(fixed + textWidth(module.GetName())), limit);
  layout.size = TSize(width, kPortHeight);
  for (int i = 0; i < module.GetOutPortCount(); ++i) {
    const int w = PortWindowWidth(module.GetOutPort(i)->GetName(), textWidth);
    layout.outPorts.push_back(OutPortRect(width, 0, w));
  }
  layout.nameArea = TRect(left, 0, width - std::max(outWidth, kFrame), kPortHeight);
  layout.name = FitText(module.GetName(), width - fixed, textWidth);
  return layout;
}

// Every kind but the group-1 sources: a name row, one row per port and a strip below.
TBoxLayout BlockLayout(const KSModul& module, const TTextWidth& textWidth, int limit) {
  TBoxLayout layout{};
  layout.statePicture = HasStatePicture(module);
  layout.icon = BoxIconOf(module) != 0;
  const bool display = IsDisplay(module);
  const int rows = std::max(module.GetInPortCount(), module.GetOutPortCount());
  // A strip below the last port keeps the box's bottom edge in sight.
  int height = std::max(kMinHeight, RoundUp8(kNameRow + rows * kPortHeight + kTextMargin));
  const int pictureWidth = layout.statePicture ? kStatePictureSize + 2 : 0;
  const int inWidth = WidestPort(module, true, textWidth);
  const int outWidth = WidestPort(module, false, textWidth);
  // The icon stands between the in-port and out-port columns.
  const int side = display ? kDisplayPictureSize : kIconSize;
  const int middle = layout.icon && !display ? kIconSize + 2 * kLabelMargin : kTextMargin;
  const int fixed = pictureWidth + 2 * kTextMargin + kFrame;  // the name row but the name
  int width = NameWidth(
      std::max({kMinWidth, RoundUp8(fixed), RoundUp8(inWidth + middle + outWidth + kFrame)}),
      RoundUp8(fixed + textWidth(module.GetName())), limit);
  if (display) {
    // The lamp or meter stands at x = 60, right of the in-port column.
    const int x = std::max(kDisplayPictureX, inWidth + kLabelMargin);
    width = std::max(width, RoundUp8(x + side + kLabelMargin + outWidth + kFrame));
    layout.iconPlace = TPoint(x, kNameRow + (height - kNameRow - side) / 2);
  } else if (layout.icon) {
    width = std::max(width, kIconBoxWidth);
    height = std::max(height, RoundUp8(kNameRow + kIconSize + kTextMargin));
    const int free = width - kFrame - inWidth - outWidth - kIconSize;
    layout.iconPlace = TPoint(inWidth + free / 2, kNameRow + (height - kNameRow - kIconSize) / 2);
  }
  layout.iconSize = TSize(side, side);
  layout.size = TSize(width, height);
  layout.statePlace = TPoint(2, 2);
  // The name is centred between the state picture and the frame's right lines.
  layout.nameArea = TRect(pictureWidth, 0, width - kFrame, kNameRow);
  layout.name = FitText(module.GetName(), width - fixed, textWidth);
  for (int i = 0; i < module.GetInPortCount(); ++i) {
    const int y = kNameRow + i * kPortHeight;
    const int w = PortWindowWidth(module.GetInPort(i)->GetName(), textWidth);
    layout.inPorts.emplace_back(0, y, w, y + kPortHeight);
  }
  for (int i = 0; i < module.GetOutPortCount(); ++i) {
    const int w = PortWindowWidth(module.GetOutPort(i)->GetName(), textWidth);
    layout.outPorts.push_back(OutPortRect(width, kNameRow + i * kPortHeight, w));
  }
  return layout;
}

// The box's layout with at most `limit` pixels of width for its name's sake.
TBoxLayout LayoutWithin(const KSModul& module, const TTextWidth& textWidth, int limit) {
  if (module.GetGroup() == kGroupSources) return SourceLayout(module, textWidth, limit);
  return BlockLayout(module, textWidth, limit);
}

// The width up to which the box of `module` may grow for its name: kGrid short of the nearest
// sibling box to its right that shares some of its rows. Unlimited without such a sibling.
int NameLimit(const KSModul& module, int height, const TTextWidth& textWidth) {
  const KSModul* parent = module.GetParent();
  int limit = std::numeric_limits<int>::max();
  if (!parent) return limit;
  const TPoint at = module.GetBoxPosition();
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    const KSModul& other = *parent->GetChild(i);
    const TPoint there = other.GetBoxPosition();
    if (&other == &module || there.x <= at.x || there.y >= at.y + height) continue;
    const int otherHeight = LayoutWithin(other, textWidth, limit).size.cy;
    if (there.y + otherHeight <= at.y) continue;
    limit = std::min(limit, there.x - at.x - kGrid);
  }
  return limit;
}

}  // namespace

TPoint SnapToGrid(TPoint point) {
  return TPoint(FloorDiv(point.x + kGrid / 2, kGrid) * kGrid,
                FloorDiv(point.y + kGrid / 2, kGrid) * kGrid);
}

TPoint SnapDrop(TPoint point) {
  const auto snap = [](int v) {
    const int magnitude = (std::abs(v) + kGrid / 2) / kGrid * kGrid;
    return v < 0 ? -magnitude : magnitude;
  };
  return TPoint(snap(point.x), snap(point.y));
}

int BoxIconOf(const KSModul& module) {
  const int index = module.GetIndex();
  if (module.GetGroup() == kGroupSources) {
    if (index == kSourceConstant) return 0;
    if (index == kSourceFader) {
      return module.GetCtrlStyle() == kStyleFader ? kPictureBoxFader : kPictureBoxKnob;
    }
    return index == kSourceButton ? kPictureBoxButton : SourcePicture(index);
  }
  if (IsDisplay(module)) return index <= kIndexEventLamp ? kPictureBoxLamp : kPictureBoxMeter;
  const ModuleDescriptor* d = module.GetDescriptor();
  return d ? d->iconId : 0;
}

bool HasStatePicture(const KSModul& module) {
  switch (module.GetGroup()) {
    case kGroupProcessing:
      return module.GetIndex() != kIndexComment;  // the comment has no "&Mute"
    case kGroupSources:
      return module.GetIndex() != kSourceConstant && module.GetIndex() != kSourceFader &&
             module.GetIndex() != kSourceButton;
    case kGroupMacro:
    case kGroupInTerminal:
    case kGroupOutTerminal:
    case kGroupSwitch:
    case kGroupInstrument:
      return true;
    default:
      return false;
  }
}

int PortWindowWidth(const TStr& label, const TTextWidth& textWidth) {
  if (label.IsEmpty()) return kPortWidthPlain;
  return std::max(kPortWidthLabelled, kGlyphWidth + textWidth(label) + kLabelMargin);
}

TBoxLayout BoxLayout(const KSModul& module, const TTextWidth& textWidth) {
  const int height = LayoutWithin(module, textWidth, std::numeric_limits<int>::max()).size.cy;
  return LayoutWithin(module, textWidth, NameLimit(module, height, textWidth));
}

TStr FitText(const TStr& text, const int width, const TTextWidth& textWidth) {
  if (textWidth(text) <= width) return text;
  static const char* const kEllipsis = "\xE2\x80\xA6";  // "…"
  TStr cut = text;
  while (!cut.IsEmpty()) {
    int end = cut.Length() - 1;
    // Whole characters only: step back over the continuation bytes of UTF-8.
    while (end > 0 && (static_cast<unsigned char>(cut.CStr()[end]) & 0xC0) == 0x80) --end;
    cut = cut.SubStr(0, end);
    if (textWidth(cut + kEllipsis) <= width) break;
  }
  return cut + kEllipsis;
}

TPoint InPortAttach() {
  return TPoint(-1, kPortHeight / 2);
}

TPoint OutPortAttach(int windowWidth) {
  return TPoint(windowWidth - 1, kPortHeight / 2);
}

TRect WireInvalidRect(const KWire& wire) {
  if (!wire.IsPlaced()) return NullRect;
  return BandBounds(wire.Band());
}
