// Fonts, bitmaps and icons over the toolkit's fonts and images, and the image resources.
#include "platform/ui/gdi.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "platform/ui/gdi_qt.h"

namespace {

// Used alone for mapped faces and for an empty face name, and as the second family after any other
// named face, so a face the system lacks still resolves to a known family.
constexpr const char* kFallbackFamily = "DejaVu Sans";

// How a face of the old desktop is drawn here. The old faces were bitmap fonts with a smallest
// cell; their cell height is scaled into the pixel size of DejaVu Sans so that a line fits the
// boxes laid out around the old cell.
struct TFaceMapping {
  const char* face;
  int minCell;   // the smallest cell height the face came in
  double scale;  // pixel size per cell pixel
};

// FindMapping matches these by exact name; any face not listed keeps its own name and is sized
// through kCellPerPixelSize instead.
constexpr TFaceMapping kMappedFaces[] = {
    {"MS Sans Serif", 13, 0.8},
    {"Small Fonts", 6, 0.8},
};

// DejaVu Sans's ascent plus descent per pixel of size: a cell of height h needs size h / this.
constexpr double kCellPerPixelSize = 1.164;
// The size used when a spec's height is zero.
constexpr int kDefaultPixelSize = 12;

const TFaceMapping* FindMapping(const TStr& face) {
  for (const TFaceMapping& m : kMappedFaces) {
    // Names are equal when neither orders before the other under TStr's ordering, so matching is
    // exact.
    if (!(face < TStr(m.face)) && !(TStr(m.face) < face)) return &m;
  }
  return nullptr;
}

int PixelSizeOf(const TFontSpec& spec, const TFaceMapping* mapping) {
  if (mapping) {
    // Mapped faces read a negative height by its magnitude and never go below the face's smallest
    // cell: MS Sans Serif at height 8 gives cell max(8, 13) = 13, and 13 × 0.8 = 10.4 rounds to
    // pixel size 10.
    int cell = std::max(spec.height > 0 ? spec.height : -spec.height, mapping->minCell);
    return std::max(1, int(std::lround(cell * mapping->scale)));
  }
  // An unmapped positive height is a cell height: 14 / 1.164 ≈ 12.03 rounds to 12. A negative one
  // is taken directly as the pixel size.
  if (spec.height > 0) return std::max(1, int(std::lround(spec.height / kCellPerPixelSize)));
  if (spec.height < 0) return -spec.height;
  return kDefaultPixelSize;
}

// Encoded image data registered by resource name.
std::map<std::string, std::span<const unsigned char>>& Registry() {
  // The spans do not own their bytes, so registered data must stay alive for as long as lookups
  // may reach it.
  static std::map<std::string, std::span<const unsigned char>> registry;
  return registry;
}

// Pictures rendered by the program (RegisterRotatedFrames), by resource name.
std::map<std::string, QImage>& Rendered() {
  // LoadImageResource searches this map before Registry, so a rendered frame hides registered data
  // under the same key.
  static std::map<std::string, QImage> rendered;
  return rendered;
}

// While empty, LoadImageResource does no file lookup.
TStr& ImageFolder() {
  static TStr folder;
  return folder;
}

// The resource name of a number; "#123" names resource 123 too.
std::string ResourceKey(const TStr& name) {
  const char* text = name.CStr();
  // "#123" and "123" give the same key; only one leading '#' is dropped, and other names pass
  // through unchanged.
  if (text[0] == '#') ++text;
  return text;
}

// PNG, BMP and ICO data as the toolkit reads them; SVG drawn at its own size on transparency.
QImage DecodeImage(std::span<const unsigned char> data) {
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
  QImage image;
  // Raster formats are tried first, and SVG only if they fail. An SVG without a default size
  // yields a null image, which callers treat as failure.
  if (image.loadFromData(bytes)) return image;
  QSvgRenderer svg(bytes);
  if (!svg.isValid() || svg.defaultSize().isEmpty()) return {};
  image = QImage(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  return image;
}

bool LoadImageResource(const std::string& key, QImage& out) {
  // The lookup order is rendered frames, then registered data, then files in the folder.
  // Registered data that fails to decode falls through to the folder.
  if (auto found = Rendered().find(key); found != Rendered().end()) {
    out = found->second;
    return true;
  }
  auto it = Registry().find(key);
  if (it != Registry().end()) {
    QImage image = DecodeImage(it->second);
    if (!image.isNull()) {
      out = image;
      return true;
    }
  }
  if (ImageFolder().IsEmpty()) return false;
  // The first extension that loads wins, in this order.
  for (const char* ext : {".png", ".bmp", ".ico"}) {
    QImage image;
    TStr path = ImageFolder() + "/" + key.c_str() + ext;
    if (image.load(QString::fromUtf8(path.CStr()))) {
      out = image;
      return true;
    }
  }
  return false;
}

bool Accept(QImage loaded, QImage& target, QImage::Format format) {
  // On a null image the target is left untouched, so a failed load keeps the previous picture.
  if (loaded.isNull()) return false;
  target = loaded.convertToFormat(format);
  return true;
}

// Bitmaps are opaque; icons keep their alpha, premultiplied.
constexpr QImage::Format kBitmapFormat = QImage::Format_RGB32;
constexpr QImage::Format kIconFormat = QImage::Format_ARGB32_Premultiplied;

}  // namespace

QFont MapFont(const TFontSpec& spec) {
  const TFaceMapping* mapping = FindMapping(spec.face);
  QFont font;
  if (mapping || spec.face.IsEmpty()) {
    font.setFamily(kFallbackFamily);
  } else {
    font.setFamilies({QString::fromUtf8(spec.face.CStr()), kFallbackFamily});
  }
  font.setPixelSize(PixelSizeOf(spec, mapping));
  // A weight of zero or less means normal (400). Others are clamped to 100–900.
  font.setWeight(QFont::Weight(std::clamp(spec.weight > 0 ? spec.weight : 400, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  if (spec.width > 0) {
    int natural = QFontMetrics(font).averageCharWidth();
    // Stretch only narrows: an average width of 8 with a requested width of 6 gives stretch 75,
    // and a request of 2 gives 25, raised to 50. A request at or above the natural width leaves
    // the font as it is.
    if (natural > spec.width) font.setStretch(std::max(50, 100 * spec.width / natural));
  }
  return font;
}

QPixmap ResourcePixmap(const TStr& name) {
  TIcon icon;
  // Loading through TIcon keeps the alpha. A failed load gives a null pixmap.
  return icon.LoadResource(name) ? QPixmap::fromImage(icon.Impl().image) : QPixmap();
}

// ---- TFont

TFont::TFont(const TFontSpec& spec) : impl(std::make_unique<TFontImpl>()) {
  impl->spec = spec;
  impl->font = MapFont(spec);
}

TFont::~TFont() = default;

const TFontSpec& TFont::Spec() const {
  return impl->spec;
}
int TFont::Height() const {
  return QFontMetrics(impl->font).height();
}
int TFont::Ascent() const {
  return QFontMetrics(impl->font).ascent();
}
int TFont::TextWidth(const TStr& text) const {
  return QFontMetrics(impl->font).horizontalAdvance(QString::fromUtf8(text.CStr()));
}

// ---- TBitmap

TBitmap::TBitmap() : impl(std::make_unique<TImageImpl>()) {}

TBitmap::TBitmap(int width, int height, TColorRef fill) : TBitmap() {
  // Negative sizes become 0, which makes a null image that IsEmpty reports.
  impl->image = QImage(std::max(width, 0), std::max(height, 0), kBitmapFormat);
  impl->image.fill(QColor(RedOf(fill), GreenOf(fill), BlueOf(fill)));
}

TBitmap::~TBitmap() = default;

bool TBitmap::LoadFile(const TStr& path) {
  return Accept(QImage(QString::fromUtf8(path.CStr())), impl->image, kBitmapFormat);
}

bool TBitmap::LoadResource(int resourceId) {
  QImage image;
  return LoadImageResource(std::to_string(resourceId), image) &&
         Accept(image, impl->image, kBitmapFormat);
}

bool TBitmap::LoadData(const unsigned char* data, std::size_t size) {
  QImage image;
  return image.loadFromData(data, int(size)) && Accept(image, impl->image, kBitmapFormat);
}

bool TBitmap::SavePng(const TStr& path) const {
  // An empty bitmap returns false and writes no file.
  return !IsEmpty() && impl->image.save(QString::fromUtf8(path.CStr()), "PNG");
}

bool TBitmap::IsEmpty() const {
  return impl->image.isNull();
}
int TBitmap::Width() const {
  return impl->image.width();
}
int TBitmap::Height() const {
  return impl->image.height();
}

TColorRef TBitmap::Pixel(int x, int y) const {
  // Coordinates outside the image give 0. Alpha is dropped from the result.
  if (!impl->image.valid(x, y)) return 0;
  QRgb p = impl->image.pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// ---- TIcon

TIcon::TIcon() : impl(std::make_unique<TImageImpl>()) {}
TIcon::~TIcon() = default;

bool TIcon::LoadResource(const TStr& name) {
  QImage image;
  // Through ResourceKey, the name "#5" finds data registered with the number 5.
  return LoadImageResource(ResourceKey(name), image) && Accept(image, impl->image, kIconFormat);
}

bool TIcon::LoadFile(const TStr& path) {
  return Accept(QImage(QString::fromUtf8(path.CStr())), impl->image, kIconFormat);
}

bool TIcon::IsEmpty() const {
  return impl->image.isNull();
}
int TIcon::Width() const {
  return impl->image.width();
}
int TIcon::Height() const {
  return impl->image.height();
}

// ---- resources

void RegisterImageResource(int resourceId, const unsigned char* data, std::size_t size) {
  // Registering a key again replaces its span, but a rendered frame with that key still wins the
  // lookup.
  Registry()[std::to_string(resourceId)] = std::span<const unsigned char>(data, size);
}

void RegisterImageResource(const TStr& name, const unsigned char* data, std::size_t size) {
  Registry()[ResourceKey(name)] = std::span<const unsigned char>(data, size);
}

bool RegisterRotatedFrames(int sourceId, int lastId, int count, double fromDegrees,
                           double spanDegrees) {
  auto it = Registry().find(std::to_string(sourceId));
  // At least two frames are needed, since the angle step divides by count - 1.
  if (it == Registry().end() || count < 2) return false;
  QSvgRenderer svg(QByteArray::fromRawData(reinterpret_cast<const char*>(it->second.data()),
                                           qsizetype(it->second.size())));
  // The SVG must contain elements with the ids "body" and "pointer".
  if (!svg.isValid() || !svg.elementExists("body") || !svg.elementExists("pointer")) return false;
  const QSize size = svg.defaultSize();
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  for (int i = 0; i < count; ++i) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The body is drawn unrotated; only the pointer turns about the image centre.
    svg.render(&painter, "body", svg.boundsOnElement("body"));
    painter.translate(centre);
    // The first and last frames land on both ends of the span: count 3, from -90 and span 180 give
    // -90, 0 and 90 degrees.
    painter.rotate(fromDegrees + spanDegrees * i / (count - 1));
    painter.translate(-centre);
    svg.render(&painter, "pointer", svg.boundsOnElement("pointer"));
    // The painter is ended before the image is copied into the map, so all drawing is finished
    // first.
    painter.end();
    // Frame 0 goes under lastId and later frames count down, filling ids lastId - count + 1
    // through lastId.
    Rendered()[std::to_string(lastId - i)] = image;
  }
  return true;
}

void SetImageFolder(const TStr& folder) {
  // Only later lookups use the new folder; images already loaded stay as they are.
  ImageFolder() = folder;
}
