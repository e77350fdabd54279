// "AudioWerk 8 Properties" and "ZanBoard Properties" on fake ports, offscreen: the buffer
// trackbar's positions and texts, a drag that applies on release, the Fast warning cancelled
// and confirmed, the inputs, and the board's two modes with "Abbruch" restoring nothing. Each
// dialog saves a screenshot.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "drivers/aw8_dlg.h"
#include "drivers/zanboard_dlg.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "resources/resources.h"
#include "tests/ui_test_main.h"

namespace {

// Logs the dialog's calls.
class TFakeAw8 final : public IAw8Port {
 public:
  // Each setter logs "Name value" so tests can compare the exact order of calls. Getters only read
  // the fields, so merely opening the dialog leaves the log empty.
  void SetAnalogInput(uint8_t v) override {
    log.push_back("SetAnalogInput " + std::to_string(v));
    analog = v;
  }
  uint8_t GetAnalogInput() const override { return analog; }
  void SetBufferLen(int frames) override {
    log.push_back("SetBufferLen " + std::to_string(frames));
    length = frames;
  }
  int GetBufferLen() const override { return length; }
  void SetMode(uint8_t v) override {
    log.push_back("SetMode " + std::to_string(v));
    mode = v;
  }
  uint8_t GetMode() const override { return mode; }

  // Starting state: analog 1 and mode 1 open the dialog with Analog and Safe checked, and 256
  // frames sits at trackbar position 1.
  uint8_t analog = 1, mode = 1;
  int length = 256;
  std::vector<std::string> log;
};

class TFakeBoard final : public IZanBoardPort {
 public:
  bool IsSingle() const override { return single; }
  void SetSingle(int s) override {
    log.push_back("SetSingle " + std::to_string(s));
    // Any nonzero argument counts as single; the log keeps the raw integer.
    single = s != 0;
  }
  bool single = true;
  std::vector<std::string> log;
};

// Answers every message box with `answer` and keeps what it was asked.
class TAnsweringPrompter final : public IPrompter {
 public:
  // Returns the same answer for every box, and records text, caption and style in parallel vectors
  // indexed by call.
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override {
    texts.push_back(text.CStr());
    captions.push_back(caption.CStr());
    styles.push_back(style);
    return answer;
  }
  int answer = IDOK;
  std::vector<std::string> texts, captions;
  std::vector<unsigned> styles;
};

class CardDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Dialog resources are registered once for the suite, before any dialog is created.
    for (auto table : DialogTables()) RegisterDialogResources(table);
  }
  void SetUp() override { previous = SetPrompter(&prompter); }
  // The AW8 dialog is owned by the unique_ptr, while the board dialog comes from a factory and
  // must be destroyed explicitly. The prompter is restored only after both are gone.
  void TearDown() override {
    aw8Dialog.reset();
    if (boardDialog) boardDialog->Destroy();
    SetPrompter(previous);
  }
  void OpenAw8() {
    aw8Dialog = std::make_unique<AW8PropertiesDlg>(nullptr, aw8);
    ASSERT_TRUE(aw8Dialog->Create());
    aw8Dialog->GetWidget()->adjustSize();
    current = aw8Dialog.get();
  }
  void OpenBoard() {
    boardDialog = CreateZanBoardPropDlg(nullptr, board);
    ASSERT_TRUE(boardDialog->Create());
    // The factory returns an interface; the dynamic_cast reaches the TDialog underneath for widget
    // access.
    current = &dynamic_cast<TDialog&>(*boardDialog);
    current->GetWidget()->adjustSize();
  }
  template <typename W>
  W* Item(int id) {
    return qobject_cast<W*>(DialogItemWidget(*current, id));
  }
  QString Time() { return Item<QLabel>(kIdcAw8BufferTime)->text(); }
  void Shoot(const char* name) {
    EXPECT_TRUE(SaveScreenshot(current->GetWidget()->grab().toImage(), name));
  }

  TFakeAw8 aw8;
  TFakeBoard board;
  TAnsweringPrompter prompter;
  IPrompter* previous = nullptr;
  std::unique_ptr<AW8PropertiesDlg> aw8Dialog;
  IZanBoardPropDlg* boardDialog = nullptr;
  TDialog* current = nullptr;
};

TEST_F(CardDlgTest, Aw8TrackbarPositionsAndTimes) {
  struct Case {
    int frames;
    int position;
    const char* time;
  };
  // The time text is the port's own frame count divided by 44.1 frames per ms, to one decimal:
  // 4096 gives 92.9 ms. A count between steps, such as 300, sits at the lower position 1 but still
  // shows its own 6.8 ms.
  for (const Case c : {Case{256, 1, "5.8 ms"}, Case{4096, 5, "92.9 ms"}, Case{300, 1, "6.8 ms"},
                       Case{100, 0, "2.3 ms"}, Case{4410, 5, "100.0 ms"}}) {
    aw8.length = c.frames;
    OpenAw8();
    EXPECT_EQ(Item<QSlider>(kIdcAw8Buffer)->value(), c.position) << c.frames;
    EXPECT_EQ(Time(), c.time) << c.frames;
    if (c.frames == 256) Shoot("audiowerk8_properties");
  }
  EXPECT_EQ(Item<QSlider>(kIdcAw8Buffer)->maximum(), 5);
  EXPECT_TRUE(Item<QRadioButton>(kIdcAw8Analog)->isChecked());
  EXPECT_TRUE(Item<QRadioButton>(kIdcAw8Safe)->isChecked());
  // Opening the dialog five times made no setter call.
  EXPECT_TRUE(aw8.log.empty());
}

TEST_F(CardDlgTest, Aw8DragMovesTheTextAndItsEndApplies) {
  OpenAw8();
  QSlider* slider = Item<QSlider>(kIdcAw8Buffer);
  // While the slider is held down, each value only updates the text. The length is applied once on
  // release, for the last position: 5 is 4096 frames.
  slider->setSliderDown(true);
  slider->setValue(3);
  slider->setValue(5);
  EXPECT_EQ(Time(), "92.9 ms");
  EXPECT_TRUE(aw8.log.empty());
  slider->setSliderDown(false);  // released
  EXPECT_EQ(aw8.log, std::vector<std::string>{"SetBufferLen 4096"});
  // With the slider not held, a change applies at once: position 0 is 128 frames, and 128 / 44.1
  // gives 2.9 ms.
  slider->setValue(0);  // a key: ends at once
  EXPECT_EQ(Time(), "2.9 ms");
  EXPECT_EQ(aw8.log.back(), "SetBufferLen 128");
}

TEST_F(CardDlgTest, Aw8FastNeedsTheWarningConfirmed) {
  OpenAw8();
  // A cancelled warning leaves Safe checked, mode 1 and no SetMode call.
  prompter.answer = IDCANCEL;
  Item<QRadioButton>(kIdcAw8Fast)->click();
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(prompter.captions[0], "AudioWerk 8");
  EXPECT_EQ(prompter.texts[0].rfind("Caution! The Fast mode uses the interrupt", 0), 0u);
  EXPECT_EQ(prompter.styles[0], MB_OKCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST);
  EXPECT_TRUE(Item<QRadioButton>(kIdcAw8Safe)->isChecked());
  EXPECT_FALSE(Item<QRadioButton>(kIdcAw8Fast)->isChecked());
  EXPECT_EQ(aw8.mode, 1);
  EXPECT_TRUE(aw8.log.empty());
  prompter.answer = IDOK;
  Item<QRadioButton>(kIdcAw8Fast)->click();
  EXPECT_EQ(aw8.log, std::vector<std::string>{"SetMode 0"});
  // Returning to Safe and switching inputs raise no warning, so only the two Fast clicks prompted.
  Item<QRadioButton>(kIdcAw8Safe)->click();
  Item<QRadioButton>(kIdcAw8Digital)->click();
  Item<QRadioButton>(kIdcAw8Analog)->click();
  EXPECT_EQ(aw8.log, (std::vector<std::string>{"SetMode 0", "SetMode 1", "SetAnalogInput 0",
                                               "SetAnalogInput 1"}));
  EXPECT_EQ(prompter.texts.size(), 2u);
}

TEST_F(CardDlgTest, BoardModesApplyAndAbbruchRestoresNothing) {
  OpenBoard();
  EXPECT_TRUE(Item<QRadioButton>(kIdcZanBoardSingle)->isChecked());
  Shoot("zanboard_properties");
  // Each click applies at once through SetSingle. Cancel sends nothing back, so the last choice,
  // double, stays.
  Item<QRadioButton>(kIdcZanBoardDouble)->click();
  Item<QRadioButton>(kIdcZanBoardSingle)->click();
  Item<QRadioButton>(kIdcZanBoardDouble)->click();
  current->CloseWindow(IDCANCEL);
  EXPECT_EQ(board.log, (std::vector<std::string>{"SetSingle 0", "SetSingle 1", "SetSingle 0"}));
  EXPECT_FALSE(board.single);
}

}  // namespace
