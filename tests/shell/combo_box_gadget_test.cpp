// The drop-down list as a gadget: routes its id from the frame, uses the shared gadget font and
// grows to its longest entry.
#include "shell/combo_box_gadget.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "platform/ui/decorated_frame.h"
#include "platform/ui/gdi_qt.h"
#include "platform/ui/window_qt.h"

namespace {

constexpr int kVoices = 11001;

class TVoicesFrame : public TDecoratedFrame {
 public:
  TVoicesFrame() : TDecoratedFrame(nullptr, "Voices") {}
  bool Find(TEventInfo& info) override;
  void CmVoices() { ++commands; }
  int commands = 0;
  static const TResponseTable<TVoicesFrame>::TEntry Table[];
};

const TResponseTable<TVoicesFrame>::TEntry TVoicesFrame::Table[] = {
    TResponseTable<TVoicesFrame>::Command<&TVoicesFrame::CmVoices>(kVoices),
};

bool TVoicesFrame::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDecoratedFrame::Find(info);
}

TEST(ComboBoxAsGadgetTest, RoutesItsIdAndFitsItsEntries) {
  TVoicesFrame frame;
  auto* bar = new TControlBar(&frame);
  auto* voices = new TComboBoxAsGadget(bar, kVoices, 73, 200);
  auto* narrow = new TComboBoxAsGadget(bar, 11002, 20, 200);
  bar->Insert(std::make_unique<TControlGadget>(*voices));
  bar->Insert(std::make_unique<TControlGadget>(*narrow));
  frame.Insert(*bar, TBarLocation::Top);
  ASSERT_TRUE(frame.Create());
  voices->AddString("1 Voice");
  voices->AddString("2 Voices");
  narrow->AddString("132300 Hz");

  auto* box = qobject_cast<QComboBox*>(voices->Target());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->font(), TComboBoxAsGadget::GadgetFont().Impl().font);
  EXPECT_GE(box->width(), 73);
  auto* narrowBox = qobject_cast<QComboBox*>(narrow->Target());
  EXPECT_GE(narrowBox->sizeHint().width(), narrowBox->fontMetrics().horizontalAdvance("132300 Hz"));

  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(frame.commands, 1);
  EXPECT_EQ(voices->GetSelIndex(), 1);
}

}  // namespace
