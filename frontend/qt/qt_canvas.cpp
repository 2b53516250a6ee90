// QPainter drawing in device pixels: fills and axis-aligned lines as exact rectangles.
#include "frontend/qt/qt_canvas.h"

#include <QFont>
#include <QResource>
#include <QString>
#include <algorithm>
#include <cstdint>

namespace drel::qt {
namespace {

QColor ToQColor(Rgb c) {
  return QColor(c.red, c.green, c.blue);
}
QRect ToQRect(const PixelRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

namespace {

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
  pictures.images[static_cast<std::size_t>(Picture::Wood)] = BuiltInBitmap(":/assets/wood.bmp");
  pictures.images[static_cast<std::size_t>(Picture::KnobBall)] = BuiltInBitmap(":/assets/knob.bmp");
  pictures.images[static_cast<std::size_t>(Picture::ShaftRod)] = BuiltInBitmap(":/assets/rod.bmp");
  return pictures;
}

QFont MapFont(const Font& font) {
  struct Face {
    std::string_view windows;
    const char* debian;
    QFont::Weight weight;
  };
  // Arial: its metric-compatible twin; MS Sans Serif: a plain sans; Arial Black: a heavy sans at
  // its heaviest weight.
  static constexpr Face kFaces[] = {{"Arial", "Liberation Sans", QFont::Bold},
                                    {"MS Sans Serif", "DejaVu Sans", QFont::Bold},
                                    {"Arial Black", "Lato", QFont::Black}};
  const auto* face = std::find_if(std::begin(kFaces), std::end(kFaces),
                                  [&](const Face& f) { return f.windows == font.face; });
  QFont q(face != std::end(kFaces) ? face->debian : "Liberation Sans");
  q.setPointSizeF(font.points);
  q.setWeight(face != std::end(kFaces) ? face->weight : QFont::Bold);
  q.setStyleStrategy(QFont::PreferMatch);
  return q;
}

void QtCanvas::FillRect(const PixelRect& rect, Rgb color) {
  painter_.fillRect(ToQRect(rect), ToQColor(color));
}

void QtCanvas::DrawLine(int x0, int y0, int x1, int y1, int width, Rgb color) {
  // A pen of width w covers w pixels from w/2 before the line; the end point is left out.
  const int before = width / 2;
  if (x0 == x1) {
    const int top = std::min(y0, y1 + (y1 < y0 ? 1 : 0));
    const int length = std::abs(y1 - y0);
    painter_.fillRect(QRect(x0 - before, top, width, length), ToQColor(color));
  } else if (y0 == y1) {
    const int left = std::min(x0, x1 + (x1 < x0 ? 1 : 0));
    const int length = std::abs(x1 - x0);
    painter_.fillRect(QRect(left, y0 - before, length, width), ToQColor(color));
  } else {
    painter_.setPen(QPen(ToQColor(color), width));
    painter_.drawLine(x0, y0, x1, y1);
  }
}

void QtCanvas::DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                        const Font& font, Rgb color, Alignment alignment) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.setFont(MapFont(font));
  painter_.setPen(ToQColor(color));
  const int flags = Qt::AlignTop | Qt::TextSingleLine |
                    (alignment == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  painter_.drawText(ToQRect(box), flags,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  painter_.restore();
}

void QtCanvas::DrawPicture(Picture picture, int x, int y, const PixelRect& clip) {
  painter_.save();
  painter_.setClipRect(ToQRect(clip));
  painter_.drawImage(x, y, pictures_.Of(picture));
  painter_.restore();
}

}  // namespace drel::qt
