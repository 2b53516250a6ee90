// GDI drawing; the pictures are built in as decoded bitmaps, so nothing is decoded at start-up.
#include "frontend/win32/gdi_canvas.h"

#include <cmath>
#include <cstring>
#include <string>

#include "frontend/win32/resources.h"
#include "window/front_end.h"

namespace drel::win32 {
namespace {

// The result packs red into the low byte, so a colour of red 255, green 128, blue 0 becomes
// 0x000080FF.
COLORREF ToColorRef(Rgb c) {
  return RGB(c.red, c.green, c.blue);
}
RECT ToRect(const PixelRect& r) {
  return RECT{r.left, r.top, r.right, r.bottom};
}

// A bitmap file among the resources, drawn where it lies in the program's image.
Pictures::Bitmap FindBitmap(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(instance, found);
  const auto* file = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  // The size is checked before anything is read, since both headers must lie inside the resource
  // for the copy and the casts below.
  if (file == nullptr || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return {};
  BITMAPFILEHEADER header;
  std::memcpy(&header, file, sizeof header);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(file + sizeof header);
  // A negative biHeight marks rows stored top-down. The magnitude serves for sizes and bounds,
  // while the sign stays in info, where GDI reads it when drawing.
  const LONG height =
      info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // Rows are three bytes a pixel, padded to a multiple of four: a width of 33 gives 99 bytes, and
  // (99 + 3) / 4 * 4 = 100.
  const DWORD stride = (static_cast<DWORD>(info->bmiHeader.biWidth) * 3 + 3) / 4 * 4;
  if (header.bfType != 0x4D42 || info->bmiHeader.biBitCount != 24 ||
      info->bmiHeader.biCompression != BI_RGB ||
      header.bfOffBits + stride * static_cast<DWORD>(height) > size) {
    return {};
  }
  // Both pointers lead into the resource itself; nothing is copied, so there is nothing to free.
  return {info, file + header.bfOffBits, static_cast<int>(info->bmiHeader.biWidth),
          static_cast<int>(height)};
}

}  // namespace

Pictures::Pictures(HINSTANCE instance) {
  // One resource each, numbered in the order of the layout's pictures, all of one density after
  // all of the one before.
  for (const PictureDesign& design : kPictures) {
    // The id follows the picture's own value, not the loop's position. A resource that is missing
    // or unreadable leaves an empty Bitmap, which DrawPicture skips.
    const auto p = static_cast<std::size_t>(design.picture);
    for (std::size_t k = 0; k < kPictureDpis.size(); ++k) {
      drawn_[p][k] =
          FindBitmap(instance, kFirstPictureId + static_cast<int>(k * kPictures.size() + p));
    }
  }
}

// The reference points into this object. One resampled size is kept per picture, so asking for the
// same picture at another undrawn size overwrites what an earlier reference shows.
const Pictures::Bitmap& Pictures::At(Picture picture, PictureSize size) {
  const auto p = static_cast<std::size_t>(picture);
  const Bitmap& drawn = drawn_[p][ChoosePictureDpi(picture, size)];
  if (drawn.info == nullptr || (drawn.width == size.width && drawn.height == size.height)) {
    return drawn;
  }
  Resampled& kept = resampled_[p];
  // A fresh entry is 0 x 0, so the first real size differs from it and triggers the resampling.
  if (kept.bitmap.width != size.width || kept.bitmap.height != size.height) {
    kept.pixels = Resample({static_cast<const std::uint8_t*>(drawn.pixels), drawn.width,
                            drawn.height, PaddedStride(drawn.width)},
                           size.width, size.height);
    kept.info.bmiHeader = BITMAPINFOHEADER{};
    kept.info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kept.info.bmiHeader.biWidth = size.width;
    kept.info.bmiHeader.biHeight = -size.height;  // top-down
    kept.info.bmiHeader.biPlanes = 1;
    kept.info.bmiHeader.biBitCount = 24;
    kept.info.bmiHeader.biCompression = BI_RGB;
    // Set last, because it points into pixels, whose storage the resampling has just replaced.
    kept.bitmap = {&kept.info, kept.pixels.data(), size.width, size.height};
  }
  return kept.bitmap;
}

void GdiCanvas::FillRect(const PixelRect& rect, Rgb color) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(ToColorRef(color)));
  const RECT r = ToRect(rect);
  ::FillRect(dc_, &r, brush.get());
}

void GdiCanvas::DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                         const TextFont& font, Rgb color, Alignment alignment) {
  const std::string face(font.face);
  // A negative height asks CreateFont for the em height rather than the cell height: 13.5 pixels
  // rounds to 14 and is passed as -14.
  const int height = -static_cast<int>(std::lround(font.pixels));  // the em height
  GdiObject<HFONT> gdiFont(CreateFontA(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE,
                                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  // Saves the clip, font, background mode and text colour together, as all four change below.
  const int saved = SaveDC(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
  SelectObject(dc_, gdiFont.get());
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, ToColorRef(color));
  RECT r = ToRect(box);
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter. Without
  // DT_NOCLIP the text is cut at the box as well as at the clip.
  const std::string line(text);
  ::DrawTextA(dc_, line.c_str(), static_cast<int>(line.size()), &r,
              DT_SINGLELINE | DT_TOP | DT_NOPREFIX |
                  (alignment == Alignment::Center ? DT_CENTER : DT_LEFT));
  // This also takes the font out of the device context before gdiFont deletes it on return; a font
  // must not be deleted while selected.
  RestoreDC(dc_, saved);
}

Rgb GdiCanvas::SystemColor(std::uint32_t index) const {
  const COLORREF color = GetSysColor(static_cast<int>(index));
  return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

void GdiCanvas::DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) {
  const Pictures::Bitmap& bitmap = pictures_.At(picture, {place.Width(), place.Height()});
  const int x = place.left, y = place.top;
  if (bitmap.info == nullptr) return;
  const int saved = SaveDC(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
  // Copies pixel for pixel without scaling, which is why At is asked for a bitmap of exactly the
  // place's size.
  SetDIBitsToDevice(dc_, x, y, static_cast<DWORD>(bitmap.width), static_cast<DWORD>(bitmap.height),
                    0, 0, 0, static_cast<UINT>(bitmap.height), bitmap.pixels, bitmap.info,
                    DIB_RGB_COLORS);
  RestoreDC(dc_, saved);
}

}  // namespace drel::win32
