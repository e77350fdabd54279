// Control bars of decorated frames: toggles route their command and stay pressed, lamps show
// the cell of their state, tool tips come from the string table, enablers enable the buttons,
// and a bar sits outside the client area.
#include "platform/ui/decorated_frame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "platform/ui/gdi.h"
#include "platform/ui/string_table.h"
#include "platform/ui/window_qt.h"
#include "tests/ui_test_main.h"

namespace {

// Each id below is used twice: as a command or gadget id, and (for kRun and kHints) as the key of
// the string-table entry that supplies that button's tool tip.
constexpr int kRun = 554, kHints = 557, kLamp = 552;

// Four cells of 10 x 10: red, green, blue, yellow.
constexpr char kLampStrip[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">)"
                              R"(<rect x="0" width="10" height="10" fill="#ff0000"/>)"
                              R"(<rect x="10" width="10" height="10" fill="#00ff00"/>)"
                              R"(<rect x="20" width="10" height="10" fill="#0000ff"/>)"
                              R"(<rect x="30" width="10" height="10" fill="#ffff00"/></svg>)";
constexpr char kButton[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                           R"(<circle cx="10" cy="10" r="7" fill="#e8a33d"/></svg>)";

// The tool tip is the text after the newline: ToolTipsComeFromTheStringTable expects "Show Hints
// (Ctrl+H)" for kHints, not the whole entry.
constexpr TStringResource kStrings[] = {{kHints, "\nShow Hints (Ctrl+H)"},
                                        {kRun, "\nRun/Stop Audio (Num 0)"}};

// A frame that counts its commands and enables Run only while `canRun`.
class TBarFrame : public TDecoratedFrame {
 public:
  // A top-level frame with no parent; SetUp gives it its size and bar before Create.
  TBarFrame() : TDecoratedFrame(nullptr, "Bars") {}
  // Looks in this class's table first and falls back to TDecoratedFrame, so ids the table lacks
  // still reach the frame's own handling.
  bool Find(TEventInfo& info) override;
  void CmRun() { ++runs; }
  void CmHints() { ++hints; }
  // Asked by EnableGadgets; flipping canRun and calling EnableGadgets again is what enables or
  // disables the Run button.
  void CeRun(TCommandEnabler& ce) { ce.Enable(canRun); }
  int runs = 0, hints = 0;
  bool canRun = true;
  static const TResponseTable<TBarFrame>::TEntry Table[];
};

// kRun has both a command entry and an enabler entry; the same id serves the click and the enable
// query.
const TResponseTable<TBarFrame>::TEntry TBarFrame::Table[] = {
    TResponseTable<TBarFrame>::Command<&TBarFrame::CmRun>(kRun),
    TResponseTable<TBarFrame>::Command<&TBarFrame::CmHints>(kHints),
    TResponseTable<TBarFrame>::Enabler<&TBarFrame::CeRun>(kRun),
};

bool TBarFrame::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDecoratedFrame::Find(info);
}

class DecoratedFrameTest : public testing::Test {
 protected:
  // Runs once for the suite. sizeof minus one leaves the literal's terminating NUL out of the
  // registered image data.
  static void SetUpTestSuite() {
    RegisterImageResource(9500, reinterpret_cast<const unsigned char*>(kLampStrip),
                          sizeof kLampStrip - 1);
    RegisterImageResource(9501, reinterpret_cast<const unsigned char*>(kButton),
                          sizeof kButton - 1);
    RegisterStringResources(kStrings);
  }
  // Each test gets a fresh frame whose bar holds a four-cell lamp from image 9500, a separator, a
  // toggle Run button and a plain Hints button, both drawn from image 9501. The bar is inserted
  // before Create, so it exists when the frame is built.
  void SetUp() override {
    frame = new TBarFrame;
    frame->Attr.W = 300;
    frame->Attr.H = 120;
    bar = new TControlBar(frame);
    bar->Insert(std::make_unique<TLampGadget>(kLamp, 9500, 4));
    bar->Insert(std::make_unique<TSeparatorGadget>());
    bar->Insert(std::make_unique<TButtonGadget>(9501, kRun, TButtonGadget::TType::Toggle));
    bar->Insert(std::make_unique<TButtonGadget>(9501, kHints));
    frame->Insert(*bar, TBarLocation::Top);
    ASSERT_TRUE(frame->Create());
  }
  void TearDown() override { delete frame; }
  // qobject_cast yields null if the gadget's widget is not a QToolButton, so a wrong id fails on
  // the dereference in the test.
  QToolButton* Button(int id) {
    return qobject_cast<QToolButton*>(bar->GadgetWithId(id)->Widget());
  }

  TBarFrame* frame = nullptr;
  TControlBar* bar = nullptr;
};

// A toggle stays checked after its click while a plain button does not, and SetPressed(false)
// unchecks the widget too.
TEST_F(DecoratedFrameTest, ToggleRoutesItsCommandAndStaysPressed) {
  auto* run = static_cast<TButtonGadget*>(bar->GadgetWithId(kRun));
  Button(kRun)->click();
  EXPECT_EQ(frame->runs, 1);
  EXPECT_TRUE(run->IsPressed());
  EXPECT_TRUE(Button(kRun)->isChecked());
  Button(kHints)->click();
  EXPECT_EQ(frame->hints, 1);
  EXPECT_FALSE(Button(kHints)->isChecked());
  run->SetPressed(false);
  EXPECT_FALSE(Button(kRun)->isChecked());
}

// States are visited out of order (0, 2, 3, 1) so every step changes the cell. The 40 x 10 strip
// split into 4 cells gives 10 x 10 each, and (5, 5) is a cell's centre.
TEST_F(DecoratedFrameTest, LampShowsTheCellOfItsState) {
  auto* lamp = static_cast<TLampGadget*>(bar->GadgetWithId(kLamp));
  const QColor cells[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int state : {0, 2, 3, 1}) {
    lamp->SetState(state);
    QImage shown = qobject_cast<QLabel*>(lamp->Widget())->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(10, 10));
    EXPECT_EQ(shown.pixelColor(5, 5), cells[state]) << state;
  }
  // With four cells the valid states are 0..3, so 4 leaves the last state, 1, in place.
  lamp->SetState(4);  // outside the strip: ignored
  EXPECT_EQ(lamp->GetState(), 1);
}

TEST_F(DecoratedFrameTest, ToolTipsComeFromTheStringTable) {
  EXPECT_EQ(Button(kHints)->toolTip(), "Show Hints (Ctrl+H)");
  EXPECT_EQ(Button(kRun)->toolTip(), "Run/Stop Audio (Num 0)");
  // The hint text is taken after its newline in the same way as a string-table entry.
  bar->GadgetWithId(kHints)->SetHintText("-\nOther");
  EXPECT_EQ(Button(kHints)->toolTip(), "Other");
}

TEST_F(DecoratedFrameTest, EnableGadgetsAsksTheFramesEnablers) {
  frame->canRun = false;
  frame->EnableGadgets();
  EXPECT_FALSE(Button(kRun)->isEnabled());
  EXPECT_TRUE(Button(kHints)->isEnabled());
  frame->canRun = true;
  frame->EnableGadgets();
  EXPECT_TRUE(Button(kRun)->isEnabled());
}

// QRect::bottom() is the last row (top + height - 1), so bottom <= area top means the bar and the
// client area share no row.
TEST_F(DecoratedFrameTest, BarSitsAboveTheClientArea) {
  QWidget* barWidget = bar->GetWidget();
  ASSERT_NE(barWidget, nullptr);
  QWidget* area = frame->GetWidget()->Area();
  EXPECT_GT(barWidget->height(), 0);
  EXPECT_LE(barWidget->geometry().bottom(), area->geometry().top());
  EXPECT_EQ(frame->GetClientRect().Height(), area->height());
  SaveScreenshot(frame->GetWidget()->grab().toImage(), "gadget-bar-test");
}

}  // namespace
