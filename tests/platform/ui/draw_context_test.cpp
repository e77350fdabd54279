// The draw context on the toolkit's painter: lines, fills, text placement and backgrounds,
// clipping, bitmaps and icons, checked pixel by pixel on bitmaps and on a painted widget.
#include "platform/ui/draw_context.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPaintEvent>
#include <QWidget>
#include <functional>
#include <list>
#include <string>

#include "model/list.h"
#include "platform/ui/draw_context_qt.h"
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

// The colours the tests draw with; `none` is transparent like the standard "none" colour.
struct TColors {
  TTColor white{kWhite};
  TTColor black{kBlack};
  TTColor red{kRed};
  TTColor blue{kBlue};
  TTColor none{kBlack, true};
};

// Registers encoded PNG data of `image` under `resourceId` for the life of the process.
void RegisterPng(int resourceId, const QImage& image) {
  static std::list<QByteArray> kept;  // registered data must live on
  QByteArray& data = kept.emplace_back();
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  RegisterImageResource(resourceId, reinterpret_cast<const unsigned char*>(data.constData()),
                        data.size());
}

TEST(DrawContextTest, LinesLeaveTheirEndPointOutAndMoveThePosition) {
  TColors c;
  TBitmap bitmap(20, 12, kWhite);
  {
    TDrawContext dc(bitmap);
    dc.MoveTo(2, 2);
    dc.LineTo(10, 2, &c.red);  // x 2..9
    dc.LineTo(10, 8, &c.red);  // from where the last line ended: y 2..7 at x 10
    dc.MoveTo(14, 2);
    dc.LineTo(14, 6, &c.red);
    dc.LineTo(18, 6, &c.red);
    dc.LineTo(0, 0, &c.none);  // moves without drawing
  }
  Save(bitmap, "dc_lines");
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 2, 20, 3)), 8 + 1 + 1);  // row 2: x 2..10, 14
  EXPECT_EQ(bitmap.Pixel(9, 2), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 7), kRed);
  EXPECT_EQ(bitmap.Pixel(10, 8), kWhite);
  EXPECT_EQ(bitmap.Pixel(17, 6), kRed);
  EXPECT_EQ(bitmap.Pixel(18, 6), kWhite);
  EXPECT_EQ(CountPixels(bitmap, kBlack, TRect(0, 0, 20, 12)), 0);
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 0, 20, 12)), 8 + 6 + 4 + 4);

  // Without a colour, or in "none", the position moves all the same.
  TBitmap moved(12, 12, kWhite);
  {
    TDrawContext dc(moved);
    dc.MoveTo(1, 1);
    dc.LineTo(5, 11, nullptr);
    dc.LineTo(5, 8, &c.none);
    dc.LineTo(5, 7, &c.blue);  // from (5, 8)
  }
  EXPECT_EQ(InkBox(moved, kWhite), TRect(5, 8, 6, 9));
  EXPECT_EQ(moved.Pixel(5, 8), kBlue);
}

// Lines leave their end point out whichever way they run, so a closed outline drawn with
// LineTo sets each corner exactly once.
TEST(DrawContextTest, LinesLeaveTheEndPointOutInEveryDirection) {
  TColors c;
  TBitmap bitmap(12, 12, kWhite);
  {
    TDrawContext dc(bitmap);
    dc.MoveTo(9, 1);
    dc.LineTo(2, 1, &c.black);  // leftward: x 9..3
    dc.MoveTo(1, 10);
    dc.LineTo(1, 3, &c.black);  // upward: y 10..4
    dc.MoveTo(3, 3);
    dc.LineTo(9, 9, &c.black);  // diagonal: (3,3)..(8,8)
  }
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(0, 0, 12, 2)), TRect(3, 1, 10, 2));
  EXPECT_EQ(InkBox(bitmap, kWhite, TRect(0, 2, 2, 12)), TRect(1, 4, 2, 11));
  EXPECT_EQ(CountPixels(bitmap, kBlack, TRect(2, 2, 12, 12)), 6);
  EXPECT_EQ(bitmap.Pixel(8, 8), kBlack);
  EXPECT_EQ(bitmap.Pixel(9, 9), kWhite);

  // A line to a point far away (damaged data) still draws its visible part, at once.
  TBitmap far(12, 12, kWhite);
  {
    TDrawContext dc(far);
    dc.MoveTo(-1000000000, 5);
    dc.LineTo(1000000000, 5, &c.black);
  }
  EXPECT_EQ(CountPixels(far, kBlack, TRect(0, 5, 12, 6)), 12);
}

// The overlay's rubber bands draw with pens of their own.
TEST(DrawContextTest, DottedPenDrawsEveryOtherPixel) {
  TBitmap bitmap(12, 3, kWhite);
  {
    TDrawContext dc(bitmap);
    dc.MoveTo(0, 1);
    dc.LineTo(12, 1, TPen{kBlack, 1, TPenStyle::Dot});
  }
  for (int x = 0; x < 12; ++x) EXPECT_EQ(bitmap.Pixel(x, 1), x % 2 ? kWhite : kBlack) << x;
}

TEST(DrawContextTest, FillsAndFramesExcludeRightAndBottom) {
  TColors c;
  TBitmap bitmap(12, 12, kWhite);
  {
    TDrawContext dc(bitmap);
    dc.FillRect(TRect(1, 1, 5, 4), &c.red);
    // The border of (6, 6, 11, 10) as an overlay frame draws it.
    dc.MoveTo(6, 6);
    for (TPoint p : {TPoint(10, 6), TPoint(10, 9), TPoint(6, 9), TPoint(6, 6)}) {
      dc.LineTo(p.x, p.y, &c.blue);
    }
    dc.FillRect(TRect(8, 1, 8, 5), &c.red);     // empty: nothing
    dc.FillRect(TRect(0, 0, 12, 12), &c.none);  // transparent: nothing
  }
  EXPECT_EQ(InkBox(bitmap, kWhite), TRect(1, 1, 11, 10));
  EXPECT_EQ(CountPixels(bitmap, kRed, TRect(0, 0, 12, 12)), 4 * 3);
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(0, 0, 12, 12)), 2 * 5 + 2 * 2);
  EXPECT_EQ(bitmap.Pixel(8, 8), kWhite);  // inside the frame
}

// Text is placed by the top of its cell; the ink of each alignment lies on the right side of
// the point.
TEST(DrawContextTest, TextAlignmentPlacesTheCellFromItsTop) {
  TColors c;
  TFnt font(TFontSpec{"MS Sans Serif", 8, 6});
  const TStr text = "Level";
  const TRect whole(0, 0, 100, 30);  // centred at x = 50
  enum TAlign { Left, Right, Center };
  struct TCase {
    TAlign align;
    const char* name;
  };
  for (TCase k : {TCase{Left, "left"}, TCase{Right, "right"}, TCase{Center, "center"}}) {
    SCOPED_TRACE(k.name);
    TBitmap bitmap(100, 30, kWhite);
    int width;
    {
      TDrawContext dc(bitmap);
      dc.SetFont(&font);
      width = dc.GetTextWidth(text);
      if (k.align == Left) dc.TextLeft(TPoint(50, 10), whole, text, &c.black, &c.none);
      if (k.align == Right) dc.TextRight(TPoint(50, 10), whole, text, &c.black, &c.none);
      if (k.align == Center) dc.TextCenter(10, whole, text, &c.black, &c.none);
    }
    Save(bitmap, (std::string("dc_text_") + k.name).c_str());
    TRect ink = InkBox(bitmap, kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + font.Font().Height());
    int left = k.align == Left ? 50 : k.align == Right ? 50 - width : 50 - width / 2;
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.left, left + 2);
    EXPECT_LE(ink.right, left + width);
    EXPECT_GE(ink.right, left + width - 3);
  }
}

TEST(DrawContextTest, OpaqueBackgroundFillsTheCellTransparentKeepsWhatIsUnder) {
  TColors c;
  TFnt font(TFontSpec{"MS Sans Serif", 8, 6});
  TBitmap bitmap(120, 40, kYellow);
  const TRect whole(0, 0, 120, 40);
  TSize cell;
  {
    TDrawContext dc(bitmap);
    dc.SetFont(&font);
    cell = TSize(dc.GetTextWidth("Gate"), font.Font().Height());
    dc.TextLeft(TPoint(4, 2), whole, "Gate", &c.red, &c.blue);
    dc.TextLeft(TPoint(4, 20), whole, "Gate", &c.red, &c.none);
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

// Text is cut to its clip rectangle, and only the text: what is drawn next is not clipped.
TEST(DrawContextTest, TextClipsToItsRectangleOnly) {
  TColors c;
  TBitmap bitmap(40, 20, kWhite);
  {
    TDrawContext dc(bitmap);
    dc.TextLeft(TPoint(0, 12), TRect(0, 12, 3, 20), "Wide text", &c.black, &c.black);
    dc.FillRect(TRect(0, 10, 40, 12), &c.blue);
    dc.TextLeft(TPoint(0, 0), TRect(5, 0, 5, 10), "Wide text", &c.black, &c.black);  // empty
    dc.TextLeft(TPoint(0, 0), TRect(50, 50, 60, 60), "Wide text", &c.red, &c.red);   // outside
    dc.TextLeft(TPoint(0, 0), TRect(0, 0, 40, 10), "Wide text", &c.none, &c.none);   // invisible
  }
  EXPECT_EQ(CountPixels(bitmap, kBlue, TRect(0, 10, 40, 12)), 80);
  EXPECT_TRUE(InkBox(bitmap, kWhite, TRect(0, 0, 40, 10)).IsEmpty());
  // The opaque text cell shows only inside its clip rectangle.
  EXPECT_EQ(CountPixels(bitmap, kBlack, TRect(0, 12, 3, 20)), 3 * 8);
  EXPECT_EQ(CountPixels(bitmap, kWhite, TRect(3, 12, 40, 20)), 37 * 8);
}

TEST(DrawContextTest, BitmapsCopyOneToOneAndIconsBlend) {
  TBitmap picture(6, 4, kRed);
  {
    TColors c;
    TDrawContext dc(picture);
    dc.FillRect(TRect(3, 0, 6, 4), &c.blue);  // left half red, right half blue
  }
  RegisterPng(99010, picture.Impl().image);
  TBmp bmp;
  ASSERT_TRUE(bmp.LoadResource(nullptr, 99010));
  QImage iconImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  iconImage.fill(Qt::transparent);
  iconImage.setPixel(1, 1, qRgba(0, 0, 0, 255));
  RegisterPng(99011, iconImage);
  TIcn icon;
  ASSERT_TRUE(icon.LoadResource(nullptr, "99011"));

  TBitmap bitmap(30, 10, kWhite);
  {
    TDrawContext dc(bitmap);
    TBmp emptyBmp;
    TIcn emptyIcon;
    dc.DrawBitmap(&bmp, TPoint(0, 0));
    dc.DrawBitmapRect(&bmp, TRect(10, 0, 14, 10));                // cut to 4 x 4
    dc.DrawBitmapPart(&bmp, TRect(20, 0, 30, 10), TPoint(3, 2));  // blue part, 3 x 2
    dc.DrawBitmapRect(&emptyBmp, TRect(0, 5, 30, 10));            // empty: nothing
    dc.DrawIcon(&icon, TPoint(0, 5));
    dc.DrawIcon(&emptyIcon, TPoint(10, 5));
    dc.DrawBitmap(nullptr, TPoint(0, 0));
    dc.DrawIcon(nullptr, TPoint(0, 0));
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

// A context that only measures: text widths in the font set into it, and no drawing at all.
TEST(DrawContextTest, MeasuringContextMeasuresInItsFontAndDrawsNothing) {
  TColors c;
  TFnt font(TFontSpec{"MS Sans Serif", 8, 6});
  IPtr<IDrawContext> info(CreateDrawContext());
  info->SetFont(&font);
  EXPECT_EQ(info->GetTextWidth("Freq"), font.Font().TextWidth("Freq"));
  info->TextLeft(TPoint(), TRect(0, 0, 10, 10), "nothing to draw on", &c.red, &c.red);
  info->FillRect(TRect(0, 0, 10, 10), &c.red);
}

// A widget painting through a painter context: what it draws shows in the grabbed window, and
// a partial repaint's context reaches only the area being repainted.
class TPaintedWidget : public QWidget {
 public:
  std::function<void(IDrawContext&)> draw;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    TDrawContext dc(painter);
    if (draw) draw(dc);
  }
};

TEST(DrawContextTest, PainterContextDrawsIntoTheWindow) {
  TColors c;
  TFnt font(TFontSpec{"MS Sans Serif", 8, 6});
  TPaintedWidget widget;
  widget.resize(80, 40);
  widget.draw = [&](IDrawContext& dc) {
    dc.FillRect(TRect(0, 0, 80, 40), &c.white);
    dc.FillRect(TRect(60, 0, 80, 20), &c.blue);
    dc.MoveTo(0, 30);
    dc.LineTo(50, 30, &c.red);
    dc.SetFont(&font);
    dc.TextLeft(TPoint(2, 2), TRect(0, 0, 80, 40), "IIII", &c.black, &c.none);
  };
  QImage grabbed = widget.grab().toImage();
  SaveScreenshot(grabbed, QStringLiteral("dc_painter_widget"));
  TBitmap shot;
  shot.Impl().image = grabbed.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.Pixel(70, 10), kBlue);
  EXPECT_EQ(shot.Pixel(49, 30), kRed);
  EXPECT_EQ(shot.Pixel(50, 30), kWhite);
  EXPECT_GE(CountNear(shot, kBlack, TRect(0, 0, 40, 20)), 8);  // the strokes of "IIII"

  widget.draw = [&](IDrawContext& dc) { dc.FillRect(TRect(0, 0, 80, 40), &c.red); };
  TBitmap part(80, 40, kWhite);
  // The region lands with its top-left corner at the offset, here where it lies in the widget.
  widget.render(&part.Impl().image, QPoint(10, 5), QRegion(10, 5, 20, 10));
  EXPECT_EQ(InkBox(part, kWhite), TRect(10, 5, 30, 15));
  EXPECT_EQ(CountPixels(part, kRed, TRect(10, 5, 30, 15)), 20 * 10);
}

}  // namespace
