// The drawing interface on QPainter, with the program's fonts mapped to faces Debian ships.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <array>
#include <string_view>
#include <vector>

#include "window/front_end.h"

namespace drel::qt {

// The core's texts are UTF-8.
inline QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The layout's pictures, built into the program as decoded pixels, one drawing for each of
// kPictureDpis; a size none has is resampled once, when first shown, and kept.
class Pictures {
 public:
  static Pictures Load();
  // The picture at a size.
  const QImage& At(Picture picture, PictureSize size);

 private:
  // Indexed by drel::Picture, then by kPictureDpis.
  std::array<std::array<QImage, kPictureDpis.size()>, kPictures.size()> drawn_;
  std::array<QImage, kPictures.size()> resampled_;
};

// The face a Windows font name is drawn with, pinned so every machine renders the same, at the
// font's pixel size on a device of the given dots per inch.
QFont MapFont(const TextFont& font, int deviceDpi);
// The files of the faces MapFont draws with: they are all the fonts the window's texts need.
std::vector<const char*> FaceFiles();

// The faces the window's text too large for the toolkit's glyph cache is drawn from: a file
// opened anew for each such size, kept for the window's life. The toolkit opens a file once for
// all its sizes; a glyph it renders at a fraction of a pixel leaves that fraction set on the
// file's face, and it draws a size too large for its cache from outlines loaded there, moved by
// whatever fraction the last glyph of another size left: the same text came out a little apart
// from one frame to another. A face of one such size alone is never left at a fraction.
class TextFaces {
 public:
  // The face in that file at that pixel size; not valid if the file cannot be read.
  const QRawFont& At(const char* file, qreal pixelSize);

 private:
  struct Opened {
    const char* file;
    qreal pixelSize;
    QRawFont face;
  };
  std::vector<Opened> opened_;
};

class QtCanvas : public Canvas {
 public:
  QtCanvas(QPainter& painter, Pictures& pictures, TextFaces& faces)
      : painter_(painter), pictures_(pictures), faces_(faces) {}

  void FillRect(const PixelRect& rect, Rgb color) override;
  void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                const TextFont& font, Rgb color, Alignment alignment) override;
  void DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) override;

 private:
  QPainter& painter_;
  Pictures& pictures_;
  TextFaces& faces_;
};

}  // namespace drel::qt
