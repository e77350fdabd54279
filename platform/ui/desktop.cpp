// The toolkit's desktop and the replaceable one in use.
#include "platform/ui/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QCursor>
#include <QScreen>
#include <QStyle>

namespace {

class TQtDesktop : public IDesktop {
 public:
  TPoint GetCursorPos() override {
    QPoint pos = QCursor::pos();
    return TPoint(pos.x(), pos.y());
  }

  int GetSystemMetrics(int index) override {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect full = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    QRect work = screen ? screen->availableGeometry() : full;
    // Without a primary screen, a 1024 by 768 screen is assumed, and its work area is the whole of
    // it.
    switch (index) {
      case SM_CXSCREEN:
        return full.width();
      case SM_CYSCREEN:
        return full.height();
      case SM_CXVSCROLL:
      case SM_CYHSCROLL:
        // Both scroll bar thicknesses come from the style's single extent.
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
      case SM_CYCURSOR:
        return 32;  // the cursor cell of the X11 default theme
      case SM_CXFULLSCREEN:
        return work.width();
      case SM_CYFULLSCREEN:
        return work.height();
      default:
        return 0;
    }
  }

  bool IsOnScreen(const TRect& rect) override {
    const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
    // Overlapping any screen by even one pixel counts; an empty rect intersects nothing and so
    // gives false.
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->geometry().intersects(wanted)) return true;
    }
    return false;
  }

  bool OpenDocument(const TStr& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path.CStr())));
  }
};

TQtDesktop qtDesktop;
// Null means the toolkit's desktop answers.
IDesktop* installed = nullptr;

}  // namespace

IDesktop* SetDesktop(IDesktop* desktop) {
  // When none is installed, the toolkit's desktop is returned, so passing the result back to
  // SetDesktop restores the same answers.
  IDesktop* old = installed ? installed : &qtDesktop;
  installed = desktop;
  return old;
}

IDesktop& Desktop() {
  return installed ? *installed : qtDesktop;
}
