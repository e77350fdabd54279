// Decorated frames, control bars and their gadgets over the toolkit's tool buttons and labels.
#include "platform/ui/decorated_frame.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <cassert>

#include "platform/ui/frame_qt.h"
#include "platform/ui/gdi_qt.h"
#include "platform/ui/string_table.h"

// ---- TGadget

struct TGadget::TImpl {
  QPointer<QWidget> widget;
  bool enabled = true;
  TStr toolTip;
  bool hasToolTip = false;
};

TGadget::TGadget(int id) : id(id), impl(std::make_unique<TImpl>()) {}

// Deleting through the QPointer does nothing when Qt has already deleted the widget with the bar's
// widget, because the pointer is null by then; the bar clears it for control gadgets, whose
// widgets belong to their control windows.
TGadget::~TGadget() {
  delete impl->widget;
}

void TGadget::SetEnabled(bool enabled) {
  impl->enabled = enabled;
  // The flag is kept even without a widget, so that Realize can apply it later.
  if (impl->widget) impl->widget->setEnabled(enabled);
}

bool TGadget::IsEnabled() const {
  return impl->enabled;
}

void TGadget::SetHintText(const TStr& text) {
  // The tip is only the text after the first newline found; a hint without one gives an empty tip,
  // and that still counts as set.
  int newline = text.FindChar('\n', 1);
  impl->toolTip = newline < 0 ? TStr() : text.SubStr(newline + 1, text.Length());
  impl->hasToolTip = true;
  if (impl->widget) impl->widget->setToolTip(QString::fromUtf8(impl->toolTip.CStr()));
}

TStr TGadget::GetToolTip() const {
  // Without a hint, the tip is the string resource with the gadget's id.
  return impl->hasToolTip ? impl->toolTip : LoadToolTip(id);
}

QWidget* TGadget::Widget() const {
  return impl->widget;
}

void TGadget::Realize(QWidget* barWidget) {
  // The guard lets Insert and the bar's SetupWindow both call this without making two widgets.
  if (impl->widget) return;
  impl->widget = MakeWidget(barWidget);
  impl->widget->setEnabled(impl->enabled);
  impl->widget->setToolTip(QString::fromUtf8(GetToolTip().CStr()));
  // The bar's widget must already have its row layout, which TControlBar::CreateWidget makes.
  barWidget->layout()->addWidget(impl->widget);
  // The widget only now exists, so a pressed state or lamp state set earlier shows from here on.
  Refresh();
}

// ---- the kinds

TSeparatorGadget::TSeparatorGadget(int width) : TGadget(0), width(width) {}

QWidget* TSeparatorGadget::MakeWidget(QWidget* barWidget) {
  auto* line = new QFrame(barWidget);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedWidth(width);
  return line;
}

TButtonGadget::TButtonGadget(int bitmapId, int commandId, TType type, bool pressed)
    : TGadget(commandId), bitmapId(bitmapId), type(type), pressed(pressed) {}

QWidget* TButtonGadget::MakeWidget(QWidget* barWidget) {
  auto* button = new QToolButton(barWidget);
  // The resource is named by the id in decimal (bitmap 204 is "204"); the icon keeps the picture's
  // own size.
  QPixmap picture = ResourcePixmap(StrPrintf("%d", bitmapId));
  button->setIcon(QIcon(picture));
  button->setIconSize(picture.size());
  button->setAutoRaise(true);
  button->setCheckable(type == TType::Toggle);
  // The connection's context is the button, so the lambda's `this` is not used once the gadget
  // deletes its button.
  QObject::connect(button, &QToolButton::clicked, button, [this](bool checked) {
    if (type == TType::Toggle) pressed = checked;
    // The command is routed from the frame, as a menu command is.
    TWindow* frame = GetBar() ? GetBar()->GetParent() : nullptr;
    // Nothing is routed when the bar has no parent frame.
    if (frame) frame->RouteCommand(GetId());
  });
  return button;
}

void TButtonGadget::Refresh() {
  // Before Realize the widget is null and qobject_cast gives null, so only the stored value
  // changes.
  if (auto* button = qobject_cast<QToolButton*>(Widget())) button->setChecked(pressed);
}

void TButtonGadget::SetPressed(bool newPressed) {
  // setChecked does not emit clicked, so a state set by the program routes no command.
  pressed = newPressed;
  Refresh();
}

bool TButtonGadget::IsPressed() const {
  return pressed;
}

// A states count of 0 or less becomes 1, so Refresh never divides by zero.
TLampGadget::TLampGadget(int id, int bitmapId, int states)
    : TGadget(id), bitmapId(bitmapId), states(states > 0 ? states : 1) {}

QWidget* TLampGadget::MakeWidget(QWidget* barWidget) {
  return new QLabel(barWidget);
}

void TLampGadget::Refresh() {
  auto* label = qobject_cast<QLabel*>(Widget());
  if (!label) return;
  // The strip holds the states side by side, one cell each.
  QPixmap strip = ResourcePixmap(StrPrintf("%d", bitmapId));
  // A 64-pixel strip with 4 states has 16-pixel cells, and state 2 shows x 32 to 47.
  int cell = strip.width() / states;
  label->setPixmap(strip.copy(cell * state, 0, cell, strip.height()));
}

void TLampGadget::SetState(int newState) {
  if (newState < 0 || newState >= states || newState == state) return;
  state = newState;
  Refresh();
}

// The gadget takes the control's id.
TControlGadget::TControlGadget(TWindow& control) : TGadget(control.Attr.Id), control(control) {}

QWidget* TControlGadget::MakeWidget(QWidget*) {
  if (!control.GetHandle()) control.Create();
  assert(control.GetWidget() && "a control gadget's window is a child of its bar");
  return control.GetWidget();
}

// ---- TControlBar

TControlBar::TControlBar(TWindow* parent) {
  TWindow::Init(parent, nullptr);
  Attr.Style = WS_CHILD | WS_VISIBLE;
}

TControlBar::~TControlBar() {
  // Control windows are child windows of the bar; their gadgets must not delete them.
  for (auto& gadget : gadgets) {
    // This runs before the vector destroys the gadgets, so ~TGadget sees null and leaves the
    // control windows' widgets alone.
    if (dynamic_cast<TControlGadget*>(gadget.get())) gadget->impl->widget = nullptr;
  }
  // Destroying the bar's widget deletes the remaining gadget widgets as its children, which nulls
  // their QPointers.
  DestroyHandle();
}

TWindowWidget* TControlBar::CreateWidget(QWidget* parentWidget) {
  TWindowWidget* widget = TWindow::CreateWidget(parentWidget);
  // Realize adds each gadget to this row, packed to the left and centred vertically.
  auto* row = new QHBoxLayout(widget);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A font set before the window existed is applied here.
  if (hasFont) widget->setFont(MapFont(font));
  return widget;
}

void TControlBar::SetupWindow() {
  TWindow::SetupWindow();
  for (auto& gadget : gadgets) gadget->Realize(GetWidget());
  Relayout();
}

TGadget& TControlBar::Insert(std::unique_ptr<TGadget> gadget) {
  gadget->bar = this;
  gadgets.push_back(std::move(gadget));
  if (GetWidget()) {
    gadgets.back()->Realize(GetWidget());
    Relayout();
  }
  return *gadgets.back();
}

// Separators all have id 0, so asking for 0 can return the first separator.
TGadget* TControlBar::GadgetWithId(int id) const {
  for (const auto& gadget : gadgets) {
    if (gadget->GetId() == id) return gadget.get();
  }
  return nullptr;
}

void TControlBar::SetGadgetFont(const TFontSpec& spec) {
  font = spec;
  hasFont = true;
  // Without a widget, CreateWidget applies the font later.
  if (GetWidget()) GetWidget()->setFont(MapFont(font));
}

void TControlBar::Relayout() {
  TWindow* frame = GetParent();
  if (frame && frame->GetWidget()) frame->GetWidget()->LayoutArea();
}

// ---- TDecoratedFrame

TDecoratedFrame::TDecoratedFrame() = default;

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* client) {
  Init(parent, title, client);
}

void TDecoratedFrame::Insert(TControlBar& bar, TBarLocation location) {
  // The frame becomes the bar's parent, which Relayout and the button commands reach through
  // GetParent.
  bar.SetParent(this);
  // Bars keep their insertion order, which SetupWindow follows when it places them.
  bars.push_back({&bar, location});
  if (GetWidget()) {
    bar.Create();
    PlaceBar(bar, location);
  }
}

void TDecoratedFrame::SetupWindow() {
  TFrameWindow::SetupWindow();
  // PlaceBar skips any bar that has no widget yet.
  for (auto& [bar, location] : bars) PlaceBar(*bar, location);
}

void TDecoratedFrame::PlaceBar(TControlBar& bar, TBarLocation location) {
  // The frame's widget is taken to be a TFrameWidget.
  auto* frameWidget = static_cast<TFrameWidget*>(GetWidget());
  if (frameWidget && bar.GetWidget())
    frameWidget->AddBar(bar.GetWidget(), location == TBarLocation::Top);
}

void TDecoratedFrame::EnableGadgets() {
  for (auto& [bar, location] : bars) {
    for (const auto& gadget : bar->GetGadgets()) {
      // Only buttons are asked; separators, lamps and controls keep their state.
      if (!dynamic_cast<TButtonGadget*>(gadget.get())) continue;
      TCommandEnabler enabler(gadget->GetId());
      RouteCommandEnable(enabler);
      gadget->SetEnabled(enabler.IsEnabled());
    }
  }
}
