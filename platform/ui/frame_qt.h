// The toolkit side of frame windows, private to platform/ui: the frame's widget with its menu
// bar and the control bars of decorated frames above and below the client area.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/menu_qt.h"
#include "platform/ui/window_qt.h"

class QMenuBar;

class TFrameWidget : public TWindowWidget {
 public:
  TFrameWidget(TWindow* owner, QWidget* parent, Qt::WindowFlags flags)
      : TWindowWidget(owner, parent, flags, true) {}
  // The binding goes before the bar and its pop-ups, which the widget's base deletes.
  ~TFrameWidget() override { binding.reset(); }

  // Shows `menu` in the bar, making bar and binding on first use.
  void ShowMenu(const TMenuPtr& menu, const std::function<TMenuHooks()>& makeHooks);
  void RefreshMenu();
  // Places a control bar's widget above (top) or below the client area, after those before.
  void AddBar(QWidget* bar, bool top);
  // Grows a window to the size its menu and bars want and sets its least size (below).
  void FitBars();
  // Control bars sit in the frame, outside the client area.
  QWidget* ParentWidgetFor(const TWindow& child) override;

 protected:
  QMargins ReservedMargins() const override;
  void LayoutReserved(const QRect& inside) override;

 private:
  struct TBarPlace {
    QPointer<QWidget> bar;
    bool top;
  };
  int BarHeight(bool top) const;

  QMenuBar* menuBar = nullptr;
  std::unique_ptr<TMenuBarBinding> binding;
  std::vector<TBarPlace> bars;
};
