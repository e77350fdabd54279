// Template dialogs, modal and modeless, and property sheets.
#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cassert>
#include <map>

#include "platform/ui/control.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"

namespace {

std::map<int, const TDialogTemplate*>& Templates() {
  static std::map<int, const TDialogTemplate*> templates;
  return templates;
}

// A top-level widget whose contents (one widget) set its size.
TWindowWidget* MakeWindowWidget(TWindow& window, QWidget* parentWidget, QWidget*& contentsParent) {
  auto* widget = new TWindowWidget(&window, parentWidget, WindowFlagsFor(window.Attr), false);
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  if (window.IsTopLevel()) layout->setSizeConstraint(QLayout::SetFixedSize);
  contentsParent = widget;
  return widget;
}

// The window that `window` belongs to on screen: its owner's top-level widget, or null.
QWidget* OwnerWidget(const TWindow& window) {
  TWindow* owner = window.GetParent();
  return owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
}

// The screen a dialog shows on: its owner's, else the one under its middle, else the primary.
QScreen* ScreenOf(const TWindow& window, const QRect& place) {
  if (QWidget* owner = OwnerWidget(window); owner && owner->screen()) return owner->screen();
  if (QScreen* screen = QGuiApplication::screenAt(place.center())) return screen;
  return QGuiApplication::primaryScreen();
}

QMargins MarginsOf(const QWidget& widget) {
  const QRect outer = widget.frameGeometry();
  const QRect inner = widget.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The frame around a top-level window: what the platform reports for it (its native window is
// made for that) or, where larger, how the owner is framed (a window manager tells a window's
// frame only once it shows).
QMargins FrameMargins(const TWindow& window) {
  QWidget& widget = *window.GetWidget();
  widget.winId();
  const QMargins own = MarginsOf(widget);
  QWidget* owner = OwnerWidget(window);
  if (!owner) return own;
  const QMargins theirs = MarginsOf(*owner);
  return {std::max(own.left(), theirs.left()), std::max(own.top(), theirs.top()),
          std::max(own.right(), theirs.right()), std::max(own.bottom(), theirs.bottom())};
}

// Moves a top-level window, frame and all, wholly onto the available area of its screen; one
// larger than the area keeps its top-left corner there.
void KeepOnScreen(TWindow& window) {
  TWindowWidget* widget = window.GetWidget();
  if (!widget || !window.IsTopLevel()) return;
  const QMargins frame = FrameMargins(window);
  const QRect outer(widget->pos(),
                    widget->size().grownBy(QMargins(0, 0, frame.left() + frame.right(),
                                                    frame.top() + frame.bottom())));
  QScreen* screen = ScreenOf(window, outer);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top()) widget->move(x, y);
}

// Places a top-level window without a place of its own over the middle of its owner, or of the
// screen when it has none; then keeps it on the screen.
void Centre(TWindow& window) {
  TWindowWidget* widget = window.GetWidget();
  if (!widget || !window.IsTopLevel()) return;
  // The size it shows with: polished in the desktop's style, its layout done.
  widget->ensurePolished();
  if (QLayout* layout = widget->layout()) layout->activate();
  widget->adjustSize();
  if (window.Attr.X == CW_USEDEFAULT) {
    QRect over;
    if (QWidget* owner = OwnerWidget(window)) {
      over = owner->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
      over = screen->availableGeometry();
    }
    widget->winId();  // the platform's frame is known from here on
    const QRect frame = widget->frameGeometry();
    if (over.isValid()) widget->move(over.center() - (frame.center() - frame.topLeft()));
  }
  KeepOnScreen(window);
}

// Shows `window` modally and runs until it is closed; returns the value it closed with, or -1
// when it cannot be shown.
int RunModal(TWindow& window, TModalState& modal) {
  modal.result = 0;
  window.Attr.Style &= ~WS_VISIBLE;
  if (!window.Create()) return -1;
  if (TWindowWidget* widget = window.GetWidget(); widget && !modal.result) {
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    QEventLoop running;
    modal.loop = &running;
    modal.running = true;
    running.exec();
    modal.running = false;
    modal.loop = nullptr;
  }
  window.DestroyHandle(modal.result);
  return modal.result;
}

// Ends the modal run with `retVal`, or destroys a modeless window's handle.
void EndRun(TWindow& window, TModalState& modal, int retVal) {
  modal.result = retVal;
  if (modal.running) {
    modal.loop->quit();
  } else {
    window.DestroyHandle(retVal);
  }
}

}  // namespace

void RegisterDialogResources(std::span<const TDialogTemplate> templates) {
  for (const TDialogTemplate& t : templates) Templates()[t.id] = &t;
}

const TDialogTemplate* FindDialogTemplate(int templateId) {
  auto it = Templates().find(templateId);
  return it == Templates().end() ? nullptr : it->second;
}

std::vector<int> RegisteredDialogIds() {
  std::vector<int> ids;
  for (const auto& [id, t] : Templates()) ids.push_back(id);
  return ids;
}

TDialogForm* FormOf(const TDialog& dialog) {
  TWindowWidget* widget = dialog.GetWidget();
  return widget ? widget->findChild<TDialogForm*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* DialogItemWidget(const TDialog& dialog, int id) {
  TDialogForm* form = FormOf(dialog);
  return form ? form->Item(id) : nullptr;
}

// ---- TDialog

TDialog::TDialog() {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  Attr.X = Attr.Y = CW_USEDEFAULT;
}

TDialog::TDialog(TWindow* parent, int id) : TDialog() {
  Init(parent, id);
}

TDialog::~TDialog() {
  DestroyHandle();
}

void TDialog::Init(TWindow* parent, int id) {
  const TDialogTemplate* tmpl = FindDialogTemplate(id);
  assert(tmpl && "dialog template not registered");
  TWindow::Init(parent, tmpl && tmpl->caption ? tmpl->caption : "");
  templateId = id;
  // A template without caption makes a bare window (the start dialog).
  if (tmpl && !tmpl->caption) Attr.Style = WS_POPUP | WS_BORDER | WS_VISIBLE;
}

TWindowWidget* TDialog::CreateWidget(QWidget* parentWidget) {
  const TDialogTemplate* tmpl = FindDialogTemplate(templateId);
  if (!tmpl) return nullptr;
  QWidget* contents = nullptr;
  TWindowWidget* widget = MakeWindowWidget(*this, parentWidget, contents);
  auto* form = new TDialogForm(*this, *tmpl, !IsPage(), contents);
  contents->layout()->addWidget(form);
  // The focus the dialog itself takes (a click on a picture or a text) goes to its form, which
  // answers Esc and Enter; the window's own key handler has nothing to do in a dialog.
  widget->setFocusProxy(form);
  return widget;
}

void TDialog::SetupWindow() {
  if (TDialogForm* form = FormOf(*this)) {
    for (TWindow* child : GetChildren()) {
      auto* control = dynamic_cast<TControl*>(child);
      if (control && control->IsTemplateControl()) control->Attach(form->Item(control->GetId()));
    }
  }
  TWindow::SetupWindow();
  Centre(*this);
}

int TDialog::Execute() {
  return RunModal(*this, modal);
}

void TDialog::CloseWindow(int retVal) {
  if (!IsWindow()) return;
  if (retVal == IDOK && !CanClose()) return;
  EndRun(*this, modal, retVal);
}

void TDialog::EvClose() {
  CloseWindow(IDCANCEL);
}

void TDialog::SetDlgItemText(int id, const TStr& text) {
  QWidget* item = DialogItemWidget(*this, id);
  QString value = QString::fromUtf8(text.CStr());
  if (auto* label = qobject_cast<QLabel*>(item)) label->setText(value);
  if (auto* edit = qobject_cast<QLineEdit*>(item)) edit->setText(value);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) edit->setPlainText(value);
  if (auto* button = qobject_cast<QAbstractButton*>(item)) button->setText(value);
}

TStr TDialog::GetDlgItemText(int id) const {
  QWidget* item = DialogItemWidget(*this, id);
  QString value;
  if (auto* label = qobject_cast<QLabel*>(item)) value = label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(item)) value = edit->text();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) value = edit->toPlainText();
  if (auto* button = qobject_cast<QAbstractButton*>(item)) value = button->text();
  return TStr(value.toUtf8().constData());
}

void TDialog::EnableDlgItem(int id, bool enable) {
  if (QWidget* item = DialogItemWidget(*this, id)) item->setEnabled(enable);
}

// ---- TPropertyPage

TPropertyPage::TPropertyPage(TPropertySheet& sheet, int id) : sheet(sheet) {
  Init(&sheet, id);
  // A child of the sheet's tab, placed by its layout.
  Attr.Style = WS_CHILD | WS_VISIBLE;
  Attr.X = Attr.Y = 0;
}

void TPropertyPage::CloseWindow(int retVal) {
  sheet.CloseWindow(retVal);
}

// ---- TPropertySheet

namespace {

// The place of one page under its tab. Until the page is first shown it is empty, yet it asks
// for the size the page will have, so that the sheet is as large as its largest page from the
// start. The tabs take the height for a width from the slots alone while a page whose height
// follows its width (wrapped text) shows: each slot answers there with its page's height too.
class TPageSlot : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return QWidget::sizeHint().expandedTo(reserved); }
  int heightForWidth(int width) const override {
    return std::max(QWidget::heightForWidth(width), reserved.height());
  }
  QSize reserved;
};

// The size a page on `tmpl` lays out at in `slot`: its form built there, measured and dropped.
QSize PageSize(TPropertyPage& page, const TDialogTemplate& tmpl, QWidget& slot) {
  TDialogForm measured(page, tmpl, false, &slot);
  measured.hide();
  measured.ensurePolished();
  return measured.sizeHint();
}

// The sheet's widget: the tabs, one slot per page (filled when the page is first shown), and
// the OK and Cancel buttons.
class TSheetWidget : public TWindowWidget {
 public:
  TSheetWidget(TPropertySheet* owner, QWidget* parent)
      : TWindowWidget(owner, parent, WindowFlagsFor(owner->Attr), false) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    form = new TButtonForm(this, [owner] { owner->CloseWindow(IDCANCEL); });
    layout->addWidget(form);
    auto* inner = new QVBoxLayout(form);
    tabs = new QTabWidget(form);
    inner->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, form);
    inner->addWidget(buttons);
    form->defaultButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [owner] { owner->CloseWindow(IDOK); });
    connect(buttons, &QDialogButtonBox::rejected, this, [owner] { owner->CloseWindow(IDCANCEL); });
  }
  QWidget* ParentWidgetFor(const TWindow& child) override {
    auto it = pageSlots.find(&child);
    return it == pageSlots.end() ? TWindowWidget::ParentWidgetFor(child) : it->second;
  }
  void AddSlot(TPropertyPage& page) {
    auto* slot = new TPageSlot(tabs);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const TDialogTemplate* tmpl = FindDialogTemplate(page.GetTemplateId())) {
      slot->reserved = PageSize(page, *tmpl, *slot);
    }
    pageSlots[&page] = slot;
    tabs->addTab(slot, QString::fromUtf8(page.GetCaption().CStr()));
  }
  // Puts the page's widget into its slot; Return on the page presses the sheet's OK unless the
  // page has a default button of its own.
  void Fill(TPropertyPage& page) {
    QWidget* slot = pageSlots.at(&page);
    if (!page.GetWidget() || !slot->layout()->isEmpty()) return;
    slot->layout()->addWidget(page.GetWidget());
    TDialogForm* pageForm = FormOf(page);
    if (pageForm && !pageForm->defaultButton) pageForm->defaultButton = form->defaultButton;
  }

  TButtonForm* form;
  QTabWidget* tabs;
  std::map<const TWindow*, TPageSlot*> pageSlots;
};

}  // namespace

TPropertySheet::TPropertySheet(TWindow* parent, const char* title, int startPage)
    : startPage(startPage) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  Attr.X = Attr.Y = CW_USEDEFAULT;
  TWindow::Init(parent, title);
}

TPropertySheet::~TPropertySheet() {
  DestroyHandle();
}

void TPropertySheet::AddPage(TPropertyPage& page) {
  pages.push_back(&page);
}

TWindowWidget* TPropertySheet::CreateWidget(QWidget* parentWidget) {
  auto* widget = new TSheetWidget(this, parentWidget);
  for (TPropertyPage* page : pages) widget->AddSlot(*page);
  QObject::connect(widget->tabs, &QTabWidget::currentChanged, widget,
                   [this](int index) { ShowPage(index); });
  return widget;
}

void TPropertySheet::SetupWindow() {
  // Pages are set up when first shown, not with the sheet.
  if (pages.empty()) return;
  int first = startPage >= 0 && startPage < int(pages.size()) ? startPage : 0;
  SelectPage(first);
  ShowPage(first);
  Centre(*this);
}

void TPropertySheet::SelectPage(int index) {
  auto* widget = static_cast<TSheetWidget*>(GetWidget());
  if (widget && index >= 0 && index < int(pages.size())) widget->tabs->setCurrentIndex(index);
}

void TPropertySheet::ShowPage(int index) {
  auto* widget = static_cast<TSheetWidget*>(GetWidget());
  if (!widget || index < 0 || index >= int(pages.size())) return;
  TPropertyPage& page = *pages[size_t(index)];
  if (!page.IsWindow()) page.Create();
  widget->Fill(page);
  // A page that its set-up made larger than its template grows the sheet: it stays on screen.
  if (widget->isVisible()) {
    widget->layout()->activate();
    KeepOnScreen(*this);
  }
}

int TPropertySheet::Execute() {
  return RunModal(*this, modal);
}

void TPropertySheet::CloseWindow(int retVal) {
  if (!IsWindow()) return;
  if (retVal == IDOK) {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->WasShown() && !pages[i]->CanClose()) {
        SelectPage(int(i));
        return;
      }
    }
    for (TPropertyPage* page : pages) {
      if (page->WasShown()) page->Apply();
    }
  }
  EndRun(*this, modal, retVal);
}

void TPropertySheet::EvClose() {
  CloseWindow(IDCANCEL);
}
