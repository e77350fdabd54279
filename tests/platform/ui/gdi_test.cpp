// Fonts, bitmaps and icons: images from files and registered resources, and the program's
// faces mapped to installed ones.
#include "platform/ui/gdi.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFontInfo>

#include "platform/ui/gdi_qt.h"
#include "tests/ui_test_main.h"

namespace {

constexpr TColorRef kRed = Rgb(255, 0, 0);
constexpr TColorRef kBlue = Rgb(0, 0, 255);

const TFontSpec kDialogFont{"MS Sans Serif", 8, 6};

TEST(GdiTest, ImagesLoadFromFilesAndRegisteredResources) {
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
TEST(GdiTest, ProgramFacesFitTheirBoxes) {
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
}

}  // namespace
