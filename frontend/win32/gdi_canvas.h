// The drawing interface on a GDI device context.
#pragma once

#include "frontend/win32/windows_api.h"

#include <array>

#include "frontend/win32/gdi.h"
#include "window/front_end.h"

namespace drel::win32 {

// The layout's pictures: bitmap files among the program's resources, already decoded.
class Pictures {
 public:
  struct Bitmap {
    const BITMAPINFO* info = nullptr;  // none when the resource is missing or unreadable
    const void* pixels = nullptr;
    int width = 0, height = 0;
  };
  explicit Pictures(HINSTANCE instance);
  const Bitmap& Of(Picture picture) const { return bitmaps_[static_cast<std::size_t>(picture)]; }

 private:
  std::array<Bitmap, kPictures.size()> bitmaps_;
};

class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, const Pictures& pictures) : dc_(dc), pictures_(pictures) {}

  void FillRect(const PixelRect& rect, Rgb color) override;
  void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                const TextFont& font, Rgb color, Alignment alignment) override;
  void DrawPicture(Picture picture, int x, int y, const PixelRect& clip) override;
  // The user's colour scheme, read at each paint.
  Rgb SystemColor(std::uint32_t index) const override;

 private:
  HDC dc_;
  const Pictures& pictures_;
};

}  // namespace drel::win32
