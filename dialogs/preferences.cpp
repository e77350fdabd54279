// The preferences sheet and its four pages.
#include "dialogs/preferences.h"

#include <array>

#include "base/prompter.h"
#include "dialogs/dlg.h"
#include "dialogs/dlg_ctrl.h"
#include "dialogs/structure_prefs.h"
#include "model/audio_in_out.h"
#include "model/decimal_text.h"
#include "model/ensemble.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "resources/control_ids.h"

namespace {

// A text edit of the page's template with the template's limit.
TEdit* PageEdit(TPrpPage& page, int id) {
  // The edit becomes a child of the page, and its text limit is looked up in the page's own
  // template under the same control id.
  return new TEdit(&page, id, DialogItemLimit(page.GetTemplateId(), id));
}

// Undo modes and the radio buttons that stand for them.
constexpr int kNoUndo = 0, kImportantUndo = 1, kAllUndo = 2;

// Whether the number field `edit` of `page` holds a whole number; refuses it otherwise, with
// the focus there and a message that names the field.
bool HoldsWholeNumber(TPrpPage& page, TEdit& edit) {
  // Only the success of the read matters here; the parsed value is dropped, and TransferOut reads
  // the text again.
  int value = 0;
  if (ReadWholeDecimal(edit.GetText(), value)) return true;
  // When the template has no item for this control, the message is built without the field's
  // caption.
  const TDialogItem* item = FindDialogItem(page.GetTemplateId(), edit.GetId());
  RefuseEdit(edit, NotANumberText(item ? item->text : "", true));
  return false;
}

}  // namespace

// --- Directories ---------------------------------------------------------------------------------

TDirPage::TDirPage(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs)
    : TPrpPage(sheet, kDlgPrefDirectories),
      ensemble(ensemble),
      prefs(prefs),
      instruments(PageEdit(*this, kIdcPrefInstruments)),
      macros(PageEdit(*this, kIdcPrefMacros)) {}

void TDirPage::SetupWindow() {
  TPrpPage::SetupWindow();
  instruments->SetText(prefs.GetLibraryFolder(kFileInstrument));
  macros->SetText(prefs.GetLibraryFolder(kFileMacro));
}

// Both folders are compared before anything is written. When neither changed, there are no
// registry writes and no menu rebuild. When either changed, both are replaced and the menus are
// rebuilt once.
void TDirPage::TransferOut() {
  const TStr newInstruments = instruments->GetText();
  const TStr newMacros = macros->GetText();
  if (newInstruments == prefs.GetLibraryFolder(kFileInstrument) &&
      newMacros == prefs.GetLibraryFolder(kFileMacro)) {
    return;
  }
  prefs.SetLibraryFolders(newInstruments, newMacros);
  WriteRegStr("MacroPath", newMacros);
  WriteRegStr("InstrPath", newInstruments);
  prefs.RefreshLibraryMenus(ensemble.GetRoot());
}

// --- Appearance ----------------------------------------------------------------------------------

TAppearancePage::TAppearancePage(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs)
    : TPrpPage(sheet, kDlgPrefAppearance),
      ensemble(ensemble),
      prefs(prefs),
      color(prefs.GetBkColor()) {}

// The colour dialog gets 16 custom slots: the colour being edited first, then 15 whites. A
// cancelled dialog leaves `color` as it was. Nothing reaches the prefs until TransferOut.
void TAppearancePage::CmChange() {
  std::array<unsigned, 16> custom;
  custom.fill(0xFFFFFFu);
  custom[0] = color;
  unsigned chosen = color;
  if (GetPrompter()->ChooseColor(chosen, custom)) color = chosen;
}

// This changes only the page's copy of the colour. The default is applied on OK, like a chosen
// colour.
void TAppearancePage::CmReset() {
  color = prefs.GetDefaultBkColor();
}

void TAppearancePage::TransferOut() {
  // An unchanged colour returns early, so the structure windows are not updated for nothing.
  if (color == prefs.GetBkColor()) return;
  prefs.SetBkColor(color);
  prefs.UpdateStructureColors(ensemble.GetRoot());
}

const TResponseTable<TAppearancePage>::TEntry TAppearancePage::Table[] = {
    TResponseTable<TAppearancePage>::Command<&TAppearancePage::CmChange>(kIdcPrefColorChange),
    TResponseTable<TAppearancePage>::Command<&TAppearancePage::CmReset>(kIdcPrefColorReset),
};

// Command lookups go through Table, with TPrpPage passed as the base for the search.
bool TAppearancePage::Find(TEventInfo& info) {
  return FindInTables<TPrpPage>(this, Table, info);
}

// --- Files ---------------------------------------------------------------------------------------

TFilePage::TFilePage(TPrpSheet& sheet, KEnsemble& ensemble)
    : TPrpPage(sheet, kDlgPrefFiles),
      ensemble(ensemble),
      backups(new TCheckBox(this, kIdcPrefBackups)),
      reload(new TCheckBox(this, kIdcPrefReload)),
      openPanels(new TCheckBox(this, kIdcPrefOpenPanels)),
      noUndo(new TRadioButton(this, kIdcPrefNoUndo)),
      importantUndo(new TRadioButton(this, kIdcPrefImportantUndo)),
      allUndo(new TRadioButton(this, kIdcPrefAllUndo)),
      undoNumber(PageEdit(*this, kIdcPrefUndoNumber)) {}

void TFilePage::SetupWindow() {
  TPrpPage::SetupWindow();
  backups->SetCheck(KSModul::GetCreateBackups());
  reload->SetCheck(KSModul::GetReloadLastEns());
  openPanels->SetCheck(KSModul::GetOpenPanelWhenLoadEns());
  // Each radio button is checked only for its own mode. A stored type outside 0..2 leaves all
  // three unchecked.
  const int type = ensemble.GetUndoType();
  noUndo->SetCheck(type == kNoUndo);
  importantUndo->SetCheck(type == kImportantUndo);
  allUndo->SetCheck(type == kAllUndo);
  undoNumber->SetText(DecimalText(ensemble.GetUndoNumber()));
}

bool TFilePage::CanClose() {
  // The base CanClose is asked only once the undo depth reads as a whole number.
  return HoldsWholeNumber(*this, *undoNumber) && TPrpPage::CanClose();
}

void TFilePage::TransferOut() {
  KSModul::SetCreateBackups(backups->GetCheck());
  KSModul::SetReloadLastEns(reload->GetCheck());
  KSModul::SetOpenPanelWhenLoadEns(openPanels->GetCheck());
  // The radio buttons are tested in order. If neither of the first two is checked, the result is
  // kAllUndo, even when no button is checked at all.
  ensemble.SetUndoType(noUndo->GetCheck()          ? kNoUndo
                       : importantUndo->GetCheck() ? kImportantUndo
                                                   : kAllUndo);
  // CanClose has already refused any text that is not a whole number, so ReadDecimal sees a valid
  // number here.
  ensemble.SetUndoNumber(ReadDecimal(undoNumber->GetText()));
}

// --- Processor usage -----------------------------------------------------------------------------

TUsagePage::TUsagePage(TPrpSheet& sheet, KEnsemble& ensemble)
    : TPrpPage(sheet, kDlgPrefUsage),
      ensemble(ensemble),
      maxUsage(PageEdit(*this, kIdcPrefMaxUsage)) {}

void TUsagePage::SetupWindow() {
  TPrpPage::SetupWindow();
  maxUsage->SetText(DecimalText(ensemble.GetAudioInOut().GetMaxUsage()));
}

bool TUsagePage::CanClose() {
  // Same order as the Files page: the number check comes first, then the base check.
  return HoldsWholeNumber(*this, *maxUsage) && TPrpPage::CanClose();
}

void TUsagePage::TransferOut() {
  ensemble.GetAudioInOut().SetMaxUsage(ReadDecimal(maxUsage->GetText()));
}

// --- The sheet -----------------------------------------------------------------------------------

void AddPreferencesPages(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs) {
  // The pages are added in this order: Directories, Appearance, Files, Processor Usage. Each page
  // is allocated here and handed to the sheet.
  sheet.AddPage(*new TDirPage(sheet, ensemble, prefs));
  sheet.AddPage(*new TAppearancePage(sheet, ensemble, prefs));
  sheet.AddPage(*new TFilePage(sheet, ensemble));
  sheet.AddPage(*new TUsagePage(sheet, ensemble));
}

void RunPreferencesSheet(TWindow* parent, KEnsemble& ensemble, IStructurePrefs& prefs) {
  // The sheet lives on the stack for the duration of the modal run only.
  TPrpSheet sheet(parent, "Preferences");
  AddPreferencesPages(sheet, ensemble, prefs);
  sheet.Execute();
}
