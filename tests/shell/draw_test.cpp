// Drawing objects: the draw context over a bitmap, colours with their lazily made
// pens and brushes, the "none" colour, fonts, bitmaps and icons; checked on drawn pixels.
#include "shell/draw.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>

#include "model/list.h"
#include "platform/ui/gdi_qt.h"
#include "tests/platform/ui/pixels.h"
#include "tests/ui_test_main.h"

namespace {

// The background is yellow so that ink in black, the value "none" also has, can be told apart from
// untouched pixels.
constexpr TColorRef kYellow = Rgb(255, 255, 0);
constexpr TColorRef kWhite = Rgb(255, 255, 255);

// Bitmaps match when their images are equal pixel for pixel.
bool SameImage(const TBitmap& a, const TBitmap& b) {
  return a.Impl().image == b.Impl().image;
}

// A bitmap to draw on and a draw context over it with the program's dialog font set.
class DrawTest : public ::testing::Test {
 protected:
  explicit DrawTest(int width = 120, int height = 40) : bitmap(width, height, kYellow) {}
  void SetUp() override {
    // The context must exist before the font can be set into it.
    context.Reset(CreateBitmapDrawContext(bitmap));
    context->SetFont(font.Get());
  }
  // Ends drawing so the bitmap can be read and saved.
  void Finish(const char* screenshot) {
    context.Reset();
    SaveScreenshot(bitmap.Impl().image, QString::fromUtf8(screenshot));
  }

  TBitmap bitmap;
  IPtr<IDrawContext> context;
  // The same face, height and width as the TFont specs built in the tests, so their measures agree
  // with the context's.
  IPtr<IFnt> font{CreateFnt("MS Sans Serif", 8, 6)};
  const TStdColors& colors = StdColors();
};

TEST_F(DrawTest, NoneBackgroundKeepsWhatIsUnderTheTextBlackPaintsBlack) {
  IPtr<IColor> black(CreateColor(0, 0, 0));
  const TStr text = "Osc";
  int width = context->GetTextWidth(text);
  // The same text is drawn twice: once on the "none" background and once on black, 18 pixels
  // lower.
  context->TextLeft(TPoint(4, 2), TRect(0, 0, 120, 40), text, colors.white, colors.none);
  context->TextLeft(TPoint(4, 20), TRect(0, 0, 120, 40), text, colors.white, black.Get());
  TFont measure(TFontSpec{"MS Sans Serif", 8, 6});
  Finish("draw_text_backgrounds");
  // The text cell is the measured width by the font's height, from the point where the text was
  // drawn.
  TRect transparentCell(4, 2, 4 + width, 2 + measure.Height());
  TRect opaqueCell(4, 20, 4 + width, 20 + measure.Height());
  // No black and plenty of yellow in the upper cell show that "none" painted no background.
  EXPECT_EQ(CountPixels(bitmap, Rgb(0, 0, 0), transparentCell), 0);
  EXPECT_GT(CountPixels(bitmap, kYellow, transparentCell), transparentCell.Width() * 4);
  EXPECT_GT(CountNear(bitmap, kWhite, transparentCell), 4);  // the strokes in white
  EXPECT_EQ(CountPixels(bitmap, kYellow, opaqueCell), 0);
  EXPECT_GT(CountPixels(bitmap, Rgb(0, 0, 0), opaqueCell), opaqueCell.Width() * 4);
  // The ink of the lower half is exactly the cell, so the black background fills the text's cell
  // and nothing more.
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(0, 19, 120, 40)), opaqueCell);
}

TEST_F(DrawTest, TextCenterOfZeroToHundredAndOneCentresAtFifty) {
  const TStr text = "Mixer";
  int width = context->GetTextWidth(text);
  // The centre of 0..101 is (0 + 101) / 2 = 50. With a width of 29, for example, the text starts
  // at 50 - 14 = 36.
  context->TextCenter(2, TRect(0, 0, 101, 20), text, colors.black, colors.none);
  Finish("draw_text_center");

  TBitmap expected(120, 40, kYellow);
  {
    IPtr<IDrawContext> left(CreateBitmapDrawContext(expected));
    left->SetFont(font.Get());
    left->TextLeft(TPoint(50 - width / 2, 2), TRect(0, 0, 101, 20), text, colors.black,
                   colors.none);
  }
  EXPECT_TRUE(SameImage(bitmap, expected));
}

TEST_F(DrawTest, TextRightEndsAtThePointAndClipsToTheRectangle) {
  const TStr text = "Value";
  context->TextRight(TPoint(100, 2), TRect(0, 0, 120, 20), text, colors.darkBlue, colors.none);
  // The clip rectangle is 10 pixels wide, so only the start of "Value" may show.
  context->TextLeft(TPoint(0, 22), TRect(0, 20, 10, 40), text, colors.darkBlue, colors.none);
  Finish("draw_text_right_clip");
  TRect right = InkBox(bitmap, kYellow, TRect(0, 0, 120, 20));
  // The text ends at x = 100. Up to three blank pixels of glyph spacing are allowed before it.
  EXPECT_LE(right.right, 100);
  EXPECT_GE(right.right, 97);
  EXPECT_GT(CountNear(bitmap, Rgb(0, 0, 128), right), 4);
  TRect clipped = InkBox(bitmap, kYellow, TRect(0, 20, 120, 40));
  EXPECT_FALSE(clipped.IsEmpty());
  EXPECT_LE(clipped.right, 10);
}

TEST_F(DrawTest, LinesAndFillsInTheirColoursNoneDrawsNothing) {
  IPtr<IColor> teal(CreateColor(0, 128, 128));
  context->FillRect(TRect(10, 10, 30, 20), teal.Get());
  context->FillRect(TRect(0, 0, 120, 40), colors.none);
  context->MoveTo(40, 5);
  context->LineTo(80, 5, colors.red);
  context->LineTo(80, 30, colors.none);  // moves the pen only
  context->LineTo(40, 30, colors.blue);
  context->FillRect(TRect(90, 10, 100, 20), nullptr);
  Finish("draw_lines_fills");
  // Teal covers 20 x 10 = 200 pixels. The full-size fill in "none" and the fill with nullptr paint
  // nothing.
  EXPECT_EQ(CountPixels(bitmap, Rgb(0, 128, 128), TRect(0, 0, 120, 40)), 20 * 10);
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(0, 0, 35, 40)), TRect(10, 10, 30, 20));
  // The red line runs from x = 40 to 79, 40 pixels. Its end point 80 is left out.
  EXPECT_EQ(CountPixels(bitmap, Rgb(255, 0, 0), TRect(0, 0, 120, 40)), 40);
  EXPECT_EQ(bitmap.Pixel(80, 5), kYellow);
  // The "none" LineTo only moved the pen to (80, 30). The column between y = 6 and 29, 24 pixels,
  // stays yellow.
  EXPECT_EQ(CountPixels(bitmap, kYellow, TRect(80, 6, 81, 30)), 24);  // no line in "none"
  // The blue line runs from its start (80, 30) down to x = 41, which is 40 pixels.
  EXPECT_EQ(CountPixels(bitmap, Rgb(0, 0, 255), TRect(0, 30, 120, 31)), 40);
  EXPECT_EQ(bitmap.Pixel(80, 30), Rgb(0, 0, 255));
  EXPECT_EQ(bitmap.Pixel(40, 30), kYellow);  // the end point is left out
  EXPECT_EQ(bitmap.Pixel(95, 15), kYellow);
}

TEST_F(DrawTest, BitmapsDrawWholeOrCutAndIconsFromResourcesOnly) {
  TBitmap picture(8, 6, Rgb(0, 0, 128));
  TStr path = TStr(ScreenshotDir().toUtf8().constData()) + "/draw_bitmap_source.bmp";
  // The picture is written as a real BMP file so that LoadFile reads from disk.
  ASSERT_TRUE(picture.Impl().image.save(QString::fromUtf8(path.CStr()), "BMP"));
  IPtr<IBmp> bmp(CreateBmp());
  EXPECT_EQ(bmp->Width(), 0);
  // A bitmap that was never loaded has width 0 and draws nothing.
  context->DrawBitmap(bmp.Get(), TPoint(0, 0));  // empty: nothing
  EXPECT_TRUE(bmp->LoadFile(path));
  EXPECT_EQ(bmp->Width(), 8);
  EXPECT_EQ(bmp->Height(), 6);
  context->DrawBitmap(bmp.Get(), TPoint(2, 2));
  // The rectangle is 4 x 28. The check below finds ink 4 x 6: cut to the rectangle's width and the
  // bitmap's own height, not stretched.
  context->DrawBitmapRect(bmp.Get(), TRect(20, 2, 24, 30));

  IPtr<IIcn> icon(CreateIcn());
  // An icon does not load from the file, only from a registered resource.
  EXPECT_FALSE(icon->LoadFile(path));
  context->DrawIcon(icon.Get(), TPoint(40, 2));  // still empty: nothing
  // A 3 x 3 red PNG, encoded once and kept for the registration below.
  static const QByteArray png = [] {
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
  }();
  RegisterImageResource(99101, reinterpret_cast<const unsigned char*>(png.constData()), png.size());
  // "#99101" names the resource registered just above.
  EXPECT_TRUE(icon->LoadResource(nullptr, "#99101"));
  context->DrawIcon(icon.Get(), TPoint(60, 2));
  Finish("draw_bitmaps_icons");

  // The bitmap's 8 x 6 at (2, 2) and the icon's 3 x 3 at (60, 2). The area of the empty icon stays
  // blank.
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(0, 0, 15, 40)), TRect(2, 2, 10, 8));
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(15, 0, 35, 40)), TRect(20, 2, 24, 8));
  EXPECT_TRUE(InkBox(bitmap, kYellow, TRect(35, 0, 55, 40)).IsEmpty());
  EXPECT_EQ(InkBox(bitmap, kYellow, TRect(55, 0, 120, 40)), TRect(60, 2, 63, 5));
}

TEST(ColorTest, StandardColoursAndTheNoneColour) {
  const TStdColors& c = StdColors();
  // Both calls return the same object.
  EXPECT_EQ(&StdColors(), &c);  // made once
  struct TCase {
    IColor* color;
    TColorRef value;
  };
  const TCase cases[] = {
      {c.black, Rgb(0, 0, 0)},           {c.white, Rgb(255, 255, 255)},
      {c.grey, Rgb(128, 128, 128)},      {c.lightGrey, Rgb(192, 192, 192)},
      {c.darkRed, Rgb(128, 0, 0)},       {c.red, Rgb(255, 0, 0)},
      {c.darkGreen, Rgb(0, 128, 0)},     {c.green, Rgb(0, 255, 0)},
      {c.darkBlue, Rgb(0, 0, 128)},      {c.blue, Rgb(0, 0, 255)},
      {c.darkYellow, Rgb(128, 128, 0)},  {c.yellow, Rgb(255, 255, 0)},
      {c.darkMagenta, Rgb(128, 0, 128)}, {c.magenta, Rgb(255, 0, 255)},
      {c.darkCyan, Rgb(0, 128, 128)},    {c.cyan, Rgb(0, 255, 255)},
  };
  for (const TCase& k : cases) {
    // The value starts at 1, not 0, so that a call which leaves it unwritten would not pass for
    // black.
    TColorRef value = 1;
    EXPECT_TRUE(GetNearestColor(k.color, value));
    EXPECT_EQ(value, k.value);
    EXPECT_FALSE(IsNoneColor(k.color));
  }
  // "none" has black's value but is known by identity only.
  EXPECT_TRUE(IsNoneColor(c.none));
  TColorRef value = 1;
  // Though "none" holds black's value, it reports no colour.
  EXPECT_FALSE(GetNearestColor(c.none, value));
  EXPECT_EQ(dynamic_cast<TTColor*>(c.none)->GetValue(), Rgb(0, 0, 0));
  IPtr<IColor> black(CreateColor(0, 0, 0));
  EXPECT_FALSE(IsNoneColor(black.Get()));
  EXPECT_FALSE(IsNoneColor(nullptr));
  EXPECT_FALSE(GetNearestColor(nullptr, value));
}

TEST(ColorTest, ComponentsAreBytesAndPenAndBrushAreMadeOnceOnFirstUse) {
  // Each component is cut to a byte: 266 gives 10, -1 gives 255, and 300 gives 44.
  IPtr<IColor> color(CreateColor(256 + 10, -1, 300));
  auto* t = dynamic_cast<TTColor*>(color.Get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetValue(), Rgb(10, 255, 44));
  const TPen& pen = t->GetPen();
  // The second call returns the same pen object, so it is made only once.
  EXPECT_EQ(&t->GetPen(), &pen);
  EXPECT_EQ(pen, (TPen{Rgb(10, 255, 44), 1, TPenStyle::Solid}));
  EXPECT_EQ(&t->GetBrush(), &t->GetBrush());
  EXPECT_EQ(t->GetBrush().color, Rgb(10, 255, 44));
  // The pen of "none" has the Null style, which is why its lines leave the pixels untouched.
  EXPECT_EQ(dynamic_cast<TTColor*>(StdColors().none)->GetPen().style, TPenStyle::Null);
}

TEST(DrawContextTest, MeasuringContextDrawsNothingAndMeasuresTextByItsFont) {
  IPtr<IDrawContext> context(CreateDrawContext());
  // Without a font set, the measuring context measures text as 0 wide.
  EXPECT_EQ(context->GetTextWidth("Delay"), 0);
  IPtr<IFnt> font(CreateFnt("Small Fonts", 10, 5));
  context->SetFont(font.Get());
  TFont same(TFontSpec{"Small Fonts", 10, 5});
  EXPECT_EQ(context->GetTextWidth("Delay"), same.TextWidth("Delay"));
  // The context has no target, so these calls only have to return without failing.
  context->LineTo(10, 10, StdColors().red);
  context->TextLeft(TPoint(), TRect(0, 0, 10, 10), "x", StdColors().red, StdColors().none);
  context->FillRect(TRect(0, 0, 10, 10), StdColors().red);

  // A drawing context measures in the font set into it as well.
  TBitmap bitmap(10, 10, kWhite);
  IPtr<IDrawContext> drawing(CreateBitmapDrawContext(bitmap));
  drawing->SetFont(font.Get());
  EXPECT_EQ(drawing->GetTextWidth("Delay"), same.TextWidth("Delay"));
}

}  // namespace
