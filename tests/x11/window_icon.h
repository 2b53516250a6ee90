// A window's 32-pixel icon as the window manager reads it, and how it compares with drel.ico.
#pragma once

#include <X11/Xlib.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "window/icon_file.h"

namespace drel::xtest {

// The window's icon of a size from its _NET_WM_ICON property: width, height, then the pixels.
inline std::optional<std::vector<unsigned long>> IconOfSize(::Display* d, ::Window window,
                                                            unsigned long size) {
  Atom type;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False,
                     AnyPropertyType, &type, &format, &count, &after, &data);
  std::optional<std::vector<unsigned long>> icon;
  const auto* values = reinterpret_cast<const unsigned long*>(data);  // format 32: longs
  for (unsigned long at = 0; data != nullptr && format == 32 && at + 2 <= count;) {
    const unsigned long w = values[at], h = values[at + 1], pixels = w * h;
    if (at + 2 + pixels > count) break;
    if (w == size && h == size) icon.emplace(values + at + 2, values + at + 2 + pixels);
    at += 2 + pixels;
  }
  if (data != nullptr) XFree(data);
  return icon;
}

inline std::optional<std::vector<unsigned long>> Icon32(::Display* d, ::Window window) {
  return IconOfSize(d, window, 32);
}

// How many of the icon's pixels differ from a desktop drawing of its size (drel-48.png), as
// straight alpha; where the drawing is clear the colour is nobody's business, and where it is
// partly clear a toolkit that keeps pixels premultiplied by their alpha gives back each channel
// to within 255 / alpha. -1 when the drawing cannot be read or its size differs.
inline int IconPixelsUnlikeTheDrawing(const std::vector<unsigned long>& icon, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = std::string(DREL_ASSETS_DIR) + "/drel-" + std::to_string(size) + ".png";
  if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return -1;
  if (static_cast<int>(image.width) != size || icon.size() != rgba.size() / 4) return -1;
  int differing = 0;
  for (std::size_t k = 0; k < icon.size(); ++k) {
    const std::uint8_t* p = &rgba[k * 4];
    const unsigned long want = (static_cast<unsigned long>(p[3]) << 24) |
                               (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    const unsigned long got = icon[k] & 0xFFFFFFFF;
    if (p[3] == 0) {
      differing += got >> 24 != 0;
    } else if (p[3] == 255 || got >> 24 != p[3]) {
      differing += got != want;
    } else {
      const int tolerance = (255 + p[3] - 1) / p[3];
      for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((got >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// Where the icon file combines its colour with the screen by exclusive or, a 32-bit icon cannot
// follow it: the toolkit's reading (ReadIconFile) makes a faint shadow there, Wine's leaves the
// pixel clear. A comparison across toolkits leaves those pixels out.
enum class ScreenInverting { Compared, Ignored };

// How many of the icon's pixels differ from the program's icon file, or -1 when the sizes differ.
inline int IconPixelsUnlikeTheFile(const std::vector<unsigned long>& icon,
                                   ScreenInverting inverting = ScreenInverting::Compared) {
  std::ifstream file(DREL_ASSETS_DIR "/drel.ico", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  const auto expected = ReadIconFile(bytes);
  if (!expected || expected->width != 32 || icon.size() != expected->rgba.size() / 4) return -1;
  int differing = 0;
  for (std::size_t k = 0; k < icon.size(); ++k) {
    const std::uint8_t* p = &expected->rgba[k * 4];
    const unsigned long want = (static_cast<unsigned long>(p[3]) << 24) |
                               (static_cast<unsigned long>(p[0]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[2];
    const unsigned long got = icon[k] & 0xFFFFFFFF;
    // ReadIconFile's mark of a pixel that inverts the screen: black at alpha 96.
    const bool invertsTheScreen = want == 0x60000000;
    if (invertsTheScreen && inverting == ScreenInverting::Ignored) continue;
    // Where the icon is fully transparent its colour is nobody's business.
    if (want >> 24 == 0 ? got >> 24 != 0 : got != want) ++differing;
  }
  return differing;
}

}  // namespace drel::xtest
