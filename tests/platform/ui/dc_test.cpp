// Device contexts: lines, fills, text placement and backgrounds, images, clipping and fonts,
// checked pixel by pixel on bitmaps and on a painted widget.
#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontInfo>
#include <QPaintEvent>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "platform/ui/dc_qt.h"
#include "platform/ui/gdi_qt.h"
#include "tests/platform/ui/pixels.h"
#include "tests/ui_test_main.h"

namespace {

constexpr TColorRef kWhite = Rgb(255, 255, 255);
constexpr TColorRef kBlack = Rgb(0, 0, 0);
constexpr TColorRef kRed = Rgb(255, 0, 0);
constexpr TColorRef kBlue = Rgb(0, 0, 255);
constexpr TColorRef kYellow = Rgb(255, 255, 0);

void Save(const TBitmap& bitmap, const char* name) {
  EXPECT_TRUE(SaveScreenshot(bitmap.Impl().image, QString::fromUtf8(name)));
}

const TFontSpec kDialogFont{"MS Sans Serif", 8, 6};

TEST(DcTest, LinesLeaveTheirEndPointOutAndMoveThePen) {
  TBitmap bitmap(20, 12, kWhite);
  {
    TBitmapDC dc(bitmap);
    dc.SelectPen(TPen{kRed});
    dc.MoveTo(2, 2);
    dc.LineTo(10, 2);  // x 2..9
    EXPECT_EQ(dc.GetCurrentPosition(), TPoint(10, 2));
    dc.LineTo(10, 8);  // y 2..7 at x 10
    const TPoint corners[] = {{14, 2}, {14, 6}, {18, 6}};
    dc.Polyline(corners);
    EXPECT_EQ(dc.GetCurrentPosition(), TPoint(10, 8));  // Polyline keeps the pen
    dc.SelectPen(TPen{kBlue, 1, TPenStyle::Null});
    dc.LineTo(0, 0);  // moves without drawing
    EXPECT_EQ(dc.GetCurrentPosition(), TPoint(0, 0));
  }
  Save(bitmap, "dc_lines");
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 2, 20, 3)), 8 + 1 + 1);  // row 2: x 2..10, 14
  EXPECT_EQ(bitmap.Pixel(9, 2), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 7), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 8), kWhite);
  EXPECT_EQ(bitmap.Pixel(17, 6), kRed);
  EXPECT_EQ(bitmap.Pixel(18, 6), kWhite);
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(0, 0, 20, 12)), 0);
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 0, 20, 12)), 8 + 6 + 4 + 4);
}

// Lines leave their end point out whichever way they run, so a closed outline drawn with
// LineTo sets each corner exactly once.
TEST(DcTest, LinesLeaveTheEndPointOutInEveryDirection) {
  TBitmap bitmap(12, 12, kWhite);
  {
    TBitmapDC dc(bitmap);
    dc.SelectPen(TPen{kBlack});
    dc.MoveTo(9, 1);
    dc.LineTo(2, 1);  // leftward: x 9..3
    dc.MoveTo(1, 10);
    dc.LineTo(1, 3);  // upward: y 10..4
    dc.MoveTo(3, 3);
    dc.LineTo(9, 9);  // diagonal: (3,3)..(8,8)
  }
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(0, 0, 12, 2)), TRect(3, 1, 10, 2));
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(0, 2, 2, 12)), TRect(1, 4, 2, 11));
  EXPECT_EQ(CountPixels(bitmap, kBlack, TRect(2, 2, 12, 12)), 6);
  EXPECT_EQ(bitmap.Pixel(8, 8), kBlack);
  EXPECT_EQ(bitmap.Pixel(9, 9), kWhite);

  // A line to a point far away (damaged data) still draws its visible part, at once.
  TBitmap far(12, 12, kWhite);
  {
    TBitmapDC dc(far);
    dc.SelectPen(TPen{kBlack});
    dc.MoveTo(-1000000000, 5);
    dc.LineTo(1000000000, 5);
  }
  EXPECT_EQ(CountPixels(far, kBlack, TRect(0, 5, 12, 6)), 12);
}

TEST(DcTest, DottedPenDrawsEveryOtherPixel) {
  TBitmap bitmap(12, 3, kWhite);
  {
    TBitmapDC dc(bitmap);
    dc.SelectPen(TPen{kBlack, 1, TPenStyle::Dot});
    dc.MoveTo(0, 1);
    dc.LineTo(12, 1);
  }
  for (int x = 0; x < 12; ++x) EXPECT_EQ(bitmap.Pixel(x, 1), x % 2 ? kWhite : kBlack) << x;
}

TEST(DcTest, FillsExcludeRightAndBottom) {
  TBitmap bitmap(12, 12, kWhite);
  {
    TBitmapDC dc(bitmap);
    dc.FillRect(TRect(1, 1, 5, 4), TBrush{kRed});
    dc.FrameRect(TRect(6, 6, 11, 10), TBrush{kBlue});
    dc.FillRect(TRect(8, 1, 8, 5), TBrush{kRed});  // empty: nothing
  }
  EXPECT_EQ(InkBox(bitmap, kWhite), TRect(1, 1, 11, 10));
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 0, 12, 12)), 4 * 3);
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(0, 0, 12, 12)), 2 * 5 + 2 * 2);
  EXPECT_EQ(bitmap.Pixel(8, 8), kWhite);  // inside the frame
}

// Text is placed by the top of its cell; the ink of each alignment lies on the right side of
// the point.
TEST(DcTest, TextAlignmentPlacesTheCellFromItsTop) {
  TFont font(kDialogFont);
  const TStr text = "Level";
  struct TCase {
    int align;
    const char* name;
  };
  for (TCase c : {TCase{TA_LEFT, "left"}, TCase{TA_RIGHT, "right"}, TCase{TA_CENTER, "center"}}) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap(100, 30, kWhite);
    int width;
    {
      TBitmapDC dc(bitmap);
      dc.SelectFont(font);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextAlign(c.align);
      width = dc.GetTextExtent(text).cx;
      dc.TextOut(50, 10, text);
    }
    Save(bitmap, (std::string("dc_text_") + c.name).c_str());
    TRect ink = InkBox(bitmap, kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + font.Height());
    int left = c.align == TA_LEFT ? 50 : c.align == TA_RIGHT ? 50 - width : 50 - width / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.left, left + 2);
    EXPECT_LE(ink.right, left + width);
    EXPECT_GE(ink.right, left + width - 3);
  }
}

TEST(DcTest, OpaqueBackgroundFillsTheCellTransparentKeepsWhatIsUnder) {
  TFont font(kDialogFont);
  TBitmap bitmap(120, 40, kYellow);
  TSize cell;
  {
    TBitmapDC dc(bitmap);
    dc.SelectFont(font);
    dc.SetTextColor(kRed);
    dc.SetBkColor(kBlue);
    cell = dc.GetTextExtent("Gate");
    dc.TextOut(4, 2, "Gate");  // opaque is the starting mode
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(4, 20, "Gate");
  }
  Save(bitmap, "dc_text_backgrounds");
  TRect opaqueCell(4, 2, 4 + cell.cx, 2 + cell.cy);
  EXPECT_EQ(CountPixels(bitmap, kYellow, opaqueCell), 0);
  EXPECT_GT(CountPixels(bitmap, kBlue, opaqueCell), opaqueCell.Width() * opaqueCell.Height() / 2);
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(0, 0, 120, 19)), opaqueCell);
  TRect transparentCell(4, 20, 4 + cell.cx, 20 + cell.cy);
  EXPECT_EQ(CountPixels(bitmap, kBlue, transparentCell), 0);
  EXPECT_GT(CountPixels(bitmap, kYellow, transparentCell),
            transparentCell.Width() * transparentCell.Height() / 2);
  EXPECT_GT(CountNear(bitmap, kRed, transparentCell), 4);  // the strokes in the text colour
}

TEST(DcTest, ClippingNarrowsAndRestores) {
  TBitmap bitmap(40, 20, kWhite);
  {
    TBitmapDC dc(bitmap);
    EXPECT_EQ(dc.GetClipBox(), TRect(0, 0, 40, 20));
    dc.SaveDC();
    dc.IntersectClipRect(TRect(5, 0, 35, 20));
    dc.ExcludeClipRect(TRect(10, 0, 30, 20));
    EXPECT_EQ(dc.GetClipBox(), TRect(5, 0, 35, 20));
    dc.FillRect(TRect(0, 0, 40, 10), TBrush{kRed});
    dc.RestoreDC();
    EXPECT_EQ(dc.GetClipBox(), TRect(0, 0, 40, 20));
    dc.FillRect(TRect(0, 10, 40, 12), TBrush{kBlue});
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kBlack);
    dc.ExtTextOut(0, 12, TRect(0, 12, 3, 20), "Wide text");
    dc.IntersectClipRect(TRect(50, 50, 60, 60));  // outside: nothing stays reachable
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
    dc.FillRect(TRect(0, 0, 40, 20), TBrush{kBlue});
  }
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 0, 40, 10)), 10 * 10);
  EXPECT_EQ(bitmap.Pixel(4, 0), kWhite);
  EXPECT_EQ(bitmap.Pixel(5, 0), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 0), kWhite);
  EXPECT_EQ(bitmap.Pixel(30, 9), kRed);
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(0, 10, 40, 12)), 80);
  // The opaque text cell shows only inside its clip rectangle.
  EXPECT_EQ(CountPixels(bitmap, kBlack, TRect(0, 12, 3, 20)), 3 * 8);
  EXPECT_EQ(CountPixels(bitmap, kWhite, TRect(3, 12, 40, 20)), 37 * 8);
}

TEST(DcTest, BitmapsCopyOneToOneAndIconsBlend) {
  TBitmap picture(6, 4, kRed);
  {
    TBitmapDC dc(picture);
    dc.FillRect(TRect(3, 0, 6, 4), TBrush{kBlue});  // left half red, right half blue
  }
  TIcon icon;
  QImage iconImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  iconImage.fill(Qt::transparent);
  iconImage.setPixel(1, 1, qRgba(0, 0, 0, 255));
  icon.Impl().image = iconImage;

  TBitmap bitmap(30, 10, kWhite);
  {
    TBitmapDC dc(bitmap);
    dc.DrawBitmap(picture, TRect(0, 0, 6, 4));
    dc.DrawBitmap(picture, TRect(10, 0, 14, 10));                // cut to 4 x 4
    dc.DrawBitmap(picture, TRect(20, 0, 30, 10), TPoint(3, 2));  // blue part, 3 x 2
    dc.DrawBitmap(TBitmap(), TRect(0, 5, 30, 10));               // empty: nothing
    dc.DrawIcon(icon, 0, 5);
    dc.DrawIcon(TIcon(), 10, 5);
  }
  EXPECT_EQ(bitmap.Pixel(2, 3), kRed);
  EXPECT_EQ(bitmap.Pixel(5, 3), kBlue);
  EXPECT_EQ(bitmap.Pixel(13, 3), kBlue);
  EXPECT_EQ(bitmap.Pixel(14, 0), kWhite);
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(20, 0, 30, 10)), TRect(20, 0, 23, 2));
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(20, 0, 30, 10)), 6);
  EXPECT_EQ(bitmap.Pixel(1, 6), kBlack);
  EXPECT_EQ(bitmap.Pixel(0, 5), kWhite);  // transparent icon pixel keeps the background
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(0, 5, 30, 10)), TRect(1, 6, 2, 7));
}

TEST(DcTest, ImagesLoadFromFilesAndRegisteredResources) {
  TBitmap source(5, 3, kRed);
  QString folder = ScreenshotDir() + QStringLiteral("/dc_resources");
  QDir().mkpath(folder);
  TStr path = TStr(folder.toUtf8().constData()) + "/99001.png";
  ASSERT_TRUE(source.SavePng(path));

  TBitmap fromFile;
  EXPECT_TRUE(fromFile.LoadFile(path));
  EXPECT_EQ(fromFile.Width(), 5);
  EXPECT_FALSE(fromFile.LoadFile("/nonexistent/file.bmp"));
  EXPECT_EQ(fromFile.Width(), 5) << "a failed load keeps the picture";

  // Files named after their resource number in the image folder.
  TBitmap fromFolder;
  TIcon icon;
  EXPECT_FALSE(fromFolder.LoadResource(99001));
  SetImageFolder(folder.toUtf8().constData());
  EXPECT_TRUE(fromFolder.LoadResource(99001));
  EXPECT_TRUE(icon.LoadResource("99001"));
  EXPECT_EQ(icon.Width(), 5);
  SetImageFolder("");

  // Encoded data registered under a number.
  TBitmap other(6, 4, kBlue);
  static QByteArray kept;  // registered data must live on
  {
    QBuffer buffer(&kept);
    buffer.open(QIODevice::WriteOnly);
    other.Impl().image.save(&buffer, "PNG");
  }
  RegisterImageResource(99002, reinterpret_cast<const unsigned char*>(kept.constData()),
                        kept.size());
  TBitmap fromData;
  EXPECT_TRUE(fromData.LoadResource(99002));
  EXPECT_EQ(fromData.Pixel(5, 3), kBlue);
  EXPECT_TRUE(icon.LoadResource("#99002"));
  EXPECT_EQ(icon.Width(), 6);
  EXPECT_FALSE(TBitmap().LoadResource(99003));
}

// The program's bitmap faces map to a face that is installed, at sizes that fit the boxes
// laid out for them: 16-pixel rows, 26-pixel port labels, 88-pixel source boxes.
TEST(DcTest, ProgramFacesFitTheirBoxes) {
  TFont dialog(kDialogFont);
  TFont small(TFontSpec{"Small Fonts", 10, 5});
  TFont anyCase(TFontSpec{"ms sans serif", 8, 6});
  EXPECT_EQ(QFontInfo(dialog.Impl().font).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_LE(dialog.Height(), 13);
  EXPECT_GE(dialog.Height(), 10);
  EXPECT_LE(small.Height(), 10);
  EXPECT_LT(small.TextWidth("Fader"), dialog.TextWidth("Fader"));
  EXPECT_EQ(anyCase.Height(), dialog.Height());
  EXPECT_LE(dialog.TextWidth("Freq"), 26 - 2);
  EXPECT_LE(dialog.TextWidth("Event Switch 1"), 88 - 4);
  EXPECT_LE(small.TextWidth("Knob"), 24);

  // A narrower average width than the face's own narrows the text.
  TFont narrow(TFontSpec{"MS Sans Serif", 8, 3});
  EXPECT_LT(narrow.TextWidth("Oscillator"), dialog.TextWidth("Oscillator"));
  TFont bold(TFontSpec{"MS Sans Serif", 8, 6, 700});
  EXPECT_TRUE(bold.Impl().font.bold());
  TFont unknown(TFontSpec{"No Such Face", -12, 0});
  EXPECT_GT(unknown.Height(), 10);  // falls back to an installed face

  TInfoDC info;
  info.SelectFont(dialog);
  EXPECT_EQ(info.GetTextExtent("Freq"), TSize(dialog.TextWidth("Freq"), dialog.Height()));
  info.TextOut(0, 0, "nothing to draw on");
  info.FillRect(TRect(0, 0, 10, 10), TBrush{kRed});
}

// A widget painting through a painter context: what it draws shows in the grabbed window, and
// a partial repaint's context reaches only the area being repainted.
class TPaintedWidget : public QWidget {
 public:
  std::function<void(TDC&)> draw;
  TRect lastClipBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TPainterDC dc(painter);
    lastClipBox = dc.GetClipBox();
    if (draw) draw(dc);
  }
};

TEST(DcTest, PainterContextDrawsIntoTheWindow) {
  TFont font(kDialogFont);
  TPaintedWidget widget;
  widget.resize(80, 40);
  widget.draw = [&](TDC& dc) {
    dc.FillRect(TRect(0, 0, 80, 40), TBrush{kWhite});
    dc.FillRect(TRect(60, 0, 80, 20), TBrush{kBlue});
    dc.SelectPen(TPen{kRed});
    dc.MoveTo(0, 30);
    dc.LineTo(50, 30);
    dc.SelectFont(font);
    dc.SetTextColor(kBlack);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(2, 2, "IIII");
  };
  QImage grabbed = widget.grab().toImage();
  SaveScreenshot(grabbed, QStringLiteral("dc_painter_widget"));
  TBitmap shot;
  shot.Impl().image = grabbed.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.Pixel(70, 10), kBlue);
  EXPECT_EQ(shot.Pixel(49, 30), kRed);
  EXPECT_EQ(shot.Pixel(50, 30), kWhite);
  EXPECT_GE(CountNear(shot, kBlack, TRect(0, 0, 40, 20)), 8);  // the strokes of "IIII"

  widget.show();
  QApplication::processEvents();  // the first, whole paint
  widget.repaint(QRect(10, 5, 20, 10));
  EXPECT_EQ(widget.lastClipBox, TRect(10, 5, 30, 15));
  widget.hide();
}

}  // namespace
