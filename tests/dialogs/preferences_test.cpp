// The preferences sheet: pages that were never shown write nothing, the folders only when
// changed (both, with one rebuild of the library menus), the background by Reset and Change
// only on OK, the file and undo options, and the usage limit, numbers read as typed.
#include "dialogs/preferences.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "dialogs/structure_prefs.h"
#include "model/audio_in_out.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "settings_fixture.h"
#include "tests/ui_test_main.h"

namespace {

class TRecordingPrefs final : public IStructurePrefs {
 public:
  unsigned GetBkColor() const override { return color; }
  void SetBkColor(unsigned rgb) override {
    color = rgb;
    ++colorsSet;
  }
  unsigned GetDefaultBkColor() const override { return 0x00D8E9ECu; }
  TStr GetLibraryFolder(TFileKind kind) const override {
    return kind == kFileMacro ? macros : instruments;
  }
  void SetLibraryFolders(const TStr& i, const TStr& m) override {
    instruments = i;
    macros = m;
  }
  void RefreshLibraryMenus(KSModul&) override { ++menuRebuilds; }
  void UpdateStructureColors(KSModul&) override { ++colorUpdates; }

  unsigned color = 0x00334455u;
  TStr instruments = "/lib/instruments";
  TStr macros = "/lib/macros";
  int colorsSet = 0;
  int menuRebuilds = 0;
  int colorUpdates = 0;
};

enum { kDirectories, kAppearance, kFiles, kUsage };

class PreferencesTest : public SettingsFixture {
 protected:
  // Runs the sheet over `owner`; `script` gets it while it is open and closes it. Returns the
  // value it closed with.
  int Run(const std::function<void(TPrpSheet&)>& script, TWindow* owner = nullptr) {
    TPrpSheet sheet(owner, "Preferences");
    AddPreferencesPages(sheet, ensemble, prefs);
    pages.clear();
    for (TWindow* child : sheet.GetChildren()) {
      if (auto* page = dynamic_cast<TPrpPage*>(child)) pages.push_back(page);
    }
    EXPECT_EQ(pages.size(), 4u);
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ran = true;
      script(sheet);
    });
    const int result = sheet.Execute();
    EXPECT_TRUE(ran);
    return result;
  }
  // Shows page `index` of the open sheet.
  TPrpPage& Show(TPrpSheet& sheet, int index) {
    sheet.SelectPage(index);
    QApplication::processEvents();
    return *pages[index];
  }
  static void Type(TPrpPage& page, int id, const char* text) {
    qobject_cast<QLineEdit*>(DialogItemWidget(page, id))->setText(QString::fromUtf8(text));
  }
  static QAbstractButton* Button(TPrpPage& page, int id) {
    return qobject_cast<QAbstractButton*>(DialogItemWidget(page, id));
  }

  TRecordingPrefs prefs;
  std::vector<TPrpPage*> pages;
};

TEST_F(PreferencesTest, PagesShowTheCurrentSettings) {
  const char* const names[] = {"preferences-directories", "preferences-appearance",
                               "preferences-files", "preferences-usage"};
  ensemble.SetUndoNumber(35);
  KSModul::SetReloadLastEns(false);
  Run([&](TPrpSheet& sheet) {
    for (int i = 0; i < 4; ++i) {
      Show(sheet, i);
      EXPECT_TRUE(SaveScreenshot(sheet.GetWidget()->grab().toImage(), names[i]));
    }
    EXPECT_EQ(
        qobject_cast<QLineEdit*>(DialogItemWidget(*pages[kDirectories], kIdcPrefMacros))->text(),
        "/lib/macros");
    EXPECT_TRUE(Button(*pages[kFiles], kIdcPrefBackups)->isChecked());
    EXPECT_FALSE(Button(*pages[kFiles], kIdcPrefReload)->isChecked());
    EXPECT_TRUE(Button(*pages[kFiles], kIdcPrefAllUndo)->isChecked());
    EXPECT_FALSE(Button(*pages[kFiles], kIdcPrefImportantUndo)->isChecked());
    EXPECT_EQ(
        qobject_cast<QLineEdit*>(DialogItemWidget(*pages[kFiles], kIdcPrefUndoNumber))->text(),
        "35");
    EXPECT_EQ(qobject_cast<QLineEdit*>(DialogItemWidget(*pages[kUsage], kIdcPrefMaxUsage))->text(),
              "90");
    sheet.CloseWindow(IDCANCEL);
  });
}

TEST_F(PreferencesTest, OkWithOnlyTheFirstPageShownAndNothingChangedWritesNothing) {
  ensemble.SetUndoNumber(35);
  Run([](TPrpSheet& sheet) { sheet.CloseWindow(IDOK); });
  EXPECT_EQ(ReadRegStr("MacroPath", "none"), "none");
  EXPECT_EQ(ReadRegStr("InstrPath", "none"), "none");
  EXPECT_EQ(ReadRegInt("CreateBackups", -7), -7);
  EXPECT_EQ(prefs.menuRebuilds, 0);
  EXPECT_EQ(prefs.colorsSet, 0);
  EXPECT_EQ(ensemble.GetUndoType(), 2);
  EXPECT_EQ(ensemble.GetUndoNumber(), 35);
}

TEST_F(PreferencesTest, OneChangedFolderWritesBothAndRebuildsTheMenusOnce) {
  Run([&](TPrpSheet& sheet) {
    Type(*pages[kDirectories], kIdcPrefMacros, "/new/macros");
    sheet.CloseWindow(IDOK);
  });
  EXPECT_EQ(ReadRegStr("MacroPath", "none"), "/new/macros");
  EXPECT_EQ(ReadRegStr("InstrPath", "none"), "/lib/instruments");
  EXPECT_EQ(prefs.macros, "/new/macros");
  EXPECT_EQ(prefs.menuRebuilds, 1);
}

TEST_F(PreferencesTest, FolderEditsTakeWhatIsReadBack) {
  Run([&](TPrpSheet& sheet) {
    auto* edit =
        qobject_cast<QLineEdit*>(DialogItemWidget(*pages[kDirectories], kIdcPrefInstruments));
    EXPECT_EQ(edit->maxLength(), 998);
    sheet.CloseWindow(IDCANCEL);
  });
}

TEST_F(PreferencesTest, ResetTakesEffectOnOkOnly) {
  for (int close : {IDCANCEL, IDOK}) {
    Run([&](TPrpSheet& sheet) {
      Button(Show(sheet, kAppearance), kIdcPrefColorReset)->click();
      sheet.CloseWindow(close);
    });
  }
  EXPECT_EQ(prefs.colorsSet, 1);
  EXPECT_EQ(prefs.color, 0x00D8E9ECu);
  EXPECT_EQ(prefs.colorUpdates, 1);
}

TEST_F(PreferencesTest, ChangeOffersTheKeptColourAndFifteenWhites) {
  prompter.chosen = 0x00102030u;
  Run([&](TPrpSheet& sheet) {
    Button(Show(sheet, kAppearance), kIdcPrefColorChange)->click();
    sheet.CloseWindow(IDOK);
  });
  EXPECT_EQ(prompter.offered, 0x00334455u);
  std::vector<unsigned> custom(16, 0xFFFFFFu);
  custom[0] = 0x00334455u;
  EXPECT_EQ(prompter.custom, custom);
  EXPECT_EQ(prefs.color, 0x00102030u);
  EXPECT_EQ(prefs.colorUpdates, 1);

  prompter.chosen.reset();  // the colour dialog cancelled: nothing to set
  Run([&](TPrpSheet& sheet) {
    Button(Show(sheet, kAppearance), kIdcPrefColorChange)->click();
    sheet.CloseWindow(IDOK);
  });
  EXPECT_EQ(prefs.colorsSet, 1);
}

struct TFilesCase {
  const char* depth;
  int expectedDepth;
};

TEST_F(PreferencesTest, FilesPageStoresOptionsUndoModeAndDepth) {
  const TFilesCase cases[] = {{"4294967297", 1000}, {" 12 ", 12}, {"-5", 0}};
  for (const TFilesCase& c : cases) {
    ensemble.SetUndoType(2);
    Run([&](TPrpSheet& sheet) {
      TPrpPage& page = Show(sheet, kFiles);
      Button(page, kIdcPrefBackups)->click();  // backups off
      Button(page, kIdcPrefImportantUndo)->click();
      Type(page, kIdcPrefUndoNumber, c.depth);
      sheet.CloseWindow(IDOK);
    });
    EXPECT_EQ(ensemble.GetUndoType(), 1) << c.depth;
    EXPECT_EQ(ensemble.GetUndoNumber(), c.expectedDepth) << c.depth;
    EXPECT_FALSE(KSModul::GetCreateBackups());
    EXPECT_EQ(ReadRegInt("CreateBackups", -7), 0);
    EXPECT_EQ(ReadRegInt("ReloadLastEns", -7), 1);
    KSModul::SetCreateBackups(true);
  }
  EXPECT_TRUE(prompter.texts.empty());
}

// A number field that is not wholly a number keeps the sheet open on its page with the focus
// in the field, and nothing is written until a number stands there. The usage limit is refused
// as the undo depth is: read as 0 it would cut every instrument to its fewest voices.
TEST_F(PreferencesTest, ANumberFieldThatIsNoNumberIsRefused) {
  struct TField {
    int page;
    int id;
    const char* message;
    int (*stored)(KEnsemble&);
  };
  const TField fields[] = {
      {kFiles, kIdcPrefUndoNumber, "Value of 'Number of Undos' has to be a whole number.",
       [](KEnsemble& e) { return e.GetUndoNumber(); }},
      {kUsage, kIdcPrefMaxUsage,
       "Value of 'Maximum processor usage in %' has to be a whole number.",
       [](KEnsemble& e) { return e.GetAudioInOut().GetMaxUsage(); }},
  };
  for (const TField& field : fields) {
    for (const char* text : {"abc", "12abc", "", "1.5", "nan"}) {
      ensemble.SetUndoNumber(35);
      ensemble.SetUndoType(2);
      prompter.texts.clear();
      Run([&](TPrpSheet& sheet) {
        Show(sheet, kDirectories);
        Button(Show(sheet, kFiles), kIdcPrefImportantUndo)->click();
        TPrpPage& page = Show(sheet, field.page);
        Type(page, field.id, text);
        Show(sheet, kDirectories);
        sheet.CloseWindow(IDOK);
        EXPECT_EQ(sheet.GetResult(), 0) << text;  // still running
        EXPECT_EQ(sheet.GetWidget()->focusWidget(), DialogItemWidget(page, field.id)) << text;
        Type(page, field.id, "20");
        sheet.CloseWindow(IDOK);
        EXPECT_EQ(sheet.GetResult(), IDOK) << text;
      });
      EXPECT_EQ(prompter.texts, std::vector<std::string>{field.message}) << text;
      EXPECT_EQ(field.stored(ensemble), 20) << text;
      EXPECT_EQ(ensemble.GetUndoType(), 1) << text;
    }
  }
}

TEST_F(PreferencesTest, UsageLimitReadAsTyped) {
  const TFilesCase cases[] = {{"-5", 0}, {"75", 75}, {" 60 ", 60}};
  for (const TFilesCase& c : cases) {
    Run([&](TPrpSheet& sheet) {
      Type(Show(sheet, kUsage), kIdcPrefMaxUsage, c.depth);
      sheet.CloseWindow(IDOK);
    });
    EXPECT_EQ(ensemble.GetAudioInOut().GetMaxUsage(), c.expectedDepth) << c.depth;
  }
  EXPECT_TRUE(prompter.texts.empty());
}

// Opened over a main window at the bottom of the screen, the sheet has the size of its largest
// page from the start and keeps it, wholly on the screen, on every page, whichever pages were
// shown before (a page never shown asks for its room as well).
TEST_F(PreferencesTest, TheSheetKeepsTheSizeOfItsLargestPageOnScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TWindow owner(nullptr);
  owner.Attr.Style = WS_POPUP | WS_VISIBLE;
  owner.Attr.X = area.left() + 40;
  owner.Attr.Y = area.bottom() - 60;
  owner.Attr.W = 300;
  owner.Attr.H = 40;
  ASSERT_TRUE(owner.Create());
  const std::vector<int> orders[] = {
      {kDirectories, kAppearance, kFiles, kUsage}, {kUsage}, {kFiles, kDirectories}};
  for (const std::vector<int>& order : orders) {
    Run(
        [&](TPrpSheet& sheet) {
          const QSize opened = sheet.GetWidget()->size();
          for (int i : order) {
            TPrpPage& page = Show(sheet, i);
            EXPECT_EQ(sheet.GetWidget()->size(), opened) << i;
            EXPECT_TRUE(area.contains(sheet.GetWidget()->frameGeometry())) << i;
            EXPECT_GE(page.GetWidget()->height(), page.GetWidget()->sizeHint().height()) << i;
          }
          sheet.CloseWindow(IDCANCEL);
        },
        &owner);
  }
}

// On every page Return is OK and Esc is Cancel, wherever the focus stands in the page: a choice
// made on the Files page is stored by Return and left by Esc. (99: the key left the sheet open.)
TEST_F(PreferencesTest, ReturnIsOkAndEscIsCancelOnEveryPage) {
  struct TPageKey {
    int page;
    int control;  // 0: the page itself
  };
  const TPageKey places[] = {{kDirectories, kIdcPrefInstruments},
                             {kAppearance, 0},
                             {kFiles, kIdcPrefImportantUndo},
                             {kFiles, kIdcPrefUndoNumber},
                             {kUsage, kIdcPrefMaxUsage}};
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    for (const TPageKey& place : places) {
      ensemble.SetUndoType(2);
      const int result = Run([&](TPrpSheet& sheet) {
        Button(Show(sheet, kFiles), kIdcPrefImportantUndo)->click();
        TPrpPage& page = Show(sheet, place.page);
        QWidget* target = place.control ? DialogItemWidget(page, place.control) : FormOf(page);
        QTest::keyClick(target, key);
        if (sheet.GetResult() == 0) sheet.CloseWindow(99);
      });
      const bool ok = key == Qt::Key_Return;
      EXPECT_EQ(result, ok ? IDOK : IDCANCEL) << place.page << " " << place.control;
      EXPECT_EQ(ensemble.GetUndoType(), ok ? 1 : 2) << place.page << " " << place.control;
    }
  }
  EXPECT_TRUE(prompter.texts.empty());
}

}  // namespace
