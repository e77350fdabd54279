// The drop-down list placed as a gadget.
#include "shell/combo_box_gadget.h"

#include <QComboBox>

#include "platform/ui/gdi_qt.h"

TComboBoxAsGadget::TComboBoxAsGadget(TWindow* bar, int id, int w, int listHeight)
    : TComboBox(bar, id, 0, 0, w, listHeight) {
  GadgetFont();
}

const TFont& TComboBoxAsGadget::GadgetFont() {
  static const TFont font(
      TFontSpec{.face = "MS Sans Serif", .height = 8, .width = 6, .weight = 400});
  return font;
}

QWidget* TComboBoxAsGadget::MakeControl() {
  auto* combo = static_cast<QComboBox*>(TComboBox::MakeControl());
  combo->setFont(GadgetFont().Impl().font);
  combo->setMinimumWidth(Attr.W);
  // Grows to the longest entry when that is wider than asked.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  int id = GetId();
  QObject::connect(combo, &QComboBox::activated, combo, [this, id] {
    TWindow* bar = GetParent();
    TWindow* frame = bar ? bar->GetParent() : nullptr;
    if (frame) frame->RouteCommand(id);
  });
  return combo;
}
