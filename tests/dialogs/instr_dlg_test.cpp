// The instrument properties dialog: the record in the controls and back, long texts shown
// whole and kept, the read-only file, and the command's modal run with its caption.
#include "dialogs/instr_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "model/instr.h"
#include "model/smodul.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "settings_fixture.h"
#include "tests/ui_test_main.h"

namespace {

class InstrDlgTest : public SettingsFixture {
 protected:
  InstrDlgTest()
      : instrument(*ensemble.GetRoot().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false)) {
  }
  KSModul& instrument;
};

QLineEdit* Edit(const TDialog& d, int id) {
  return qobject_cast<QLineEdit*>(DialogItemWidget(d, id));
}
QCheckBox* Box(const TDialog& d, int id) {
  return qobject_cast<QCheckBox*>(DialogItemWidget(d, id));
}

// The record is read from the module before the dialog exists; the checks after CloseWindow read
// that same record, so the dialog writes back into the object it was given and not into a copy.
TEST_F(InstrDlgTest, RecordGoesIntoTheControlsAndBack) {
  instrument.SetName("Strings");
  instrument.SetFileName("/home/user/strings.ism");
  instrument.GetInstr().AddReceiveChannel(0);
  instrument.GetInstr().AddReceiveChannel(15);
  instrument.GetInstr().SetSoftTakeover(true);
  // FillInstrumentProperties turns the module into text and flags, so numbers such as the voices
  // come back as strings ("6", "12") rather than as ints.
  InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  InstrumentPropertiesDlg dialog(nullptr, kDlgInstrument, record);
  ASSERT_TRUE(dialog.Create());

  EXPECT_EQ(Edit(dialog, kIdcInstrLabel)->text(), "Strings");
  // "6" is the voice count of a module whose voices were never set; the Cancel test and the modal
  // command test rely on this same starting value.
  EXPECT_EQ(Edit(dialog, kIdcInstrVoices)->text(), "6");
  EXPECT_EQ(Edit(dialog, kIdcInstrTune)->text(), "0");
  EXPECT_EQ(Edit(dialog, kIdcInstrFile)->text(), "/home/user/strings.ism");
  EXPECT_TRUE(Edit(dialog, kIdcInstrFile)->isReadOnly());
  // Receive channels are counted from 0 and the boxes from 1: channel 0 checks Channel1, channel
  // 15 checks Channel16, and Channel2 stays clear.
  EXPECT_TRUE(Box(dialog, kIdcInstrChannel1)->isChecked());
  EXPECT_FALSE(Box(dialog, kIdcInstrChannel2)->isChecked());
  EXPECT_TRUE(Box(dialog, kIdcInstrChannel16)->isChecked());
  EXPECT_TRUE(Box(dialog, kIdcInstrSoftTakeover)->isChecked());
  EXPECT_TRUE(SaveScreenshot(dialog.GetWidget()->grab().toImage(), "instrument-properties"));

  Edit(dialog, kIdcInstrVoices)->setText("12");
  Edit(dialog, kIdcInstrNoteShift)->setText("-3");
  // Text set into the read-only file field must not reach the record; the check below expects the
  // original path to survive OK.
  Edit(dialog, kIdcInstrFile)->setText("typed into a read-only field");
  Box(dialog, kIdcInstrChannel1)->setChecked(false);
  Box(dialog, kIdcInstrChannel3)->setChecked(true);
  Box(dialog, kIdcInstrMute)->setChecked(true);
  // OK copies every control into the record and then closes; IsWindow turning false is how the
  // test sees that no field was refused.
  dialog.CloseWindow(IDOK);
  EXPECT_FALSE(dialog.IsWindow());

  EXPECT_EQ(record.voices, "12");
  EXPECT_EQ(record.noteShift, "-3");
  EXPECT_EQ(record.file, "/home/user/strings.ism");
  EXPECT_TRUE(record.mute);
  // The record's channels array is 0-based, so unchecking Channel1 clears channels[0] and checking
  // Channel3 sets channels[2].
  EXPECT_FALSE(record.channels[0]);
  EXPECT_TRUE(record.channels[2]);
  EXPECT_TRUE(record.channels[15]);
  EXPECT_TRUE(record.softTakeover);
}

// Every number field refuses a text that is not wholly a number: OK names the field, puts the
// focus there and keeps the dialog open, leaving the record as it was; a number out of range
// passes (the apply clamps it).
TEST_F(InstrDlgTest, NumberFieldsRefuseTextsThatAreNotWhollyANumber) {
  // One row per number field; whole picks the wording of the refusal, since fields such as Tune
  // accept fractions.
  struct TField {
    int id;
    const char* name;
    bool whole;
  };
  const TField fields[] = {
      {kIdcInstrVoices, "Number of Voices", true},
      {kIdcInstrMaxUnison, "Max Unison Voices", true},
      {kIdcInstrMinUnison, "Min Unison Voices", true},
      {kIdcInstrTune, "Tune", false},
      {kIdcInstrUnisonSpread, "Unison Spread", false},
      {kIdcInstrLowerNoteLimit, "Lower Note Limit", true},
      {kIdcInstrUpperNoteLimit, "Upper Note Limit", true},
      {kIdcInstrNoteShift, "Note Shift", true},
      {kIdcInstrSustainControl, "Sustain Control", true},
      {kIdcInstrHoldControl, "Hold Control", true},
  };
  // Each text here must be refused by every field, the empty one included, so a blank field never
  // passes as zero.
  const char* const refused[] = {"abc", "12abc", "", "nan", "inf", "1e39"};
  for (const TField& f : fields) {
    for (const char* text : refused) {
      // Each field and text pair gets a fresh record and dialog, so a refusal left over from the
      // previous pair cannot change the result.
      InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
      const InstrumentPropertiesXfer before = record;
      InstrumentPropertiesDlg dialog(nullptr, kDlgInstrument, record);
      ASSERT_TRUE(dialog.Create());
      Edit(dialog, f.id)->setText(text);
      dialog.CloseWindow(IDOK);
      EXPECT_TRUE(dialog.IsWindow()) << f.name << " " << text;
      // After the refusal the focus must sit on the offending edit, so the user lands on the field
      // to correct.
      EXPECT_EQ(dialog.GetWidget()->focusWidget(), Edit(dialog, f.id)) << f.name << " " << text;
      // For example, Tune with "abc" expects "Value of 'Tune' has to be a number.", while Number
      // of Voices expects "Value of 'Number of Voices' has to be a whole number."
      const std::string expected = std::string("Value of '") + f.name + "' has to be a " +
                                   (f.whole ? "whole " : "") + "number.";
      // The fixture's prompter keeps every message shown; back() is the one this OK produced.
      EXPECT_EQ(prompter.texts.back(), expected) << text;
      // Cancel closes the dialog, which is still open after the refused OK, before the record is
      // compared with its copy.
      dialog.CloseWindow(IDCANCEL);
      EXPECT_EQ(record.voices, before.voices);
      EXPECT_EQ(record.tune, before.tune);
    }
  }
  // Whole numbers where reals are wanted, numbers out of range and blanks around pass.
  InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  InstrumentPropertiesDlg dialog(nullptr, kDlgInstrument, record);
  ASSERT_TRUE(dialog.Create());
  // The message count is taken here so the accepted texts below can be shown to add no message at
  // all.
  const size_t messages = prompter.texts.size();
  Edit(dialog, kIdcInstrTune)->setText("-2");
  Edit(dialog, kIdcInstrUnisonSpread)->setText(" 0.5 ");
  // -200 and 300 lie outside any note or controller range but still pass; the record keeps the
  // text exactly as typed.
  Edit(dialog, kIdcInstrNoteShift)->setText("-200");
  Edit(dialog, kIdcInstrHoldControl)->setText("300");
  dialog.CloseWindow(IDOK);
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_EQ(prompter.texts.size(), messages);
  EXPECT_EQ(record.noteShift, "-200");
}

TEST_F(InstrDlgTest, CancelLeavesTheRecordAlone) {
  InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  InstrumentPropertiesDlg dialog(nullptr, kDlgInstrument, record);
  ASSERT_TRUE(dialog.Create());
  Edit(dialog, kIdcInstrVoices)->setText("12");
  dialog.CloseWindow(IDCANCEL);
  // Cancel discards the typed "12", so the record keeps the default "6".
  EXPECT_EQ(record.voices, "6");
}

TEST_F(InstrDlgTest, LongTextsAreShownWholeAndTypingStopsAtTheLimit) {
  // The 40-character label and the 5000-character info are longer than the typing limit checked
  // further down.
  const std::string name(40, 'n');
  const std::string info(5000, 'i');
  instrument.SetName(name.c_str());
  instrument.SetInfo(info.c_str());
  InstrumentPropertiesXfer record = FillInstrumentProperties(instrument);
  InstrumentPropertiesDlg dialog(nullptr, kDlgInstrument, record);
  ASSERT_TRUE(dialog.Create());
  // Text set from the record is shown whole, even past the limit that applies to typing.
  EXPECT_EQ(Edit(dialog, kIdcInstrLabel)->text().size(), 40);
  auto* infoEdit = qobject_cast<QPlainTextEdit*>(DialogItemWidget(dialog, kIdcInstrInfo));
  EXPECT_EQ(infoEdit->toPlainText().size(), 5000);
  dialog.CloseWindow(IDOK);
  EXPECT_EQ(record.label, name.c_str());
  EXPECT_EQ(record.info, info.c_str());

  // A default record opens the dialog with an empty label, so the typing limit is measured on its
  // own.
  InstrumentPropertiesXfer shortRecord;
  InstrumentPropertiesDlg fresh(nullptr, kDlgInstrument, shortRecord);
  ASSERT_TRUE(fresh.Create());
  Edit(fresh, kIdcInstrLabel)->selectAll();
  QTest::keyClicks(Edit(fresh, kIdcInstrLabel), QString(30, 'x'));
  // Thirty keystrokes leave 19 characters: the limit stops keyboard input, while the 40 characters
  // above were loaded whole.
  EXPECT_EQ(Edit(fresh, kIdcInstrLabel)->text().size(), 19);
  fresh.CloseWindow(IDCANCEL);
}

TEST_F(InstrDlgTest, CommandRunsModallyAndAppliesOnOk) {
  instrument.SetName("Pad");
  QString caption;
  // WhileModal runs the first lambda on the modal window while the second lambda runs the command
  // that opens it and waits for it.
  WhileModal(
      [&](QWidget& modal) {
        caption = modal.windowTitle();
        // The first QLineEdit child is taken to be the label edit; if the controls were reordered,
        // another field would receive "Pad 2".
        modal.findChild<QLineEdit*>()->setText("Pad 2");  // the label comes first
        for (QLineEdit* edit : modal.findChildren<QLineEdit*>()) {
          // The voices edit is found by its default text "6"; any other field showing "6" would be
          // changed to "9" as well.
          if (edit->text() == "6") edit->setText("9");
        }
        EXPECT_TRUE(ClickButton(modal, "OK"));
      },
      [&] { EXPECT_TRUE(EditInstrumentProperties(instrument, nullptr)); });
  // The caption is the module's name followed by " - Properties".
  EXPECT_EQ(caption, "Pad - Properties");
  EXPECT_EQ(instrument.GetName(), "Pad 2");
  EXPECT_EQ(instrument.GetInstr().GetVoices(), 9);

  // Closing the window without OK makes the command return false and leaves the name set by the
  // first run.
  WhileModal([](QWidget& modal) { modal.close(); },
             [&] { EXPECT_FALSE(EditInstrumentProperties(instrument, nullptr)); });
  EXPECT_EQ(instrument.GetName(), "Pad 2");
}

}  // namespace
