// Pixel buffers and the file writers of the artwork generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/vector.h"

namespace artgen {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<Color> pixels;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}
  Color& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  const Color& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A square picture in the standard 16-colour palette with a transparency mask, as icon and
// cursor files hold it: where mask is set the colour is combined with the screen by exclusive or.
// Its side is a multiple of 8 (32, 48, 64), so its rows need no padding.
struct PalettedIcon {
  int size = 32;
  std::vector<std::uint8_t> index = std::vector<std::uint8_t>(32 * 32);  // row by row
  std::vector<bool> mask = std::vector<bool>(32 * 32);
  explicit PalettedIcon(int side = 32)
      : size(side),
        index(static_cast<std::size_t>(side * side)),
        mask(static_cast<std::size_t>(side * side)) {}
  std::uint8_t IndexAt(int x, int y) const { return index[static_cast<std::size_t>(y * size + x)]; }
  bool MaskAt(int x, int y) const { return mask[static_cast<std::size_t>(y * size + x)]; }
};

extern const std::array<Color, 16> kStandardPalette;

// Baseline JFIF 1.01, 4:2:0, at the given density in dots per inch.
void WriteJpeg(const std::string& path, const Image& image, int dotsPerInch, int quality);
// The JPEG at jpegPath as libjpeg decodes it by default, stored as a 24-bit top-down bitmap
// file, so a program can draw the picture without decoding it.
void WriteDecodedBitmap(const std::string& jpegPath, const std::string& path);
// type 1: icon; type 2: cursor with its hot spot.
void WriteIconFile(const std::string& path, const PalettedIcon& icon, int type, int hotX, int hotY);
static_assert(sizeof(Rgba) == 4, "PNG rows are written straight from the pixels");
// The program file's icon: each true-colour image, and at 32 x 32 the 16-colour one alone.
void WriteFileIcon(const std::string& path, const PalettedIcon& classic,
                   const std::vector<RgbaImage>& images);
// An icon file of true-colour images alone.
void WriteTrueColourIcon(const std::string& path, const std::vector<RgbaImage>& images);
void WritePng(const std::string& path, const RgbaImage& image);
void WriteText(const std::string& path, const std::string& text);

}  // namespace artgen
