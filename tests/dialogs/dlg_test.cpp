// The dialog base and its wrappers: the OK protocol (transfer, first invalid reported, focus,
// changed flags), parsing of integer and real edits, long texts, indexes nobody chose, the
// after-set-up hook and the modal run.
#include "dialogs/dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "dialogs/dlg_ctrl.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"

namespace {

using K = TDialogItemKind;

// Item ids of the test template. The three radio buttons take kStyle, kStyle+1 and kStyle+2.
constexpr int kUpper = 7001, kFree = 7002, kReal = 7003, kName = 7004, kMute = 7005;
constexpr int kStyle = 7010, kMenu = 7020, kLocked = 7030, kInfo = 7040;

// One group of rows, registered as template 9100. Each wrapper created in the tests is bound to a
// row by its id, so the kinds here decide which widget each wrapper drives.
constexpr TDialogItem kRows[] = {
    {.kind = K::Edit, .id = kUpper, .text = "Upper note"},
    {.kind = K::Edit, .id = kFree, .text = "Free"},
    {.kind = K::Edit, .id = kReal, .text = "Real"},
    {.kind = K::Edit, .id = kName, .text = "Name:"},
    {.kind = K::Edit, .id = kLocked, .text = "Locked:"},
    {.kind = K::MultiLineEdit, .id = kInfo, .text = "Info:", .lines = 2},
    {.kind = K::CheckBox, .id = kMute, .text = "Mute"},
    {.kind = K::RadioButton, .id = kStyle, .text = "Fader", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kStyle + 1, .text = "Knob"},
    {.kind = K::RadioButton, .id = kStyle + 2, .text = "Trigger"},
    {.kind = K::DropDownList, .id = kMenu, .text = "Port:"},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// A single group holding every row.
constexpr TDialogGroup kGroups[] = {{.items = kRows}};
// Template 9100 is the id that every TDlg and lookup in these tests uses.
constexpr TDialogTemplate kTemplates[] = {{.id = 9100, .caption = "Test", .groups = kGroups}};

// Prompter that records the text, caption and style of every box and answers IDOK, so a failed
// check never blocks a test.
class TScriptedPrompter : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override {
    texts.push_back(text.CStr());
    captions.push_back(caption.CStr());
    styles.push_back(style);
    return IDOK;
  }
  std::vector<std::string> texts, captions;
  std::vector<unsigned> styles;
};

class DlgTest : public testing::Test {
 protected:
  // The template is registered once for the whole suite, before any dialog is made.
  static void SetUpTestSuite() { RegisterDialogResources(kTemplates); }
  void SetUp() override { previous = SetPrompter(&prompter); }
  // TearDown destroys only the dialog still held. The tests that make several dialogs destroy each
  // one and set the pointer to null themselves.
  void TearDown() override {
    SetPrompter(previous);
    if (dialog) dialog->Destroy();
  }

  // A dialog on the test template; wrappers are added by the test, then Open creates it.
  TDlg& Make() {
    // Each Make overwrites the fixture pointer, so a dialog made earlier must be destroyed first,
    // as the loops do.
    dialog = new TDlg(nullptr, 9100);
    return *dialog;
  }
  // Create builds the widgets and transfers the wrappers' values in, so every AddCtrl has to come
  // before Open.
  void Open() { ASSERT_TRUE(dialog->Create()); }
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(DialogItemWidget(*dialog, id)); }
  // setText writes straight into the widget. Wrappers see the new text only at OK or
  // TransferOutAndValidate.
  void Type(int id, const char* text) { Edit(id)->setText(QString::fromUtf8(text)); }
  // OK as the button gives it; false when the dialog stayed open.
  bool Ok() {
    // CloseWindow with IDOK runs the checks, and the dialog stays a window when a wrapper refuses
    // its text.
    dialog->CloseWindow(IDOK);
    return !dialog->IsWindow();
  }

  TScriptedPrompter prompter;
  IPrompter* previous = nullptr;
  TDlg* dialog = nullptr;
};

TEST_F(DlgTest, FirstInvalidWrapperIsReportedFocusedAndKeepsTheDialogOpen) {
  TDlg& d = Make();
  // The arguments are the dialog, the item id, an enable flag (0 makes a read-only edit, as the
  // locked test shows), the held value, the name used in messages, and the lower and upper bounds.
  IDlgInt* upper = CreateDlgInt(d, kUpper, 1, 0, "Upper note", 1, 127);
  IDlgInt* free = CreateDlgInt(d, kFree, 1, 200, "Free", 1, 127);
  d.AddCtrl(upper);
  d.AddCtrl(free);
  Open();
  // The held 0 is shown as it is, even though it is out of range; only OK checks it.
  EXPECT_EQ(Edit(kUpper)->text(), "0");

  EXPECT_FALSE(Ok());
  EXPECT_EQ(prompter.texts,
            std::vector<std::string>{"Value of 'Upper note' has to be between 1 and 127."});
  EXPECT_EQ(prompter.captions[0], "Zandorine");
  EXPECT_EQ(prompter.styles[0] & MB_ICONMASK, MB_ICONEXCLAMATION);
  // The first invalid edit gets the focus with its text selected, so the user can type straight
  // over it.
  EXPECT_EQ(d.GetWidget()->focusWidget(), Edit(kUpper));
  EXPECT_EQ(Edit(kUpper)->selectedText(), "0");
  // IsOk stays 0 as long as a check has failed.
  EXPECT_EQ(d.IsOk(), 0);

  // The first corrected, the second is reported now.
  Type(kUpper, "64");
  EXPECT_FALSE(Ok());
  EXPECT_EQ(prompter.texts.back(), "Value of 'Free' has to be between 1 and 127.");
  Type(kFree, "100");
  EXPECT_TRUE(Ok());
  EXPECT_EQ(d.IsOk(), 1);
  EXPECT_EQ(upper->GetValue(), 64);
  EXPECT_EQ(free->GetValue(), 100);
  // Both values differ from those held (0 and 200), so both wrappers are marked changed.
  EXPECT_TRUE(upper->IsChanged() && free->IsChanged());
}

TEST_F(DlgTest, CancelAfterAFailedOkLeavesIsOkZero) {
  TDlg& d = Make();
  IDlgInt* upper = CreateDlgInt(d, kUpper, 1, 0, "Upper note", 1, 127);
  d.AddCtrl(upper);
  Open();
  EXPECT_FALSE(Ok());
  // Cancel closes without running the checks, so the out-of-range 0 is neither reported again nor
  // read.
  d.CloseWindow(IDCANCEL);
  EXPECT_FALSE(d.IsWindow());
  EXPECT_EQ(d.IsOk(), 0);
  EXPECT_EQ(d.GetResult(), IDCANCEL);
}

TEST_F(DlgTest, DisabledEditIsReadOnlyNeitherReadNorChecked) {
  TDlg& d = Make();
  // With flag 0 the edit is read-only but enabled and shows 500 despite bounds 1..127. The boolean
  // with flag 0 is disabled instead.
  IDlgInt* locked = CreateDlgInt(d, kLocked, 0, 500, "Locked", 1, 127);
  IDlgBoolean* mute = CreateDlgBoolean(d, kMute, 0, 1);
  d.AddCtrl(locked);
  d.AddCtrl(mute);
  Open();
  EXPECT_TRUE(Edit(kLocked)->isReadOnly());
  EXPECT_TRUE(Edit(kLocked)->isEnabled());
  EXPECT_EQ(Edit(kLocked)->text(), "500");
  EXPECT_FALSE(DialogItemWidget(d, kMute)->isEnabled());
  // setText still changes the read-only edit's text, but OK neither reads nor checks it. So 500
  // stays, and no box appears.
  Type(kLocked, "7");
  EXPECT_TRUE(Ok());
  EXPECT_EQ(locked->GetValue(), 500);
  EXPECT_EQ(locked->IsChanged(), 0);
  EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(DlgTest, ChangedFlagFollowsWhatWasReadAndStays) {
  TDlg& d = Make();
  IDlgStr* name = CreateDlgStr(d, kName, 1, "Osc");
  d.AddCtrl(name);
  Open();
  Type(kName, "Other");
  Type(kName, "Osc");  // typed back before OK
  // TransferOutAndValidate reads and checks the wrappers without closing. Typing "Other" and then
  // "Osc" again reads as the held text, so the wrapper is not changed.
  EXPECT_EQ(d.TransferOutAndValidate(), 1);
  EXPECT_EQ(name->IsChanged(), 0);
  Type(kName, "osc");  // case counts
  EXPECT_EQ(d.TransferOutAndValidate(), 1);
  EXPECT_EQ(name->IsChanged(), 1);
  Type(kName, "Osc");
  EXPECT_TRUE(Ok());
  // Once set by the "osc" read, the flag stays 1 at OK, and GetText has the final text.
  EXPECT_EQ(name->IsChanged(), 1);
  EXPECT_EQ(name->GetText(), "Osc");
}

// What an integer edit makes of a text: a whole number (saturated to 32 bits) is its value and
// then checked against the bounds; any other text is refused as no number, the value kept.
struct TIntCase {
  const char* text;
  bool number;
  int value;     // the value read (60, the held one, when no number)
  bool inRange;  // 1 .. 127
};

TEST_F(DlgTest, IntegerTextsAreTakenOnlyWhenWhollyANumber) {
  // Values are saturated, never wrapped: 4294967297 gives 2147483647, not 1, and -4294967295 gives
  // the lowest int. Spaces around the number and a leading + are accepted.
  const TIntCase cases[] = {
      {"", false, 60, false},
      {"abc", false, 60, false},
      {"12abc", false, 60, false},
      {"1.5", false, 60, false},
      {"nan", false, 60, false},
      {"- 5", false, 60, false},
      {"-5", true, -5, false},
      {" 12 ", true, 12, true},
      {"+7", true, 7, true},
      {"3000000000", true, 2147483647, false},
      {"4294967297", true, 2147483647, false},
      {"-4294967295", true, -2147483647 - 1, false},
  };
  for (const TIntCase& c : cases) {
    TDlg& d = Make();
    IDlgInt* bounded = CreateDlgInt(d, kUpper, 1, 60, "Upper note", 1, 127);
    // With kNoIntBound on both sides there is no range check, so only whether the text is a number
    // decides IsValid.
    IDlgInt* free = CreateDlgInt(d, kFree, 1, 60, "Free", kNoIntBound, kNoIntBound);
    d.AddCtrl(bounded);
    d.AddCtrl(free);
    Open();
    Type(kUpper, c.text);
    Type(kFree, c.text);
    // The checks stop at the first refusing wrapper, the bounded edit, so its message is the last
    // box and its edit gets the focus.
    EXPECT_EQ(d.TransferOutAndValidate(), c.inRange ? 1 : 0) << c.text;
    // A number read while out of range is still stored (-5, 2147483647). Text that is not a number
    // leaves the held 60.
    EXPECT_EQ(bounded->GetValue(), c.value) << c.text;
    EXPECT_EQ(free->GetValue(), c.value) << c.text;
    EXPECT_EQ(free->IsValid(), c.number ? 1 : 0) << c.text;
    if (!c.inRange) {
      EXPECT_EQ(prompter.texts.back(), c.number
                                           ? "Value of 'Upper note' has to be between 1 and 127."
                                           : "Value of 'Upper note' has to be a whole number.")
          << c.text;
      EXPECT_EQ(d.GetWidget()->focusWidget(), Edit(kUpper)) << c.text;
    }
    if (!c.number) {
      Type(kUpper, "64");
      // With 64 in the bounded edit, the free edit is now the first to refuse, with the
      // whole-number message and the focus.
      EXPECT_FALSE(Ok()) << c.text;  // the second field is no number either
      EXPECT_EQ(prompter.texts.back(), "Value of 'Free' has to be a whole number.") << c.text;
      EXPECT_EQ(d.GetWidget()->focusWidget(), Edit(kFree)) << c.text;
    }
    // The pointer is cleared so the next Make and TearDown do not destroy this dialog a second
    // time.
    dialog->Destroy();
    dialog = nullptr;
  }
}

// A real edit takes a text that is wholly a decimal number within the float range; anything
// else is refused with the field's name and keeps the dialog open. An untouched text keeps the
// value bit for bit.
TEST_F(DlgTest, RealTextsAreTakenOnlyWhenWhollyAFiniteNumber) {
  struct {
    const char* text;
    bool number;
    float value;
  } const cases[] = {
      {"nan", false, 2.5f},      {"inf", false, 2.5f},    {"-inf", false, 2.5f},
      {"abc", false, 2.5f},      {"", false, 2.5f},       {"0.25xyz", false, 2.5f},
      {"1e39", false, 2.5f},     {"-1e39", false, 2.5f},  {"0x10", false, 2.5f},
      {"1e3", true, 1000.0f},    {"-0.25", true, -0.25f}, {" .5 ", true, 0.5f},
      {"3.4e38", true, 3.4e38f}, {"1e-50", true, 0.0f},   {"-1e-400", true, -0.0f},
  };
  for (const auto& c : cases) {
    TDlg& d = Make();
    // With kNoRealBound on both sides, only the parse decides whether OK succeeds.
    IDlgReal* real = CreateDlgReal(d, kReal, 1, 2.5f, "Real", kNoRealBound, kNoRealBound);
    d.AddCtrl(real);
    Open();
    Type(kReal, c.text);
    // 1e39 lies beyond the float range and is refused. 1e-50 underflows to 0 and is taken, and
    // -1e-400 gives -0.0, which compares equal to 0.0f.
    EXPECT_EQ(Ok(), c.number) << c.text;
    EXPECT_EQ(real->GetValue(), c.value) << c.text;
    // Whatever the text, the stored value never becomes infinite or NaN.
    EXPECT_TRUE(std::isfinite(real->GetValue()));
    if (!c.number) {
      EXPECT_EQ(prompter.texts.back(), "Value of 'Real' has to be a number.") << c.text;
      EXPECT_EQ(d.GetWidget()->focusWidget(), Edit(kReal)) << c.text;
      EXPECT_EQ(d.IsOk(), 0) << c.text;
      // After a refusal, a valid text lets the same dialog close, so the refusal left no state
      // behind.
      Type(kReal, "2.5");
      EXPECT_TRUE(Ok()) << c.text;
    }
    dialog->Destroy();
    dialog = nullptr;
  }

  // The smallest float above 1, which the edit shows rounded as "1".
  const float afterOne = std::nextafter(1.0f, 2.0f);
  TDlg& d = Make();
  IDlgReal* real = CreateDlgReal(d, kReal, 1, afterOne, "Real", 0.0f, 2.0f);
  d.AddCtrl(real);
  Open();
  // Reading "1" back would give 1.0f, so OK must keep the held value for an untouched text; memcmp
  // compares it bit for bit.
  EXPECT_EQ(Edit(kReal)->text(), "1");
  EXPECT_TRUE(Ok());
  float back = real->GetValue();
  EXPECT_EQ(std::memcmp(&back, &afterOne, sizeof back), 0);
  // The text was never edited, so the wrapper is not marked changed.
  EXPECT_EQ(real->IsChanged(), 0);
}

TEST_F(DlgTest, RealRangeMessage) {
  TDlg& d = Make();
  d.AddCtrl(CreateDlgReal(d, kReal, 1, 5.0f, "Gain", 0.0f, 1.0f));
  Open();
  EXPECT_FALSE(Ok());
  // The bounds in the range message are printed with six decimals: 0 and 1 appear as 0.000000 and
  // 1.000000.
  EXPECT_EQ(prompter.texts.back(), "Value of 'Gain' has to be between 0.000000 and 1.000000.");
}

TEST_F(DlgTest, LongTextsComeBackWholeAndTypingStopsAtTheLimit) {
  const std::string held(5000, 'x');
  TDlg& d = Make();
  // A held text longer than the typing limit is shown whole and comes back unchanged when
  // untouched.
  IDlgStr* longText = CreateDlgStr(d, kName, 1, held.c_str());
  IDlgStr* typed = CreateDlgStr(d, kFree, 1, "");
  IDlgStr* longInfo = CreateDlgStr(d, kInfo, 1, held.c_str());
  d.AddCtrl(longText);
  d.AddCtrl(typed);
  d.AddCtrl(longInfo);
  Open();
  Edit(kFree)->setFocus();
  // 4000 keystrokes go in, but typing stops at the 3999 the check below expects.
  QTest::keyClicks(Edit(kFree), QString(4000, 'y'));
  auto* info = qobject_cast<QPlainTextEdit*>(DialogItemWidget(d, kInfo));
  info->appendPlainText("more");  // beyond the held length: cut back
  EXPECT_TRUE(Ok());
  EXPECT_EQ(longText->GetText(), held.c_str());
  EXPECT_EQ(longText->IsChanged(), 0);
  EXPECT_EQ(typed->GetText().Length(), 3999);
  // The appended "more" is gone: the text equals the held 5000 characters, and the wrapper is
  // unchanged.
  EXPECT_EQ(longInfo->GetText(), held.c_str());
  EXPECT_EQ(longInfo->IsChanged(), 0);

  // A short multi-line text takes typing up to the limit.
  longInfo->SetText("");
  // Create on the same TDlg builds the widgets again after the first run closed, now showing the
  // wrapper's empty text.
  ASSERT_TRUE(d.Create());
  info = qobject_cast<QPlainTextEdit*>(DialogItemWidget(d, kInfo));
  // Even inserted in one call, 4100 characters end at the 3999 limit.
  info->insertPlainText(QString(4100, 'z'));
  EXPECT_TRUE(Ok());
  EXPECT_EQ(longInfo->GetText().Length(), 3999);
}

TEST_F(DlgTest, IndexesNobodyChoseStayAsHeld) {
  TDlg& d = Make();
  // Three buttons take indexes 0..2, so the held value 3 checks none of them.
  IDlgSwitch* outOfRange = CreateDlgSwitch(d, kStyle, 1, 3, 3);
  IDlgMenu* menu = CreateDlgMenu(d, kMenu);
  menu->AddString("In 1");
  menu->AddString("In 2");
  // Index 5 lies beyond the menu's two strings.
  menu->SetValue(5);
  d.AddCtrl(outOfRange);
  d.AddCtrl(menu);
  Open();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(qobject_cast<QRadioButton*>(DialogItemWidget(d, kStyle + i))->isChecked());
  }
  EXPECT_EQ(qobject_cast<QComboBox*>(DialogItemWidget(d, kMenu))->count(), 2);
  EXPECT_TRUE(Ok());
  EXPECT_EQ(outOfRange->GetValue(), 3);
  EXPECT_EQ(menu->GetValue(), 5);
  // No widget was touched, so both keep their out-of-range indexes and neither counts as changed.
  EXPECT_EQ(outOfRange->IsChanged() + menu->IsChanged(), 0);
}

TEST_F(DlgTest, ChoicesOfTheUserAreRead) {
  TDlg& d = Make();
  IDlgSwitch* style = CreateDlgSwitch(d, kStyle, 1, 3, 0);
  IDlgMenu* menu = CreateDlgMenu(d, kMenu);
  IDlgBoolean* mute = CreateDlgBoolean(d, kMute, 1, 0);
  menu->AddString("In 1");
  menu->AddString("In 2");
  d.AddCtrl(style);
  d.AddCtrl(menu);
  d.AddCtrl(mute);
  Open();
  // A menu given no value reports -1 before any choice is made.
  EXPECT_EQ(menu->GetValue(), -1);
  qobject_cast<QAbstractButton*>(DialogItemWidget(d, kStyle + 2))->click();
  qobject_cast<QAbstractButton*>(DialogItemWidget(d, kMute))->click();
  qobject_cast<QComboBox*>(DialogItemWidget(d, kMenu))->setCurrentIndex(1);
  EXPECT_TRUE(Ok());
  EXPECT_EQ(style->GetValue(), 2);
  EXPECT_EQ(menu->GetValue(), 1);
  EXPECT_EQ(mute->GetValue(), 1);
  // All three differ from what was held: style 0 to 2, menu -1 to 1 and mute 0 to 1.
  EXPECT_EQ(style->IsChanged() + menu->IsChanged() + mute->IsChanged(), 3);
}

// A dialog that counts its after-set-up hook.
class THookedDlg : public TDlg {
 public:
  THookedDlg() : TDlg(nullptr, 9100) {}
  // Each call appends whether the widget was already visible, so the vector shows both how often
  // the hook ran and when.
  void AfterSetup() override { shownWhenRun.push_back(GetWidget() && GetWidget()->isVisible()); }
  std::vector<bool> shownWhenRun;
};

TEST_F(DlgTest, AfterSetupRunsOnceTheDialogShows) {
  auto* hooked = new THookedDlg;
  dialog = hooked;
  Open();
  // Create alone does not run the hook; it is delivered through the event loop.
  EXPECT_TRUE(hooked->shownWhenRun.empty());
  QApplication::processEvents();
  // A single processEvents runs the hook once, with the dialog already visible.
  EXPECT_EQ(hooked->shownWhenRun, std::vector<bool>{true});
}

TEST_F(DlgTest, ExecuteReturnsOkOrCancel) {
  TDlg& d = Make();
  IDlgInt* upper = CreateDlgInt(d, kUpper, 1, 0, "Upper note", 1, 127);
  d.AddCtrl(upper);
  // Execute blocks in its modal loop, so the typing is queued with a zero-delay timer that fires
  // inside that loop.
  QTimer::singleShot(0, [&] {
    Type(kUpper, "12");
    // Return gives OK, and 12 lies within 1..127, so the modal run ends with IDOK.
    QTest::keyClick(Edit(kUpper), Qt::Key_Return);
  });
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.IsOk(), 1);
  EXPECT_EQ(upper->GetValue(), 12);

  // Destroyed before Make, which would otherwise overwrite the only pointer to it.
  dialog->Destroy();
  TDlg& again = Make();
  // Escape cancels, so the edit's out-of-range held 0 is never checked.
  QTimer::singleShot(0, [&] { QTest::keyClick(DialogItemWidget(again, kUpper), Qt::Key_Escape); });
  EXPECT_EQ(again.Execute(), IDCANCEL);
  EXPECT_EQ(again.IsOk(), 0);
}

TEST_F(DlgTest, TemplateKindsAreLookedUp) {
  // Kinds are looked up by template id and item id; an unknown item or an unknown template gives
  // nullopt.
  EXPECT_EQ(DialogItemKindOf(9100, kMenu), TDialogItemKind::DropDownList);
  EXPECT_EQ(DialogItemKindOf(9100, kStyle + 1), TDialogItemKind::RadioButton);
  EXPECT_EQ(DialogItemKindOf(9100, 4711), std::nullopt);
  EXPECT_EQ(DialogItemKindOf(4711, kMenu), std::nullopt);
  // CreateDlg is not held by the fixture pointer, so this dialog is destroyed here. The cast shows
  // it keeps the template id it was made with.
  IDlg* plain = CreateDlg(nullptr, 9100);
  ASSERT_TRUE(plain->Create());
  EXPECT_EQ(dynamic_cast<TDialog*>(plain)->GetTemplateId(), 9100);
  plain->Destroy();
}

}  // namespace
