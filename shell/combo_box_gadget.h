// TComboBoxAsGadget: a drop-down list placed in a control bar as a control gadget (the panel
// frames' snapshot selector, the control box's sample-rate and voices selectors).
//
// All instances share one font, "MS Sans Serif" height 8, width 6, normal weight (mapped to the
// program's face), made with the first instance. The box is as wide as asked or as its longest
// entry, whichever is wider. A selection the user makes is routed as the command of the box's
// id from the bar's frame. Made with the bar as parent; the bar places it with a
// TControlGadget.
//
// User-interface thread only.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

class TComboBoxAsGadget : public TComboBox {
 public:
  // `w` pixels wide (at least), showing about `listHeight` pixels of list.
  TComboBoxAsGadget(TWindow* bar, int id, int w, int listHeight);
  // The font every instance uses.
  static const TFont& GadgetFont();

 protected:
  QWidget* MakeControl() override;
};
