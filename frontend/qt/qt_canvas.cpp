// QPainter drawing in device pixels.
#include "frontend/qt/qt_canvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QResource>
#include <QString>
#include <QTextLayout>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "window/front_end.h"

namespace drel::qt {
namespace {

QColor ToQColor(Rgb c) {
  return QColor(c.red, c.green, c.blue);
}
QRect ToQRect(const PixelRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

std::int32_t Read32(const uchar* at) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
      (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24));
}

// The pictures are built in already decoded, as 24-bit top-down bitmap files; an image is laid
// over the built-in pixels without copying them, so nothing is decoded at start-up and only the
// rows drawn are ever read in.
QImage BuiltInBitmap(const char* path) {
  const QResource resource(path);
  const auto* file = resource.data();
  constexpr qint64 kHeaders = 54;
  if (file == nullptr || resource.compressionAlgorithm() != QResource::NoCompression ||
      resource.size() < kHeaders || file[0] != 'B' || file[1] != 'M' || file[28] != 24) {
    return {};
  }
  const std::int32_t pixelsAt = Read32(file + 10);
  const std::int32_t width = Read32(file + 18);
  const std::int32_t height = -Read32(file + 22);  // negative: top-down
  const std::int32_t stride = (width * 3 + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || pixelsAt < kHeaders ||
      resource.size() < pixelsAt + static_cast<qint64>(stride) * height) {
    return {};
  }
  const uchar* pixels = file + pixelsAt;
  const QImage image(pixels, width, height, stride, QImage::Format_BGR888);
  // The toolkit reads pixel rows a word at a time.
  return reinterpret_cast<std::uintptr_t>(pixels) % 4 == 0 ? image : image.copy();
}

}  // namespace

Pictures Pictures::Load() {
  Pictures pictures;
  for (const PictureDesign& design : kPictures) {
    for (std::size_t k = 0; k < kPictureDpis.size(); ++k) {
      const std::string path = ":/assets/" + PictureFileStem(design.picture, k) + ".bmp";
      pictures.drawn_[static_cast<std::size_t>(design.picture)][k] = BuiltInBitmap(path.c_str());
    }
  }
  return pictures;
}

const QImage& Pictures::At(Picture picture, PictureSize size) {
  const auto p = static_cast<std::size_t>(picture);
  const QImage& drawn = drawn_[p][ChoosePictureDpi(picture, size)];
  if (drawn.isNull() || (drawn.width() == size.width && drawn.height() == size.height)) {
    return drawn;
  }
  QImage& kept = resampled_[p];
  if (kept.isNull() || kept.width() != size.width || kept.height() != size.height) {
    const std::vector<std::uint8_t> pixels =
        Resample({drawn.constBits(), drawn.width(), drawn.height(), drawn.bytesPerLine()},
                 size.width, size.height);
    kept = QImage(pixels.data(), size.width, size.height,
                  static_cast<qsizetype>(PaddedStride(size.width)), QImage::Format_BGR888)
               .copy();
  }
  return kept;
}

namespace {

struct Face {
  std::string_view windows;
  const char* debian;
  QFont::Weight weight;
  const char* file;  // where its Debian package puts that face
};
// Arial: its metric-compatible twin; MS Sans Serif: a plain sans; Arial Black: a heavy sans at
// its heaviest weight.
constexpr Face kFaces[] = {
    {"Arial", "Liberation Sans", QFont::Bold,
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {"MS Sans Serif", "DejaVu Sans", QFont::Bold,
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"Arial Black", "Lato", QFont::Black, "/usr/share/fonts/truetype/lato/Lato-Black.ttf"}};

// The face a Windows font name is drawn with; Liberation Sans Bold for a name not listed.
const Face& FaceFor(const TextFont& font) {
  const auto* face = std::find_if(std::begin(kFaces), std::end(kFaces),
                                  [&](const Face& f) { return f.windows == font.face; });
  return face != std::end(kFaces) ? *face : kFaces[0];
}

}  // namespace

std::vector<const char*> FaceFiles() {
  std::vector<const char*> files;
  for (const Face& face : kFaces) files.push_back(face.file);
  return files;
}

QFont MapFont(const TextFont& font, int deviceDpi) {
  const Face& face = FaceFor(font);
  QFont q(face.debian);
  // The toolkit sizes a font in whole pixels or in points at the device's density; points keep
  // the fraction.
  q.setPointSizeF(font.pixels * 72.0 / deviceDpi);
  q.setWeight(face.weight);
  q.setStyleStrategy(QFont::PreferMatch);
  return q;
}

const QRawFont& TextFaces::At(const char* file, qreal pixelSize) {
  for (const Opened& opened : opened_) {
    if (opened.file == file && opened.pixelSize == pixelSize) return opened.face;
  }
  opened_.push_back({file, pixelSize, QRawFont(QString::fromUtf8(file), pixelSize)});
  return opened_.back().face;
}

namespace {

// Whether the toolkit draws glyphs of this em, in pixels, through this painter from their
// outlines: those too large for its glyph cache, 64 device pixels unless its environment
// variable says otherwise, as its raster engine reckons them.
bool DrawnFromOutlines(qreal pixelSize, const QPainter& painter) {
  static const int cached = [] {
    const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return set != 0 ? set : 64;
  }();
  return pixelSize * pixelSize * std::abs(painter.deviceTransform().determinant()) >
         static_cast<qreal>(cached) * cached;
}

}  // namespace

void QtCanvas::FillRect(const PixelRect& rect, Rgb color) {
  painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void QtCanvas::DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                        const TextFont& font, Rgb color, Alignment alignment) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.setPen(ToQColor(color));
  // One line at the box's top, laid out and placed as the painter's own text drawing does, and
  // drawn with the same glyphs at the same positions; a size drawn from outlines is drawn from a
  // face of its own (TextFaces).
  QTextLayout layout(FromView(text), MapFont(font, painter_.device()->logicalDpiY()),
                     painter_.device());
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);  // no end: the line takes the whole text
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  const qreal left = alignment == Alignment::Center
                         ? box.left + (box.Width() - line.horizontalAdvance()) / 2
                         : box.left;
  for (QGlyphRun run : layout.glyphRuns()) {
    if (DrawnFromOutlines(run.rawFont().pixelSize(), painter_)) {
      const QRawFont& own = faces_.At(FaceFor(font).file, run.rawFont().pixelSize());
      // The same file's glyphs, not those of a face the toolkit took for a character this one
      // lacks, or found elsewhere when the file's own could not be used.
      if (own.isValid() && own.fontTable("head") == run.rawFont().fontTable("head")) {
        run.setRawFont(own);
      }
    }
    painter_.drawGlyphRun(QPointF(left, box.top), run);
  }
  painter_.restore();
}

void QtCanvas::DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.drawImage(place.left, place.top, pictures_.At(picture, {place.Width(), place.Height()}));
  painter_.restore();
}

}  // namespace drel::qt
