// Message boxes, file dialogs and the colour dialog on the toolkit's standard dialogs.
#include "platform/ui/prompter_qt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// Converts through UTF-8 both ways, so the toolkit strings and TStr agree on any non-ASCII text.
QString ToQString(const TStr& text) {
  return QString::fromUtf8(text.CStr());
}
TStr FromQString(const QString& text) {
  return TStr(text.toUtf8().constData());
}

// The toolkit's button for a button id.
QMessageBox::StandardButton StandardButtonOf(int id) {
  // Maps our button ids to the toolkit's buttons, and MessageBox maps the exec result back through
  // this same function, so each id must map to a distinct button.
  switch (id) {
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      // Any other id, IDOK among them, becomes Ok.
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      // Icon bits outside the four known values give a box with no icon.
      return QMessageBox::NoIcon;
  }
}

// "Zandorine files (*.ens)(*.ism)" with "*.ens;*.ism" becomes
// "Zandorine files (*.ens *.ism)": the toolkit reads the patterns from the last parentheses.
QString ToQFilter(const TFileFilter& filter) {
  // Strips every parenthesised group at the end of the description, with its spaces, so the
  // rebuilt list is the only one left. For example, "Text (*.txt)" with pattern "*.txt;*.*"
  // becomes "Text (*.txt *)".
  static const QRegularExpression trailingGroups(QStringLiteral("\\s*(\\([^()]*\\)\\s*)+$"));
  QString description = QString::fromUtf8(filter.description).remove(trailingGroups);
  QStringList patterns = QString::fromUtf8(filter.pattern).split(';', Qt::SkipEmptyParts);
  for (QString& pattern : patterns) {
    pattern = pattern.trimmed();
    // "*.*" is turned into the toolkit's plain "*" for any file.
    if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
  }
  return description + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
}

// Runs a file dialog that the caller has set up for opening or saving; see OpenFileDialog.
bool RunFileDialog(QFileDialog& dialog, const TFileDialogRequest& request, TStr& path) {
  dialog.setWindowTitle(ToQString(request.title));
  QStringList names;
  for (const TFileFilter& filter : request.filters) names << ToQFilter(filter);
  // With no filters the dialog keeps its own default filter.
  if (!names.isEmpty()) dialog.setNameFilters(names);
  // Cancelling, or accepting with nothing selected, leaves `path` unchanged and returns false.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = FromQString(dialog.selectedFiles().first());
  return true;
}

}  // namespace

int TQtPrompter::MessageBox(const TStr& text, const TStr& caption, unsigned style) {
  QMessageBox box;
  box.setWindowTitle(ToQString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  box.setIcon(IconOf(style));
  // Buttons are added in the order given, and the one equal to the default id is marked as the
  // default.
  std::span<const int> buttons = MessageBoxButtons(style);
  int defaultId = DefaultButtonId(style);
  for (int id : buttons) {
    box.addButton(StandardButtonOf(id));
    if (id == defaultId) box.setDefaultButton(StandardButtonOf(id));
  }
  // Modality first: setting it resets the window flags.
  box.setWindowModality(Qt::ApplicationModal);
  if (style & MB_TOPMOST) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (style & MB_SETFOREGROUND) {
    // The box is shown, raised and activated before exec, so it comes to the front at once.
    box.show();
    box.raise();
    box.activateWindow();
  }
  // exec returns the standard button that was clicked. The loop below maps it back to our id.
  int result = box.exec();
  for (int id : buttons) {
    if (result == StandardButtonOf(id)) return id;
  }
  // Closed without a button: the Cancel answer where there is one, else the default.
  for (int id : buttons) {
    if (id == IDCANCEL) return IDCANCEL;
  }
  return defaultId;
}

bool TQtPrompter::OpenFileDialog(const TFileDialogRequest& request, TStr& path) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Uses the toolkit's own dialog rather than the platform's native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!request.directory.IsEmpty()) dialog.setDirectory(ToQString(request.directory));
  return RunFileDialog(dialog, request, path);
}

bool TQtPrompter::SaveFileDialog(const TFileDialogRequest& request, TStr& path) {
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!request.defaultExtension.IsEmpty()) {
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
  }
  // Only the name part is proposed; the dialog opens in the request's folder.
  if (!request.directory.IsEmpty()) dialog.setDirectory(ToQString(request.directory));
  // Keeps only the text after the last '/' or '\'. For example, "dir\\song.txt" proposes
  // "song.txt".
  dialog.selectFile(
      ToQString(request.fileName).section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
  return RunFileDialog(dialog, request, path);
}

bool TQtPrompter::ChooseColor(unsigned& rgb, std::span<const unsigned> customColors) {
  // rgb keeps red in bits 0–7, green in bits 8–15 and blue in bits 16–23. For example, 0x0000FF is
  // pure red.
  auto toQColor = [](unsigned c) { return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); };
  // Extra custom colours beyond the dialog's slots are ignored. The slots are process-wide, so the
  // values stay set after the dialog closes.
  int count = std::min<int>(int(customColors.size()), QColorDialog::customCount());
  for (int i = 0; i < count; ++i) QColorDialog::setCustomColor(i, toQColor(customColors[i]));
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor(toQColor(rgb));
  if (dialog.exec() != QDialog::Accepted) return false;
  QColor chosen = dialog.selectedColor();
  // Packs the choice back into the same byte order that toQColor reads.
  rgb = unsigned(chosen.red()) | unsigned(chosen.green()) << 8 | unsigned(chosen.blue()) << 16;
  return true;
}

TQtPrompter& QtPrompter() {
  // One shared instance, created on first use.
  static TQtPrompter prompter;
  return prompter;
}

void InstallQtPrompter() {
  // Hands that shared instance to SetPrompter.
  SetPrompter(&QtPrompter());
}
