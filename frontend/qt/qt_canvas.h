// The drawing interface on QPainter, with the program's fonts mapped to faces Debian ships.
#pragma once

#include <QImage>
#include <QPainter>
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

// The layout's pictures, built into the program as decoded pixels.
struct Pictures {
  std::array<QImage, kPictures.size()> images;  // indexed by drel::Picture
  static Pictures Load();
  const QImage& Of(Picture picture) const { return images[static_cast<std::size_t>(picture)]; }
};

// The face a Windows font name is drawn with, pinned so every machine renders the same, at the
// font's pixel size on a device of the given dots per inch.
QFont MapFont(const TextFont& font, int deviceDpi);
// The files of the faces MapFont draws with: they are all the fonts the window's texts need.
std::vector<const char*> FaceFiles();

class QtCanvas : public Canvas {
 public:
  QtCanvas(QPainter& painter, const Pictures& pictures) : painter_(painter), pictures_(pictures) {}

  void FillRect(const PixelRect& rect, Rgb color) override;
  void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                const TextFont& font, Rgb color, Alignment alignment) override;
  void DrawPicture(Picture picture, int x, int y, const PixelRect& clip) override;

 private:
  QPainter& painter_;
  const Pictures& pictures_;
};

}  // namespace drel::qt
