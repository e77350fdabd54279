// "Soundcard Properties" on a fake port, offscreen: trackbar ranges and texts per resolution,
// a resolution change keeping the delays, Cancel restoring in order, a device change that
// falls back, "None" disabling its trackbar, and the dropout and real-time lines. Each test
// saves a screenshot.
#include "drivers/multimedia_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "resources/resources.h"
#include "tests/ui_test_main.h"

namespace {

// A port that logs the dialog's calls and can refuse devices (falling back to the one it had).
class TFakePort final : public IMultiMediaPort {
 public:
  int GetResolution() const override { return resolution; }
  void SetResolution(int ms) override {
    Note("SetResolution " + std::to_string(ms));
    resolution = ms;
  }
  int GetInDelay() const override { return inDelay; }
  void SetInDelay(int ms) override {
    Note("SetInDelay " + std::to_string(ms));
    inDelay = ms;
  }
  int GetOutDelay() const override { return outDelay; }
  void SetOutDelay(int ms) override {
    Note("SetOutDelay " + std::to_string(ms));
    outDelay = ms;
  }
  int GetAvgInLatency() override { return 0; }
  int GetAvgOutLatency() override { return 0; }
  int GetNumInputDevices() const override { return 3; }
  int GetInputIndex() const override { return in; }
  TStr GetInputName(int i) const override { return kInputs[i]; }
  int SetInputIndex(int i) override { return Choose("SetInputIndex ", in, i); }
  int GetNumOutputDevices() const override { return 3; }
  int GetOutputIndex() const override { return out; }
  TStr GetOutputName(int i) const override { return kOutputs[i]; }
  int SetOutputIndex(int i) override { return Choose("SetOutputIndex ", out, i); }
  void SetInputForced(int forced) override { Note("SetInputForced " + std::to_string(forced)); }
  int GetUnderruns() const override { return underruns; }
  int GetDropouts() const override { return dropouts; }
  TStr GetRealTimeText() const override { return realTime; }

  int resolution = 5, inDelay = 400, outDelay = 400, in = 1, out = 1, underruns = 0, dropouts = 0;
  TStr realTime = "Real-time priority: yes";
  int refused = -1;  // a device index that cannot be opened
  std::vector<std::string> log;

 private:
  static constexpr const char* kInputs[] = {"None", "ALSA: default", "ALSA: USB Audio"};
  static constexpr const char* kOutputs[] = {"None", "ALSA: default", "ALSA mmap: default"};
  void Note(std::string line) { log.push_back(std::move(line)); }
  int Choose(const char* call, int& index, int i) {
    Note(call + std::to_string(i));
    if (i == refused) return 0;
    index = i;
    return 1;
  }
};

class MultiMediaDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (auto table : DialogTables()) RegisterDialogResources(table);
  }
  void Open(bool focusOutput = true) {
    dialog = CreateMultiMediaPropDlg(nullptr, port, focusOutput);
    ASSERT_TRUE(dialog->Create());
    Dialog().GetWidget()->adjustSize();
  }
  void TearDown() override {
    if (dialog) dialog->Destroy();
  }
  TDialog& Dialog() { return dynamic_cast<TDialog&>(*dialog); }
  template <typename W>
  W* Item(int id) {
    return qobject_cast<W*>(DialogItemWidget(Dialog(), id));
  }
  QString Text(int id) { return Item<QLabel>(id)->text(); }
  void Shoot(const char* name) {
    EXPECT_TRUE(SaveScreenshot(Dialog().GetWidget()->grab().toImage(), name));
  }
  // The user picks entry `index` of a combo box.
  void Pick(int id, int index) {
    QComboBox* combo = Item<QComboBox>(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  // Opens the dialog, chooses another output, puts the focus on control `id` (by a click, or
  // as the Tab key would) and presses Escape: the dialog is gone and the output is back.
  void EscapeOn(int id, bool click) {
    Open();
    Pick(kIdcSoundcardOutPort, 2);
    QWidget* window = Dialog().GetWidget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = DialogItemWidget(Dialog(), id);
    ASSERT_NE(target, nullptr) << id;
    click ? QTest::mouseClick(target, Qt::LeftButton) : target->setFocus();
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    EXPECT_FALSE(Dialog().IsWindow()) << id;
    EXPECT_EQ(Dialog().GetResult(), IDCANCEL) << id;
    EXPECT_EQ(port.out, 1) << id;
    dialog->Destroy();
    dialog = nullptr;
  }

  TFakePort port;
  IMultiMediaPropDlg* dialog = nullptr;
};

TEST_F(MultiMediaDlgTest, TrackbarsCountBlocksOfTheResolution) {
  port.resolution = 20;
  port.inDelay = 200;
  Open();
  QSlider* in = Item<QSlider>(kIdcSoundcardRecordAhead);
  EXPECT_EQ(in->minimum(), 2);
  EXPECT_EQ(in->maximum(), 20);
  EXPECT_EQ(in->value(), 10);
  EXPECT_EQ(Text(kIdcSoundcardRecordAheadTime), "200 ms");
  EXPECT_EQ(Text(kIdcSoundcardPlayAheadTime), "400 ms");
  EXPECT_TRUE(Item<QRadioButton>(kIdcSoundcard20Ms)->isChecked());
  EXPECT_EQ(Item<QComboBox>(kIdcSoundcardOutPort)->currentText(), "ALSA: default");
  Shoot("soundcard_properties");
  // Moving a trackbar sets its delay at once.
  in->setValue(7);
  EXPECT_EQ(port.inDelay, 140);
  EXPECT_EQ(Text(kIdcSoundcardRecordAheadTime), "140 ms");
}

// The dropouts (with the underruns among them) and the real-time line follow the port; the
// hint on clicks stays.
TEST_F(MultiMediaDlgTest, ShowsTheDropoutsAndWhyThereIsNoRealTime) {
  port.dropouts = 7;
  port.underruns = 2;
  port.realTime =
      "Real-time priority: no (RLIMIT_RTPRIO is 0, rtkit refused); expect more "
      "dropouts";
  Open();
  EXPECT_EQ(Text(kIdcSoundcardUnderruns), "Dropouts since the device opened: 7 (2 underruns)");
  EXPECT_EQ(Text(kIdcSoundcardRealTime), QString(port.realTime.CStr()));
  QStringList labels;
  for (QLabel* label : Dialog().GetWidget()->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Increase values when clicks are heard."));
  Shoot("soundcard_properties_dropouts");
}

TEST_F(MultiMediaDlgTest, AResolutionChangeKeepsTheDelays) {
  Open();
  Item<QRadioButton>(kIdcSoundcard10Ms)->click();
  EXPECT_EQ(port.resolution, 10);
  QSlider* out = Item<QSlider>(kIdcSoundcardPlayAhead);
  EXPECT_EQ(out->maximum(), 40);
  EXPECT_EQ(out->value(), 40);
  EXPECT_EQ(Text(kIdcSoundcardPlayAheadTime), "400 ms");
  EXPECT_EQ(port.log, (std::vector<std::string>{"SetInputForced 1", "SetResolution 10"}));
}

TEST_F(MultiMediaDlgTest, CancelRestoresInOrder) {
  Open();
  Pick(kIdcSoundcardInPort, 2);
  Pick(kIdcSoundcardOutPort, 2);
  Item<QRadioButton>(kIdcSoundcard20Ms)->click();
  Item<QSlider>(kIdcSoundcardRecordAhead)->setValue(4);
  Item<QSlider>(kIdcSoundcardPlayAhead)->setValue(5);
  port.log.clear();
  Dialog().CloseWindow(IDCANCEL);
  EXPECT_EQ(port.log,
            (std::vector<std::string>{"SetInputIndex 1", "SetOutputIndex 1", "SetResolution 5",
                                      "SetInDelay 400", "SetOutDelay 400", "SetInputForced 0"}));
}

TEST_F(MultiMediaDlgTest, OkKeepsTheChanges) {
  Open();
  Item<QSlider>(kIdcSoundcardPlayAhead)->setValue(20);
  port.log.clear();
  Dialog().CloseWindow(IDOK);
  EXPECT_EQ(port.log, std::vector<std::string>{"SetInputForced 0"});
  EXPECT_EQ(port.outDelay, 100);
}

TEST_F(MultiMediaDlgTest, AFallBackResetsTheComboBoxAndNoneDisablesItsTrackbar) {
  port.refused = 2;
  Open();
  Pick(kIdcSoundcardOutPort, 2);
  EXPECT_EQ(Item<QComboBox>(kIdcSoundcardOutPort)->currentIndex(), 1);
  Pick(kIdcSoundcardInPort, 0);
  EXPECT_EQ(port.in, 0);
  EXPECT_FALSE(Item<QSlider>(kIdcSoundcardRecordAhead)->isEnabled());
  EXPECT_TRUE(Item<QSlider>(kIdcSoundcardPlayAhead)->isEnabled());
  Shoot("soundcard_properties_no_input");
}

// Escape cancels wherever the focus is: on any control, or on the dialog after a click on one
// of its texts.
TEST_F(MultiMediaDlgTest, EscapeCancels) {
  const int focused[] = {kIdcSoundcardOutPort, kIdcSoundcardInPort, kIdcSoundcardPlayAhead,
                         kIdcSoundcard10Ms, IDOK};
  const int clicked[] = {kIdcSoundcardUnderruns, kIdcSoundcardPlayAheadTime};
  for (int id : focused) EscapeOn(id, false);
  for (int id : clicked) EscapeOn(id, true);
}

}  // namespace
