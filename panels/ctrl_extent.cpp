// A control's rectangle from its module: the kinds' layouts, and the macro frames around them.
#include "panels/ctrl_extent.h"

#include "model/catalogue.h"
#include "model/smodul.h"
#include "panels/ctrl_geometry.h"

namespace {

// The frame's margins around its children's controls: room for its name above.
constexpr TRect kFrameMargins{8, 16, 8, 8};

TRect FrameRect(const KSModul& macro) {
  TRect inside;
  for (int i = 0; i < macro.GetChildCount(); ++i) inside |= ControlRectOf(*macro.GetChild(i));
  if (inside.IsEmpty()) return inside;
  return {inside.left - kFrameMargins.left, inside.top - kFrameMargins.top,
          inside.right + kFrameMargins.right, inside.bottom + kFrameMargins.bottom};
}

// The layout of a control of fixed layout, by its module's class; false for the others.
bool KindLayout(const KSModul& module, TCtrlLayout& layout) {
  const bool small = module.IsSmallDesign();
  const bool label = module.IsLabelShown();
  switch (module.GetClassCode()) {
    case kClassFader:
      layout =
          LayoutControl(module.GetCtrlStyle() == kStyleFader ? TCtrlShape::Fader : TCtrlShape::Knob,
                        small, label, module.IsValueShown());
      return true;
    case kClassButton:
      layout = LayoutControl(TCtrlShape::Button, small, label, module.IsValueShown());
      return true;
    case kClassSwitch:
      layout = LayoutControl(TCtrlShape::Switch, small, label, false,
                             SwitchRows(module.GetInPortCount(), small));
      return true;
    case kClassLamp:
      layout = LayoutControl(TCtrlShape::Lamp, small, label, false);
      return true;
    case kClassMeter:
      layout = LayoutControl(TCtrlShape::Meter, small, label, false);
      return true;
    case kClassSample:
      layout = LayoutControl(TCtrlShape::File, small, label, false);
      return true;
    default:
      return false;
  }
}

}  // namespace

TRect ControlRectOf(const KSModul& module) {
  if (!module.IsControlShown()) return TRect();
  if (module.GetClassCode() == kClassMacro) return FrameRect(module);
  TCtrlLayout layout;
  if (!KindLayout(module, layout)) return TRect();
  const TPoint p = module.GetPosition();
  return {p.x, p.y, p.x + layout.window.Width(), p.y + layout.window.Height()};
}
