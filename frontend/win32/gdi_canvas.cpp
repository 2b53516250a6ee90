// GDI drawing; JPEG pictures come through OleLoadPicture, the decoder Windows itself provides.
#include "frontend/win32/gdi_canvas.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/win32/resources.h"

namespace drel::win32 {
namespace {

COLORREF ToColorRef(Rgb c) {
  return RGB(c.red, c.green, c.blue);
}
RECT ToRect(const PixelRect& r) {
  return RECT{r.left, r.top, r.right, r.bottom};
}

// Decodes a JPEG resource into a bitmap of our own.
GdiObject<HBITMAP> LoadJpeg(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(instance, found);
  const void* data = LockResource(LoadResource(instance, found));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr || data == nullptr) return {};
  std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
    GlobalFree(memory);
    return {};
  }
  IPicture* picture = nullptr;
  GdiObject<HBITMAP> bitmap;
  if (OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture)) == S_OK) {
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    // The picture owns its bitmap; keep a copy that outlives it.
    bitmap = GdiObject<HBITMAP>(static_cast<HBITMAP>(
        CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0)));
    picture->Release();
  }
  stream->Release();
  return bitmap;
}

}  // namespace

Pictures::Pictures(HINSTANCE instance) {
  bitmaps_[static_cast<std::size_t>(Picture::Wood)] = LoadJpeg(instance, kWoodJpeg);
  bitmaps_[static_cast<std::size_t>(Picture::KnobBall)] = LoadJpeg(instance, kKnobJpeg);
  bitmaps_[static_cast<std::size_t>(Picture::ShaftRod)] = LoadJpeg(instance, kRodJpeg);
}

void GdiCanvas::FillRect(const PixelRect& rect, Rgb color) {
  GdiObject<HBRUSH> brush(CreateSolidBrush(ToColorRef(color)));
  const RECT r = ToRect(rect);
  ::FillRect(dc_, &r, brush.get());
}

void GdiCanvas::DrawLine(int x0, int y0, int x1, int y1, int width, Rgb color) {
  // Axis-aligned lines as exact rectangles: w pixels from w/2 before the line, end point left out.
  const int before = width / 2;
  if (x0 == x1) {
    const int top = std::min(y0, y1 + (y1 < y0 ? 1 : 0));
    FillRect({x0 - before, top, x0 - before + width, top + std::abs(y1 - y0)}, color);
  } else if (y0 == y1) {
    const int left = std::min(x0, x1 + (x1 < x0 ? 1 : 0));
    FillRect({left, y0 - before, left + std::abs(x1 - x0), y0 - before + width}, color);
  } else {
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, ToColorRef(color)));
    const HGDIOBJ old = SelectObject(dc_, pen.get());
    MoveToEx(dc_, x0, y0, nullptr);
    LineTo(dc_, x1, y1);
    SelectObject(dc_, old);
  }
}

void GdiCanvas::DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                         const Font& font, Rgb color, Alignment alignment) {
  const std::string face(font.face);
  const int height = -static_cast<int>(std::lround(font.points * dpiY_ / 72.0));
  GdiObject<HFONT> gdiFont(CreateFontA(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE,
                                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  const int saved = SaveDC(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
  SelectObject(dc_, gdiFont.get());
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, ToColorRef(color));
  RECT r = ToRect(box);
  const std::string line(text);
  ::DrawTextA(dc_, line.c_str(), static_cast<int>(line.size()), &r,
              DT_SINGLELINE | DT_TOP | DT_NOPREFIX |
                  (alignment == Alignment::Center ? DT_CENTER : DT_LEFT));
  RestoreDC(dc_, saved);
}

void GdiCanvas::DrawPicture(Picture picture, int x, int y, const PixelRect& clip) {
  const HBITMAP bitmap = pictures_.Of(picture);
  if (bitmap == nullptr) return;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  const HDC source = CreateCompatibleDC(dc_);
  const HGDIOBJ old = SelectObject(source, bitmap);
  const int saved = SaveDC(dc_);
  IntersectClipRect(dc_, clip.left, clip.top, clip.right, clip.bottom);
  BitBlt(dc_, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  RestoreDC(dc_, saved);
  SelectObject(source, old);
  DeleteDC(source);
}

}  // namespace drel::win32
