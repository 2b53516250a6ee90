// The drawing interface on a GDI device context.
#pragma once

#include "frontend/win32/windows_api.h"

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/win32/gdi.h"
#include "window/front_end.h"

namespace drel::win32 {

// The layout's pictures: bitmap files among the program's resources, already decoded, one for
// each of kPictureDpis; a size none has is resampled once, when first shown, and kept.
class Pictures {
 public:
  struct Bitmap {
    const BITMAPINFO* info = nullptr;  // none when the resource is missing or unreadable
    const void* pixels = nullptr;
    int width = 0, height = 0;
  };
  explicit Pictures(HINSTANCE instance);
  // The picture at a size.
  const Bitmap& At(Picture picture, PictureSize size);

 private:
  struct Resampled {
    BITMAPINFO info{};
    std::vector<std::uint8_t> pixels;
    Bitmap bitmap;
  };
  // Indexed by drel::Picture, then by kPictureDpis.
  std::array<std::array<Bitmap, kPictureDpis.size()>, kPictures.size()> drawn_;
  std::array<Resampled, kPictures.size()> resampled_;
};

class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, Pictures& pictures) : dc_(dc), pictures_(pictures) {}

  void FillRect(const PixelRect& rect, Rgb color) override;
  void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                const TextFont& font, Rgb color, Alignment alignment) override;
  void DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) override;
  // The user's colour scheme, read at each paint.
  Rgb SystemColor(std::uint32_t index) const override;

 private:
  HDC dc_;
  Pictures& pictures_;
};

}  // namespace drel::win32
