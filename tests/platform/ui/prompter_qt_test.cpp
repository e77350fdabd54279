// The real boxes and dialogs: message boxes with the program's captions, texts and style bits,
// the file dialogs with the program's filters, and the colour dialog.
#include "platform/ui/prompter_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "tests/support/tstr_printer.h"
#include "tests/ui_test_main.h"

namespace {

// Runs `act` on the modal dialog of type D once it is up.
template <class D>
void WhenShown(std::function<void(D&)> act) {
  // The timer polls every 5 ms because the caller then blocks in the dialog's own modal loop. It
  // deletes itself once the dialog is found.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // Keeps polling until a dialog of type D is the active modal widget.
    if (!dialog) return;
    // Stopped before `act` so that it runs only once, even if `act` spins the loop.
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start();
}

// What the box showed, read while it was up.
struct TSeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  bool topmost = false;
};

// Shows a box with `style`, notes what it shows and presses `press` (NoButton: closes it as
// Escape and the window's close button do).
int ShowBox(const char* text, const char* caption, unsigned style,
            QMessageBox::StandardButton press, TSeenBox& seen, const char* screenshot = nullptr) {
  // `seen` is captured by reference. It is still alive when the lambda runs, because MessageBox
  // below does not return until the box closes.
  WhenShown<QMessageBox>([&seen, press, screenshot](QMessageBox& box) {
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.buttons = box.standardButtons();
    // With no default button, the field keeps NoButton.
    if (box.defaultButton()) seen.defaultButton = box.standardButton(box.defaultButton());
    seen.topmost = box.windowFlags() & Qt::WindowStaysOnTopHint;
    if (screenshot) SaveScreenshot(box.grab().toImage(), QString::fromUtf8(screenshot));
    if (press == QMessageBox::NoButton) {
      box.reject();
    } else {
      box.button(press)->click();
    }
  });
  // The poll must be armed before this call, which blocks until the box is closed.
  return QtPrompter().MessageBox(text, caption, style);
}

using Button = QMessageBox::StandardButton;

TEST(PrompterQtTest, MessageBoxShowsCaptionTextIconAndButtons) {
  TSeenBox seen;
  // MB_SETFOREGROUND alone does not make the box stay on top.
  int id = ShowBox("Save changes to Untitled.ens ?", "Zandorine",
                   MB_YESNO | MB_ICONEXCLAMATION | MB_SETFOREGROUND, Button::Yes, seen,
                   "prompter_yes_no");
  EXPECT_EQ(id, IDYES);
  EXPECT_EQ(seen.title, QStringLiteral("Zandorine"));
  EXPECT_EQ(seen.text, QStringLiteral("Save changes to Untitled.ens ?"));
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(seen.defaultButton, Button::Yes);
  EXPECT_FALSE(seen.topmost);

  TSeenBox warning;
  // With no button bits, only OK is shown. MB_TOPMOST sets the stay-on-top flag.
  EXPECT_EQ(ShowBox("You cannot close Zandorine-PlugIn here !\nPlease close it from outside.",
                    "Warning !", MB_ICONEXCLAMATION | MB_TOPMOST, Button::Ok, warning,
                    "prompter_warning"),
            IDOK);
  EXPECT_EQ(warning.title, QStringLiteral("Warning !"));
  EXPECT_TRUE(warning.topmost);
  EXPECT_EQ(warning.buttons, QMessageBox::Ok);
  // Plain text: markup-like text shows as written.
  TSeenBox plain;
  // The text is shown as written, not as rich text.
  ShowBox("<b>not bold</b>", "Zandorine", MB_OK, Button::Ok, plain);
  EXPECT_EQ(plain.text, QStringLiteral("<b>not bold</b>"));
}

TEST(PrompterQtTest, StyleBitsChooseButtonsDefaultsAndAnswers) {
  struct TCase {
    unsigned style;
    QMessageBox::StandardButtons buttons;
    Button defaultButton;
    Button press;  // NoButton: closed without a button
    int answer;
    QMessageBox::Icon icon;
  };
  // MB_DEFBUTTON2 and 3 move the default to the second or third button. Closing without a button
  // answers IDCANCEL when there is a Cancel button, and otherwise IDOK for a lone OK or IDNO for
  // Yes/No.
  const TCase cases[] = {
      {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Ok | QMessageBox::Cancel, Button::Ok,
       Button::NoButton, IDCANCEL, QMessageBox::Question},
      {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Ok | QMessageBox::Cancel, Button::Cancel,
       Button::Ok, IDOK, QMessageBox::NoIcon},
      {MB_YESNOCANCEL | MB_ICONSTOP, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       Button::Yes, Button::No, IDNO, QMessageBox::Critical},
      {MB_RETRYCANCEL | MB_ICONINFORMATION, QMessageBox::Retry | QMessageBox::Cancel, Button::Retry,
       Button::Retry, IDRETRY, QMessageBox::Information},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
       QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, Button::Ignore, Button::Abort,
       IDABORT, QMessageBox::NoIcon},
      {MB_OK | MB_TASKMODAL, QMessageBox::Ok, Button::Ok, Button::NoButton, IDOK,
       QMessageBox::NoIcon},
      {MB_YESNO | MB_DEFBUTTON2, QMessageBox::Yes | QMessageBox::No, Button::No, Button::NoButton,
       IDNO, QMessageBox::NoIcon},
  };
  for (const TCase& c : cases) {
    // Labels failures with the style value of the case.
    SCOPED_TRACE(c.style);
    TSeenBox seen;
    EXPECT_EQ(ShowBox("text", "Zandorine", c.style, c.press, seen), c.answer);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_EQ(seen.defaultButton, c.defaultButton);
    EXPECT_EQ(seen.icon, c.icon);
  }
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Three empty files: two with the program's extensions and one without an extension.
    for (const char* name : {"a.ens", "b.mdl", "noext"}) {
      QFile file(dir.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  TStr Dir() const { return TStr(dir.path().toUtf8().constData()); }
  QTemporaryDir dir;
};

// Each filter pairs a shown description with semicolon-separated patterns.
const TFileFilter kDocuments[] = {
    {"Ensembles (*.ens)", "*.ens"},
    {"Zandorine files (*.ens)(*.ism)(*.mdl)", "*.ens;*.ism;*.mdl"},
    {"All Files (*.*)", "*.*"},
};

TEST_F(FileDialogTest, OpenShowsTheProgramsFiltersAndReturnsTheChoice) {
  QStringList filters;
  QString title;
  QString shownDir;
  QString selectedFilter;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    title = dialog.windowTitle();
    shownDir = dialog.directory().absolutePath();
    selectedFilter = dialog.selectedNameFilter();
    SaveScreenshot(dialog.grab().toImage(), QStringLiteral("prompter_open"));
    dialog.selectFile(dir.filePath(QStringLiteral("b.mdl")));
    static_cast<QDialog&>(dialog).accept();
  });
  TStr path;
  // The dialog must open in Dir(), with the first filter selected.
  ASSERT_TRUE(QtPrompter().OpenFileDialog({"Open", Dir(), "", kDocuments, ""}, path));
  EXPECT_EQ(title, QStringLiteral("Open"));
  EXPECT_EQ(shownDir, QDir(dir.path()).absolutePath());
  // Semicolons become spaces, the separate bracketed groups merge into one, and "*.*" becomes "*".
  EXPECT_EQ(filters, QStringList({QStringLiteral("Ensembles (*.ens)"),
                                  QStringLiteral("Zandorine files (*.ens *.ism *.mdl)"),
                                  QStringLiteral("All Files (*)")}));
  EXPECT_EQ(selectedFilter, filters[0]);
  EXPECT_EQ(path, TStr(dir.filePath(QStringLiteral("b.mdl")).toUtf8().constData()));

  // Rejecting returns false and leaves the caller's path untouched.
  WhenShown<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
  TStr kept = "unchanged";
  EXPECT_FALSE(QtPrompter().OpenFileDialog({"Open", Dir(), "", kDocuments, ""}, kept));
  EXPECT_EQ(kept, "unchanged");
}

TEST_F(FileDialogTest, SaveProposesTheNameAndAddsTheExtension) {
  QStringList proposed;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    proposed = dialog.selectedFiles();
    dialog.selectFile(QStringLiteral("song"));
    static_cast<QDialog&>(dialog).accept();
  });
  TStr path;
  // The dialog opens in Dir() with only the file name of the proposed path. Because "song" has no
  // extension, ".ens" is added.
  ASSERT_TRUE(QtPrompter().SaveFileDialog(
      {"Save Ensemble", Dir(), "/elsewhere/old.ens", std::span(kDocuments, 1), "ens"}, path));
  ASSERT_EQ(proposed.size(), 1);
  EXPECT_EQ(proposed[0], dir.filePath(QStringLiteral("old.ens")));
  EXPECT_EQ(path, TStr(dir.filePath(QStringLiteral("song.ens")).toUtf8().constData()));
}

TEST(PrompterQtTest, ColourDialogStartsAtTheColourAndReturnsTheChoice) {
  QColor start;
  QColor firstCustom;
  WhenShown<QColorDialog>([&](QColorDialog& dialog) {
    start = dialog.currentColor();
    firstCustom = QColorDialog::customColor(0);
    dialog.setCurrentColor(QColor(10, 20, 30));
    static_cast<QDialog&>(dialog).accept();
  });
  // Red sits in the low byte, then green, then blue.
  unsigned rgb = 0x00E6D7C8;  // red 200, green 215, blue 230
  // The entries seed the dialog's custom colours in order, and the rest stay 0.
  const unsigned custom[16] = {0x00E6D7C8, 0xFFFFFF};
  ASSERT_TRUE(QtPrompter().ChooseColor(rgb, custom));
  EXPECT_EQ(start, QColor(200, 215, 230));
  EXPECT_EQ(firstCustom, QColor(200, 215, 230));
  EXPECT_EQ(rgb, 10u | 20u << 8 | 30u << 16);

  WhenShown<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  // An empty custom list is accepted. Rejecting returns false and leaves `rgb` as it was.
  EXPECT_FALSE(QtPrompter().ChooseColor(rgb, {}));
  EXPECT_EQ(rgb, 10u | 20u << 8 | 30u << 16);
}

TEST(PrompterQtTest, InstallMakesItTheModelsPrompter) {
  // The previous prompter is restored afterwards so that other tests keep theirs.
  IPrompter* before = GetPrompter();
  InstallQtPrompter();
  EXPECT_EQ(GetPrompter(), &QtPrompter());
  SetPrompter(before);
}

}  // namespace
