// QPainter drawing in device pixels.
#include "frontend/qt/qt_canvas.h"

#include <QFont>
#include <QResource>
#include <QString>
#include <algorithm>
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

}  // namespace

std::vector<const char*> FaceFiles() {
  std::vector<const char*> files;
  for (const Face& face : kFaces) files.push_back(face.file);
  return files;
}

QFont MapFont(const TextFont& font, int deviceDpi) {
  const auto* face = std::find_if(std::begin(kFaces), std::end(kFaces),
                                  [&](const Face& f) { return f.windows == font.face; });
  QFont q(face != std::end(kFaces) ? face->debian : "Liberation Sans");
  // The toolkit sizes a font in whole pixels or in points at the device's density; points keep
  // the fraction.
  q.setPointSizeF(font.pixels * 72.0 / deviceDpi);
  q.setWeight(face != std::end(kFaces) ? face->weight : QFont::Bold);
  q.setStyleStrategy(QFont::PreferMatch);
  return q;
}

void QtCanvas::FillRect(const PixelRect& rect, Rgb color) {
  painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void QtCanvas::DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                        const TextFont& font, Rgb color, Alignment alignment) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.setFont(MapFont(font, painter_.device()->logicalDpiY()));
  painter_.setPen(ToQColor(color));
  const int flags = Qt::AlignTop | Qt::TextSingleLine |
                    (alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  painter_.drawText(ToQRect(box), flags, FromView(text));
  painter_.restore();
}

void QtCanvas::DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.drawImage(place.left, place.top, pictures_.At(picture, {place.Width(), place.Height()}));
  painter_.restore();
}

}  // namespace drel::qt
