// The drop-down list placed as a gadget.
#include "shell/combo_box_gadget.h"

TComboBoxAsGadget::TComboBoxAsGadget(TWindow* bar, int id, int w, int listHeight)
    : TComboBox(bar, id, 0, 0, w, listHeight) {
  // Called only so the shared font is made with the first instance rather than later, when a
  // control is first built.
  GadgetFont();
}

const TFont& TComboBoxAsGadget::GadgetFont() {
  static const TFont font(
      TFontSpec{.face = "MS Sans Serif", .height = 8, .width = 6, .weight = 400});
  return font;
}

QWidget* TComboBoxAsGadget::MakeControl() {
  return MakeGadgetControl(GadgetFont());
}
