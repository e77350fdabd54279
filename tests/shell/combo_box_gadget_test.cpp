// The drop-down list as a gadget: routes its id from the frame, uses the shared gadget font and
// grows to its longest entry.
#include "shell/combo_box_gadget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "platform/ui/decorated_frame.h"
#include "platform/ui/gdi_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/command_ids.h"
#include "tests/ui_test_main.h"

namespace {

// A frame that counts the kCmCtrlBoxVoices commands routed to it through its own response table.
class TVoicesFrame : public TDecoratedFrame {
 public:
  TVoicesFrame() : TDecoratedFrame(nullptr, "Voices") {}
  bool Find(TEventInfo& info) override;
  void CmVoices() { ++commands; }
  int commands = 0;
  static const TResponseTable<TVoicesFrame>::TEntry Table[];
};

const TResponseTable<TVoicesFrame>::TEntry TVoicesFrame::Table[] = {
    TResponseTable<TVoicesFrame>::Command<&TVoicesFrame::CmVoices>(kCmCtrlBoxVoices),
};

// Looks in its own table first and then in the base frame's, so the other commands still reach the
// base.
bool TVoicesFrame::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDecoratedFrame::Find(info);
}

// A 20 x 20 button picture.
constexpr char kButton[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
    R"(<rect x="3" y="3" width="14" height="14" rx="3" fill="#2f4a63" stroke="#9fb6c8"/>)"
    R"(<path d="M 8 6 L 14 10 L 8 14 Z" fill="#e8a33d"/></svg>)";

TEST(ComboBoxAsGadgetTest, RoutesItsIdAndFitsItsEntries) {
  // Both button gadgets use picture 9600. The length leaves out the string's closing NUL.
  RegisterImageResource(9600, reinterpret_cast<const unsigned char*>(kButton), sizeof kButton - 1);
  TVoicesFrame frame;
  auto* bar = new TControlBar(&frame);
  // voices is given 73, which the width check below relies on. narrow gets only 20, so its width
  // has to come from its entry.
  auto* voices = new TComboBoxAsGadget(bar, kCmCtrlBoxVoices, 73, 200);
  auto* narrow = new TComboBoxAsGadget(bar, kCmCtrlBoxSampleRate, 20, 200);
  bar->Insert(
      std::make_unique<TButtonGadget>(9600, kCmCtrlBoxRunStop, TButtonGadget::TType::Toggle, true));
  bar->Insert(std::make_unique<TButtonGadget>(9600, kCmCtrlBoxHints, TButtonGadget::TType::Toggle));
  bar->Insert(std::make_unique<TControlGadget>(*narrow));
  bar->Insert(std::make_unique<TControlGadget>(*voices));
  frame.Insert(*bar, TBarLocation::Top);
  frame.Attr.W = 260;
  frame.Attr.H = 40;
  // The strings are added after Create, so the size checks below see the boxes grow after
  // creation.
  ASSERT_TRUE(frame.Create());
  voices->AddString("1 Voice");
  voices->AddString("2 Voices");
  narrow->AddString("132300 Hz");

  auto* box = qobject_cast<QComboBox*>(voices->Target());
  ASSERT_NE(box, nullptr);
  // The box uses the font shared by all gadgets, not one of its own.
  EXPECT_EQ(box->font(), TComboBoxAsGadget::GadgetFont().Impl().font);
  EXPECT_GE(box->width(), 73);
  auto* narrowBox = qobject_cast<QComboBox*>(narrow->Target());
  // Created with 20, the narrow box still offers room for its longest entry.
  EXPECT_GE(narrowBox->sizeHint().width(), narrowBox->fontMetrics().horizontalAdvance("132300 Hz"));

  narrow->SetSelIndex(0);
  voices->SetSelIndex(0);
  QApplication::processEvents();
  // Pending events are processed first so the grab shows the selections just made.
  SaveScreenshot(frame.GetWidget()->grab().toImage(), "gadget-bar");

  // Qt emits activated only for a user's choice, not for setCurrentIndex. The test emits it
  // itself, and the frame should then receive exactly one kCmCtrlBoxVoices command.
  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(frame.commands, 1);
  EXPECT_EQ(voices->GetSelIndex(), 1);
}

}  // namespace
