// Template dialogs: the builder's widget per kind, labels that fit, radio runs, the close path
// of modal and modeless dialogs, property sheets, the string table and SVG pictures.
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "platform/ui/controls.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/gdi.h"
#include "platform/ui/string_table.h"
#include "platform/ui/window_qt.h"
#include "tests/ui_test_main.h"

namespace {

using K = TDialogItemKind;

// One item per kind, ids 100..107, looked up by EachKindBecomesItsWidget. The Edit's limit of 20
// shows up as the line edit's maxLength.
constexpr TDialogItem kFields[] = {
    {.kind = K::Static, .id = 100, .text = "A line of text that explains the dialog."},
    {.kind = K::Edit, .id = 101, .text = "Name of the module:", .limit = 20, .width = 20},
    {.kind = K::MultiLineEdit, .id = 102, .text = "Info:", .lines = 3},
    {.kind = K::ComboBox, .id = 103, .text = "Editable:"},
    {.kind = K::DropDownList, .id = 104, .text = "Choice:", .flags = kItemSameRow},
    {.kind = K::ListBox, .id = 105, .text = "Single:", .lines = 3},
    {.kind = K::MultiSelectListBox, .id = 106, .text = "Several:", .lines = 3},
    {.kind = K::Slider, .id = 107, .text = "Level:"},
};
// kItemGroupStart on 111 and 113 splits the radio buttons into two runs within the same box. The
// Picture's text "9001" names the SVG image registered in SetUpTestSuite.
constexpr TDialogItem kChoices[] = {
    {.kind = K::CheckBox, .id = 110, .text = "Mute the output"},
    {.kind = K::RadioButton, .id = 111, .text = "First", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 112, .text = "Second"},
    // A second run in the same box.
    {.kind = K::RadioButton, .id = 113, .text = "Third", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 114, .text = "Fourth"},
    {.kind = K::PushButton, .id = 120, .text = "Other..."},
    {.kind = K::Picture, .id = 121, .text = "9001"},
};
// The kinds table looks these two buttons up as ids 1 and 2. ButtonBox expects exactly these two
// in the button row.
constexpr TDialogItem kButtons[] = {
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// kGroupNewColumn places Choices beside Fields. The untitled third group supplies the OK and
// Cancel buttons.
constexpr TDialogGroup kGroups[] = {
    {.title = "Fields", .items = kFields},
    {.title = "Choices", .flags = kGroupNewColumn, .items = kChoices},
    {.items = kButtons},
};
// Shared by templates 9010 and 9011, so both of those pages hold the edit 201.
constexpr TDialogItem kPageRows[] = {{.kind = K::Edit, .id = 201, .text = "Value:"}};
constexpr TDialogGroup kPageGroups[] = {{.items = kPageRows}};
// A page much taller and wider than the one above, with a radio run.
constexpr TDialogItem kTallRows[] = {
    {.kind = K::CheckBox, .id = 301, .text = "A first option with a long text to read"},
    {.kind = K::CheckBox, .id = 302, .text = "A second option"},
    {.kind = K::RadioButton, .id = 303, .text = "One way", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 304, .text = "Another way"},
    {.kind = K::RadioButton, .id = 305, .text = "A third way"},
    {.kind = K::Edit, .id = 306, .text = "Number:"},
    {.kind = K::MultiLineEdit, .id = 307, .text = "Notes:", .lines = 6},
};
constexpr TDialogGroup kTallGroups[] = {{.title = "Options", .items = kTallRows}};
// A short page whose text wraps: its height depends on its width.
constexpr TDialogItem kNoteRows[] = {
    {.kind = K::Static, .text = "A note long enough to wrap over two or three lines.", .width = 20},
};
constexpr TDialogGroup kNoteGroups[] = {{.items = kNoteRows}};
// Template ids are what TDialog and TPropertyPage constructors take; they are registered in
// SetUpTestSuite.
constexpr TDialogTemplate kTemplates[] = {
    {.id = 9000, .caption = "Every Kind", .groups = kGroups},
    {.id = 9010, .caption = "First Page", .groups = kPageGroups},
    {.id = 9011, .caption = "Second Page", .groups = kPageGroups},
    {.id = 9012, .caption = "Tall Page", .groups = kTallGroups},
    {.id = 9013, .caption = "Note Page", .groups = kNoteGroups},
};

// A 20 x 10 picture, red on its left half and green on its right, checked at (5, 5) and (15, 5).
constexpr char kLampSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                            R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                            R"(<rect x="10" y="0" width="10" height="10" fill="#00ff00"/></svg>)";

// 558 has no newline, so its tool tip comes out empty although the string itself exists.
constexpr TStringResource kStrings[] = {{557, "\nShow Hints (Ctrl+H)"}, {558, "no tip"}};

// A dialog that counts the commands of its other push button and its notifications.
class TCountingDialog : public TDialog {
 public:
  explicit TCountingDialog(int id) : TDialog(nullptr, id) {}
  bool Find(TEventInfo& info) override;
  void CmOther() { ++commands; }
  // Records WParam, which for a control notification is the control's id: clicking check box 110
  // yields {110}.
  void EvNotify(TMsg& msg) { notified.push_back(int(msg.WParam)); }
  int commands = 0;
  std::vector<int> notified;
  // When set, CanClose refuses; ModelessCloseAsksCanCloseOnlyForOk shows Escape closes anyway.
  bool refuse = false;
  bool CanClose() override { return !refuse; }
  static const TResponseTable<TCountingDialog>::TEntry Table[];
};

const TResponseTable<TCountingDialog>::TEntry TCountingDialog::Table[] = {
    TResponseTable<TCountingDialog>::Command<&TCountingDialog::CmOther>(120),
    TResponseTable<TCountingDialog>::Message<&TCountingDialog::EvNotify>(WM_CONTROL_NOTIFY),
};

// Own table first, then TDialog's, so OK, Cancel and close handling stay with the base.
bool TCountingDialog::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDialog::Find(info);
}

class DialogTest : public testing::Test {
 protected:
  // Registered once for the suite; sizeof minus one drops the literal's NUL.
  static void SetUpTestSuite() {
    RegisterDialogResources(kTemplates);
    RegisterImageResource(9001, reinterpret_cast<const unsigned char*>(kLampSvg),
                          sizeof kLampSvg - 1);
  }
};

TEST_F(DialogTest, EachKindBecomesItsWidget) {
  TDialog dialog(nullptr, 9000);
  ASSERT_TRUE(dialog.Create());
  struct {
    int id;
    const char* className;
  } const kinds[] = {{100, "QLabel"},       {101, "QLineEdit"},   {102, "QPlainTextEdit"},
                     {103, "QComboBox"},    {104, "QComboBox"},   {105, "QListWidget"},
                     {106, "QListWidget"},  {107, "QSlider"},     {110, "QCheckBox"},
                     {111, "QRadioButton"}, {120, "QPushButton"}, {121, "QLabel"},
                     {1, "QPushButton"},    {2, "QPushButton"}};
  for (const auto& kind : kinds) {
    QWidget* widget = DialogItemWidget(dialog, kind.id);
    ASSERT_NE(widget, nullptr) << kind.id;
    EXPECT_TRUE(widget->inherits(kind.className)) << kind.id;
  }
  // The editable ComboBox and the DropDownList both become QComboBox and differ only in
  // isEditable.
  EXPECT_TRUE(qobject_cast<QComboBox*>(DialogItemWidget(dialog, 103))->isEditable());
  EXPECT_FALSE(qobject_cast<QComboBox*>(DialogItemWidget(dialog, 104))->isEditable());
  EXPECT_EQ(qobject_cast<QListWidget*>(DialogItemWidget(dialog, 106))->selectionMode(),
            QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(qobject_cast<QLineEdit*>(DialogItemWidget(dialog, 101))->maxLength(), 20);
  EXPECT_EQ(dialog.GetCaption(), "Every Kind");
  // OK and Cancel sit in the button row; the picture shows the SVG at its own size.
  TDialogForm* form = FormOf(dialog);
  // Only OK and Cancel sit in the button box; the Other... push button stays in its group.
  EXPECT_EQ(form->ButtonBox()->buttons().size(), 2);
  EXPECT_EQ(qobject_cast<QLabel*>(DialogItemWidget(dialog, 121))->pixmap().size(), QSize(20, 10));
  EXPECT_EQ(form->defaultButton, DialogItemWidget(dialog, IDOK));
}

TEST_F(DialogTest, LabelsAreNotClippedAndTheDialogIsSaved) {
  TDialog dialog(nullptr, 9000);
  ASSERT_TRUE(dialog.Create());
  // adjustSize lays the dialog out at its hint before widths are compared with each widget's
  // sizeHint.
  dialog.GetWidget()->adjustSize();
  for (QLabel* label : FormOf(dialog)->findChildren<QLabel*>()) {
    // Picture labels show a pixmap, not text, so they are left out of the clipping check.
    if (!label->pixmap().isNull()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  }
  for (QAbstractButton* button : FormOf(dialog)->findChildren<QAbstractButton*>()) {
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  }
  EXPECT_TRUE(SaveScreenshot(dialog.GetWidget()->grab().toImage(), "dialog-every-kind"));
}

TEST_F(DialogTest, RadioRunsAreExclusiveAndMayHaveNoneChecked) {
  TDialog dialog(nullptr, 9000);
  // The controls attach to items 111..113 at Create, so they must be constructed before it.
  TRadioButton first(&dialog, 111), second(&dialog, 112), third(&dialog, 113);
  ASSERT_TRUE(dialog.Create());
  first.SetCheck(true);
  // 113 starts a second run, so checking it does not uncheck 111.
  third.SetCheck(true);  // another run: the first stays checked
  EXPECT_TRUE(first.GetCheck());
  second.SetCheck(true);
  EXPECT_FALSE(first.GetCheck());
  // Unchecking the checked button leaves its run with none checked; the other run keeps 113.
  second.SetCheck(false);
  EXPECT_FALSE(first.GetCheck() || second.GetCheck());
  EXPECT_TRUE(third.GetCheck());
}

TEST_F(DialogTest, ControlsAttachAndEditLimitsKeepLongerTexts) {
  TDialog dialog(nullptr, 9000);
  // The limit of 5 given here replaces the template's 20. It limits typing only: SetText keeps all
  // 16 characters, while eight typed keys leave "abcde".
  TEdit edit(&dialog, 101, 5);
  TListBox list(&dialog, 106);
  TComboBox combo(&dialog, 104);
  ASSERT_TRUE(dialog.Create());
  edit.SetText("longer than five");
  EXPECT_EQ(edit.GetText(), "longer than five");
  edit.SetText("");
  edit.SetFocus();
  QTest::keyClicks(DialogItemWidget(dialog, 101), "abcdefgh");
  EXPECT_EQ(edit.GetText(), "abcde");

  list.AddString("one");
  list.AddString("two");
  // Item data survives DeleteString(0): the value follows "two" to index 0, though only index 1 is
  // read here before deletion.
  list.SetItemData(1, 0xDEADBEEF);
  list.SetSel(0, true);
  list.SetSel(1, true);
  EXPECT_EQ(list.GetSelIndexes(), (std::vector<int>{0, 1}));
  EXPECT_EQ(list.GetItemData(1), 0xDEADBEEFu);
  EXPECT_TRUE(list.DeleteString(0));
  EXPECT_EQ(list.GetString(0), "two");

  EXPECT_EQ(combo.GetSelIndex(), -1);
  combo.AddString("a");
  combo.AddString("b");
  combo.SetSelIndex(1);
  EXPECT_EQ(combo.GetSelIndex(), 1);
  // An index past the two entries clears the selection, so the index reads -1 rather than staying
  // 1.
  combo.SetSelIndex(7);
  EXPECT_EQ(combo.GetSelIndex(), -1);
}

TEST_F(DialogTest, ButtonsRouteCommandsAndControlsNotify) {
  TCountingDialog dialog(9000);
  ASSERT_TRUE(dialog.Create());
  QTest::mouseClick(DialogItemWidget(dialog, 120), Qt::LeftButton);
  QTest::mouseClick(DialogItemWidget(dialog, 110), Qt::LeftButton);
  EXPECT_EQ(dialog.commands, 1);
  // The push button 120 routes a command and sends no notification, so only the check box's id
  // appears.
  EXPECT_EQ(dialog.notified, std::vector<int>{110});
}

// With CanClose refusing, OK leaves the dialog open, but Escape closes it with IDCANCEL. The same
// object is created again to show Return triggers the default OK.
TEST_F(DialogTest, ModelessCloseAsksCanCloseOnlyForOk) {
  TCountingDialog dialog(9000);
  ASSERT_TRUE(dialog.Create());
  dialog.refuse = true;
  QTest::mouseClick(DialogItemWidget(dialog, IDOK), Qt::LeftButton);
  EXPECT_TRUE(dialog.IsWindow());
  QTest::keyClick(DialogItemWidget(dialog, 101), Qt::Key_Escape);
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_EQ(dialog.GetResult(), IDCANCEL);

  dialog.refuse = false;
  ASSERT_TRUE(dialog.Create());
  QTest::keyClick(DialogItemWidget(dialog, 101), Qt::Key_Return);
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_EQ(dialog.GetResult(), IDOK);
}

TEST_F(DialogTest, ExecuteRunsModallyUntilClosed) {
  TDialog dialog(nullptr, 9000);
  int posted = 0;
  // The timer fires inside Execute's modal loop, which is how the lambda sees the dialog visible
  // and modal and can end it.
  QTimer::singleShot(0, [&] {
    ++posted;
    EXPECT_TRUE(dialog.GetWidget()->isVisible());
    EXPECT_EQ(dialog.GetWidget()->windowModality(), Qt::ApplicationModal);
    dialog.CloseWindow(IDOK);
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(dialog.IsWindow());
  // Closing through EvClose, as the window's close button would, ends Execute with IDCANCEL.
  QTimer::singleShot(0, [&] { dialog.EvClose(); });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

// A page that counts its set-ups and applies.
class TCountingPage : public TPropertyPage {
 public:
  TCountingPage(TPropertySheet& sheet, int id) : TPropertyPage(sheet, id) {}
  void SetupWindow() override {
    TPropertyPage::SetupWindow();
    ++setups;
  }
  // applied is shared by all pages, so its order is the order the sheet applies them in; each test
  // clears it first.
  void Apply() override { applied.push_back(GetTemplateId()); }
  int setups = 0;
  static inline std::vector<int> applied;
};

TEST_F(DialogTest, PropertySheetAppliesOnlyShownPagesInOrder) {
  // Round 0 never selects the second page; round 1 does. A page is set up only when first shown,
  // and only shown pages are applied on OK.
  for (int shown : {0, 1}) {
    TCountingPage::applied.clear();
    TPropertySheet sheet(nullptr, "Preferences");
    auto* first = new TCountingPage(sheet, 9010);
    auto* second = new TCountingPage(sheet, 9011);
    sheet.AddPage(*first);
    sheet.AddPage(*second);
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(first->WasShown());
      EXPECT_FALSE(second->WasShown());
      if (shown) {
        sheet.SelectPage(1);
        QApplication::processEvents();
        SaveScreenshot(sheet.GetWidget()->grab().toImage(), "dialog-property-sheet");
      }
      sheet.CloseWindow(IDOK);
    });
    EXPECT_EQ(sheet.Execute(), IDOK);
    EXPECT_EQ(first->setups, 1);
    EXPECT_EQ(second->setups, shown);
    std::vector<int> expected = shown ? std::vector<int>{9010, 9011} : std::vector<int>{9010};
    EXPECT_EQ(TCountingPage::applied, expected);
  }
}

TEST_F(DialogTest, PropertySheetCancelAppliesNothing) {
  TCountingPage::applied.clear();
  TPropertySheet sheet(nullptr, "Preferences");
  auto* page = new TCountingPage(sheet, 9010);
  sheet.AddPage(*page);
  // Closing the sheet as its close button would returns IDCANCEL and applies no page.
  QTimer::singleShot(0, [&] { sheet.EvClose(); });
  EXPECT_EQ(sheet.Execute(), IDCANCEL);
  EXPECT_TRUE(TCountingPage::applied.empty());
}

// A sheet opens at the size of its largest page, though it sets up only the page it shows, and
// keeps that size on every page, also on a page whose height follows its width while the
// largest was never shown; over an owner at the bottom of the screen it lies wholly on the
// screen whatever page shows, the tall page laid out in full.
TEST_F(DialogTest, APropertySheetOpensAtTheSizeOfItsLargestPage) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TWindow owner(nullptr);
  owner.Attr.Style = WS_POPUP | WS_VISIBLE;
  // Placed so the owner's bottom edge is 10 pixels above the bottom of the available area (Y =
  // bottom - 70, H = 60). The sheet must move up to fit.
  owner.Attr.X = area.center().x() - 60;
  owner.Attr.Y = area.bottom() - 70;
  owner.Attr.W = 120;
  owner.Attr.H = 60;
  ASSERT_TRUE(owner.Create());
  TPropertySheet sheet(&owner, "Preferences");
  auto* tall = new TCountingPage(sheet, 9012);
  TCountingPage* pages[] = {new TCountingPage(sheet, 9010), tall, new TCountingPage(sheet, 9013)};
  for (TCountingPage* page : pages) sheet.AddPage(*page);
  ASSERT_TRUE(sheet.Create());
  QApplication::processEvents();
  const QSize opened = sheet.GetWidget()->size();
  // The sheet already has its full size while the tall page has not been set up.
  EXPECT_EQ(tall->setups, 0);
  EXPECT_TRUE(area.contains(sheet.GetWidget()->frameGeometry()));
  // The note page, whose height depends on its width, is shown before the tall page has ever been
  // set up.
  for (int index : {2, 1, 0}) {
    sheet.SelectPage(index);
    QApplication::processEvents();
    EXPECT_EQ(sheet.GetWidget()->size(), opened) << index;
    EXPECT_TRUE(area.contains(sheet.GetWidget()->frameGeometry())) << index;
    if (index == 1)
      SaveScreenshot(sheet.GetWidget()->grab().toImage(), "dialog-property-sheet-tall");
  }
  // The tall page, once shown, is at least as large as its own size hint, so nothing in it is cut
  // off.
  const QSize needed = tall->GetWidget()->sizeHint();
  EXPECT_GE(tall->GetWidget()->width(), needed.width());
  EXPECT_GE(tall->GetWidget()->height(), needed.height());
  sheet.CloseWindow(IDCANCEL);
}

// On any page Return is the sheet's OK and Esc its Cancel, with the focus in an edit or on a
// radio button: the sheet closes, and on OK every page shown applies. (99: the key left the
// sheet open.)
TEST_F(DialogTest, ReturnAndEscOnAPageAreTheSheetsOkAndCancel) {
  struct Case {
    Qt::Key key;
    int page;
    int control;
    int result;
    std::vector<int> applied;
  };
  // Page 0 is the first page shown, so it is applied on every OK case even when the key is pressed
  // on page 1. Enter and Return both act as OK, also with the focus on a radio button.
  const Case cases[] = {
      {Qt::Key_Return, 0, 201, IDOK, {9010}},       {Qt::Key_Enter, 1, 303, IDOK, {9010, 9012}},
      {Qt::Key_Return, 1, 306, IDOK, {9010, 9012}}, {Qt::Key_Escape, 0, 201, IDCANCEL, {}},
      {Qt::Key_Escape, 1, 303, IDCANCEL, {}},
  };
  for (const Case& c : cases) {
    TCountingPage::applied.clear();
    TPropertySheet sheet(nullptr, "Preferences");
    TCountingPage* pages[] = {new TCountingPage(sheet, 9010), new TCountingPage(sheet, 9012)};
    for (TCountingPage* page : pages) sheet.AddPage(*page);
    QTimer::singleShot(0, [&] {
      sheet.SelectPage(c.page);
      QApplication::processEvents();
      QTest::keyClick(DialogItemWidget(*pages[c.page], c.control), c.key);
      // A result of 0 means the key left the sheet open; closing it with 99 lets Execute return so
      // the expectation fails instead of the test hanging.
      if (sheet.GetResult() == 0) sheet.CloseWindow(99);
    });
    EXPECT_EQ(sheet.Execute(), c.result) << c.page << " " << c.control;
    EXPECT_EQ(TCountingPage::applied, c.applied) << c.page << " " << c.control;
  }
}

TEST(StringTableTest, TextsAndToolTips) {
  // Registered here rather than in the suite set-up, since this test is outside DialogTest.
  RegisterStringResources(kStrings);
  EXPECT_EQ(LoadStringResource(557), "\nShow Hints (Ctrl+H)");
  EXPECT_EQ(LoadToolTip(557), "Show Hints (Ctrl+H)");
  EXPECT_EQ(LoadToolTip(558), "");
  EXPECT_EQ(LoadStringResource(4711), "");
}

TEST_F(DialogTest, SvgPicturesDrawAtTheirOwnSize) {
  TBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadResource(9001));
  EXPECT_EQ(bitmap.Width(), 20);
  EXPECT_EQ(bitmap.Height(), 10);
  EXPECT_EQ(bitmap.Pixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(bitmap.Pixel(15, 5), Rgb(0, 255, 0));
}

// A dialog or sheet over an owner at any edge or corner of the screen lies wholly inside the
// screen's available area; one that fits over the middle of its owner stays there.
TEST_F(DialogTest, DialogsAndSheetsStayOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize ownerSize(120, 60);
  // Owner positions past each edge and corner of the available area, and a last one centred in it.
  // The first lies partly off the top-left, the third partly off the left near the bottom.
  const QPoint places[] = {
      area.topLeft() - QPoint(80, 40),
      QPoint(area.right() - 40, area.top()),
      QPoint(area.left() - 100, area.bottom() - 20),
      area.bottomRight() - QPoint(30, 20),
      QPoint(area.center().x(), area.bottom() - 10),
      QPoint(area.center().x() - 60, area.center().y() - 30),  // in the middle: centred over it
  };
  for (const QPoint& place : places) {
    TWindow owner(nullptr);
    owner.Attr.Style = WS_POPUP | WS_VISIBLE;
    owner.Attr.X = place.x();
    owner.Attr.Y = place.y();
    owner.Attr.W = ownerSize.width();
    owner.Attr.H = ownerSize.height();
    ASSERT_TRUE(owner.Create());
    const QRect ownerRect = owner.GetWidget()->frameGeometry();

    TDialog dialog(&owner, 9000);
    ASSERT_TRUE(dialog.Create());
    const QRect shown = dialog.GetWidget()->frameGeometry();
    EXPECT_TRUE(area.contains(shown)) << place.x() << "," << place.y();

    TPropertySheet sheet(&owner, "Preferences");
    auto* page = new TCountingPage(sheet, 9010);
    sheet.AddPage(*page);
    ASSERT_TRUE(sheet.Create());
    EXPECT_TRUE(area.contains(sheet.GetWidget()->frameGeometry())) << place.x() << "," << place.y();

    // Centring is checked only when the owner has 200 pixels of room on every side. A difference
    // of 1 pixel allows for halving odd sizes.
    if (area.contains(ownerRect.adjusted(-200, -200, 200, 200))) {
      EXPECT_LE(std::abs(shown.center().x() - ownerRect.center().x()), 1);
      EXPECT_LE(std::abs(shown.center().y() - ownerRect.center().y()), 1);
    }
    sheet.CloseWindow(IDCANCEL);
    dialog.CloseWindow(IDCANCEL);
  }
}

// A dialog placed by its builder beyond the screen's edge comes back onto it.
TEST_F(DialogTest, ADialogPlacedBeyondTheEdgeComesBack) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TDialog dialog(nullptr, 9000);
  // 50 pixels right of the area and 300 above it; Create must move the dialog back inside.
  dialog.Attr.X = area.right() + 50;
  dialog.Attr.Y = area.top() - 300;
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(area.contains(dialog.GetWidget()->frameGeometry()));
  dialog.CloseWindow(IDCANCEL);
}

}  // namespace
