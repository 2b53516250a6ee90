// Draws the machine's artwork procedurally and writes every asset: the wood, the knob ball, the
// shaft rod, the 16-colour slot-machine icon of the window, the desktop icons drawn at each size
// and as SVG, Drel.exe's file icon (those drawings and the 16-colour one), the window's icon at
// 48 and 64 pixels for Drel.exe, and the hand cursor at each of its sizes.
//   artgen OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/desktop_icon.h"
#include "tools/artgen/image.h"
#include "window/layout.h"

namespace artgen {
namespace {

// Deterministic lattice noise, so every run draws the same pictures.
double Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

double Smooth(double t) {
  return t * t * (3 - 2 * t);
}

double ValueNoise(double x, double y, int seed) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = Smooth(x - x0);
  const double fy = Smooth(y - y0);
  const double top = Hash(x0, y0, seed) * (1 - fx) + Hash(x0 + 1, y0, seed) * fx;
  const double bottom = Hash(x0, y0 + 1, seed) * (1 - fx) + Hash(x0 + 1, y0 + 1, seed) * fx;
  return top * (1 - fy) + bottom * fy;
}

double Layered(double x, double y, int seed, int octaves) {
  double sum = 0, weight = 0, amplitude = 1, frequency = 1;
  for (int k = 0; k < octaves; ++k) {
    sum += amplitude * ValueNoise(x * frequency, y * frequency, seed + k * 17);
    weight += amplitude;
    amplitude *= 0.5;
    frequency *= 2;
  }
  return sum / weight;
}

Color Mix(Color a, Color b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const auto lerp = [t](std::uint8_t u, std::uint8_t v) {
    return static_cast<std::uint8_t>(std::lround(u + (v - u) * t));
  };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// Where a pixel's centre of a drawing of `size` lies in the picture's 96-dpi pixels, on one axis:
// at 96 dpi the pixel itself, at 192 dpi a quarter of a pixel to either side of one, so that every
// density draws the same picture at its own pitch.
struct Pitch {
  double scale;  // drawn pixels to a 96-dpi pixel
  double At(int pixel) const { return (pixel + 0.5) / scale - 0.5; }
};
Pitch PitchOf(int drawn, int own) {
  return {static_cast<double>(drawn) / own};
}

Image Wood(drel::PictureSize size) {
  constexpr Color kDark{78, 18, 8}, kMiddle{123, 31, 10}, kLight{204, 68, 18};
  constexpr Color kGlint{255, 164, 101};
  const drel::PictureSize own = drel::SizeOf(drel::Picture::Wood);
  const Pitch across = PitchOf(size.width, own.width), down = PitchOf(size.height, own.height);
  Image image(size.width, size.height);
  for (int row = 0; row < size.height; ++row) {
    const double y = down.At(row);
    for (int column = 0; column < size.width; ++column) {
      const double x = across.At(column);
      // The grain runs across: noise stretched far along x, bent by a slow warp.
      const double warp = 14 * Layered(x / 160.0, y / 90.0, 3, 3);
      const double v = y + warp;
      const double streaks = Layered(x / 220.0, v / 3.2, 11, 4);
      const double fibres = Layered(x / 40.0, v / 0.9, 29, 2);
      const double rings = 0.5 + 0.5 * std::sin(v / 7.5 + 6 * Layered(x / 300.0, v / 40.0, 41, 2));
      double t = 0.55 * streaks + 0.2 * fibres + 0.25 * rings;
      t = std::clamp((t - 0.28) / 0.5, 0.0, 1.0);
      Color c = t < 0.5 ? Mix(kDark, kMiddle, t * 2) : Mix(kMiddle, kLight, (t - 0.5) * 2);
      // A polished glint near the top, under the knob ball.
      const double d = std::hypot(x - 241.0, (y - 51.0) * 1.3);
      if (d < 11) c = Mix(c, kGlint, std::pow(1 - d / 11, 1.5));
      // The black band along the foot, from the 429th row of the 96-dpi picture on.
      if (y + 0.5 >= 429) c = {0, 0, 0};
      image.at(column, row) = c;
    }
  }
  return image;
}

Image KnobBall(drel::PictureSize size) {
  constexpr Color kCream{239, 230, 221}, kPaleOrange{243, 206, 165}, kYellow{238, 200, 15};
  const drel::PictureSize own = drel::SizeOf(drel::Picture::KnobBall);
  const Pitch across = PitchOf(size.width, own.width), down = PitchOf(size.height, own.height);
  Image image(size.width, size.height);
  for (int row = 0; row < size.height; ++row) {
    for (int column = 0; column < size.width; ++column) {
      const double d = std::hypot(across.At(column) - 7.0, down.At(row) - 7.0) /
                       24.0;  // 0 at the highlight, ~1 at the far rim
      Color c =
          d < 0.3 ? Mix(kCream, kPaleOrange, d / 0.3) : Mix(kPaleOrange, kYellow, (d - 0.3) / 0.6);
      image.at(column, row) = c;
    }
  }
  return image;
}

Image ShaftRod(drel::PictureSize size) {
  // The shading across the rod at each column's centre of the 96-dpi picture; a finer pitch
  // runs smoothly between them.
  constexpr Color kColumns[] = {{37, 39, 38}, {96, 98, 97}, {123, 123, 123}, {107, 107, 107},
                                {93, 95, 94}, {82, 84, 83}, {72, 70, 73},    {55, 53, 56},
                                {33, 33, 33}, {10, 10, 10}};
  constexpr int kOwnWidth = drel::SizeOf(drel::Picture::ShaftRod).width;
  static_assert(static_cast<int>(std::size(kColumns)) == kOwnWidth,
                "one colour for each column of the rod");
  const Pitch across = PitchOf(size.width, kOwnWidth);
  Image image(size.width, size.height);
  for (int column = 0; column < size.width; ++column) {
    const double x = std::clamp(across.At(column), 0.0, kOwnWidth - 1.0);
    const int left = std::min(static_cast<int>(std::floor(x)), kOwnWidth - 2);
    const Color c = Mix(kColumns[left], kColumns[left + 1], x - left);
    for (int row = 0; row < size.height; ++row) image.at(column, row) = c;
  }
  return image;
}

// How each of the layout's pictures is drawn and stored: its JPEG's density and quality.
struct PictureArt {
  Image (*draw)(drel::PictureSize);
  int dpi, quality;
};
PictureArt ArtOf(drel::Picture picture) {
  switch (picture) {
    case drel::Picture::Wood:
      return {Wood, 96, 85};
    case drel::Picture::KnobBall:
      return {KnobBall, 72, 90};
    case drel::Picture::ShaftRod:
      return {ShaftRod, 72, 95};
  }
  return {Wood, 96, 85};
}

// Palette indices.
constexpr std::uint8_t kBlack = 0, kMaroon = 1, kOlive = 3, kNavy = 4, kSilver = 7, kGrey = 8,
                       kRed = 9, kYellowIndex = 11, kBlue = 12, kWhite = 15;

// Paints a 16-colour icon on a grid of 32 x 32 cells, each cell `size / 32` pixels across: a
// fill covers its cells whole; a line, an outline one pixel wide at any size, lies along one
// side of its cells, the rest of them left as they were.
enum class Side { Left, Right, Top, Bottom };
struct IconPainter {
  PalettedIcon icon;
  explicit IconPainter(int size = 32) : icon(size) {
    std::fill(icon.mask.begin(), icon.mask.end(), true);  // transparent, colour black
  }
  // The first pixel of a cell, and of the one after the last: cell c covers [Edge(c), Edge(c+1)).
  int Edge(int cell) const { return cell * icon.size / 32; }
  void Fill(int left, int top, int right, int bottom, std::uint8_t index) {  // inclusive cells
    Pixels(Edge(left), Edge(top), Edge(right + 1), Edge(bottom + 1), index);
  }
  void Set(int x, int y, std::uint8_t index) { Fill(x, y, x, y, index); }
  void Line(int left, int top, int right, int bottom, Side side, std::uint8_t index) {
    int x0 = Edge(left), y0 = Edge(top), x1 = Edge(right + 1), y1 = Edge(bottom + 1);
    switch (side) {
      case Side::Left:
        x1 = x0 + 1;
        break;
      case Side::Right:
        x0 = x1 - 1;
        break;
      case Side::Top:
        y1 = y0 + 1;
        break;
      case Side::Bottom:
        y0 = y1 - 1;
        break;
    }
    Pixels(x0, y0, x1, y1, index);
  }
  void Pixels(int x0, int y0, int x1, int y1, std::uint8_t index) {  // exclusive ends
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        icon.index[static_cast<std::size_t>(y * icon.size + x)] = index;
        icon.mask[static_cast<std::size_t>(y * icon.size + x)] = false;
      }
    }
  }
  void Fringe(int x, int y, std::uint8_t index) {  // mask set: combined by exclusive or
    icon.index[static_cast<std::size_t>(y * icon.size + x)] = index;
    icon.mask[static_cast<std::size_t>(y * icon.size + x)] = true;
  }
};

PalettedIcon SlotMachineIcon() {
  IconPainter p;
  // Cabinet, 18 wide (columns 5 to 22), rows 4 to 29, with a domed top in rows 4 to 9.
  p.Fill(9, 4, 18, 4, kMaroon);
  p.Fill(7, 5, 20, 5, kMaroon);
  p.Fill(6, 6, 21, 6, kMaroon);
  p.Fill(5, 7, 22, 29, kMaroon);
  // Sign band with marks.
  p.Fill(7, 7, 20, 9, kWhite);
  for (int x : {9, 12, 15, 18}) p.Set(x, 8, kMaroon);
  // Three reel windows of 4 x 7.
  for (int left : {7, 12, 17}) p.Fill(left, 11, left + 3, 17, kOlive);
  // Lower panel and base.
  p.Fill(6, 19, 21, 27, kGrey);
  // Arm: a joint on the side at rows 17 and 18, rising to row 10, topped by the ball.
  p.Fill(23, 17, 25, 18, kRed);
  p.Fill(24, 10, 25, 16, kRed);
  p.Fill(23, 5, 26, 9, kYellowIndex);
  // The fringe along the right edges of the dome and the ball.
  p.Fringe(19, 4, kGrey);
  p.Fringe(21, 5, kGrey);
  p.Fringe(22, 6, kGrey);
  for (int y = 5; y <= 9; ++y) p.Fringe(27, y, kSilver);
  return p.icon;
}

// The hand at `size` pixels (32, 48, 64): its shapes scale with the cells, its outlines and the
// shading between the fingers stay a pixel wide, as a cursor drawn for that size has them.
PalettedIcon HandCursor(int size) {
  IconPainter p(size);
  // Four fingers, from row 6; index, middle, ring and little finger.
  const int tops[4] = {7, 6, 7, 9};
  for (int f = 0; f < 4; ++f) {
    const int left = 11 + f * 3;
    p.Fill(left, tops[f], left + 2, 14, kWhite);
    p.Line(left, tops[f], left, 13, Side::Left, kGrey);  // each finger outlined on its left
    p.Line(left + 2, tops[f] + 1, left + 2, 13, Side::Right, kSilver);  // between the fingers
    p.Line(left + 2, tops[f], left + 2, tops[f], Side::Right, kBlack);
  }
  // Palm to row 23, and the thumb to the left.
  p.Fill(11, 14, 22, 23, kWhite);
  p.Fill(7, 14, 10, 17, kWhite);
  p.Fill(8, 18, 10, 19, kWhite);
  // Outline grey on the left, silver and black on the right.
  p.Line(6, 14, 6, 17, Side::Right, kGrey);
  p.Line(7, 13, 10, 13, Side::Bottom, kGrey);
  p.Line(7, 18, 7, 19, Side::Right, kGrey);
  p.Line(8, 20, 10, 20, Side::Top, kGrey);
  p.Line(10, 20, 10, 23, Side::Right, kGrey);
  p.Line(23, 7, 23, 23, Side::Left, kBlack);
  p.Line(22, 10, 22, 23, Side::Right, kSilver);
  p.Line(11, 23, 22, 23, Side::Bottom, kSilver);
  // Cuff: navy with a black seam, a blue stripe near its left end and a black right edge.
  p.Fill(10, 24, 23, 29, kNavy);
  p.Line(10, 24, 23, 24, Side::Top, kBlack);
  p.Fill(12, 25, 12, 29, kBlue);
  p.Line(23, 25, 23, 29, Side::Right, kBlack);
  return p.icon;
}

}  // namespace
}  // namespace artgen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  using namespace artgen;
  for (std::size_t k = 0; k < drel::kPictureDpis.size(); ++k) {
    // The layout's density there; the file records the picture's own density times as much.
    const int dpi = drel::kPictureDpis[k];
    const auto twipsPerPixel = static_cast<float>(1440.0 / dpi);
    const drel::Density density(twipsPerPixel, twipsPerPixel);
    for (const drel::PictureDesign& design : drel::kPictures) {
      const PictureArt art = ArtOf(design.picture);
      const std::string name = out + "/" + drel::PictureFileStem(design.picture, k);
      WriteJpeg(name + ".jpg", art.draw(drel::PictureSizeAt(design.picture, density)),
                art.dpi * dpi / drel::kPictureDpis[0], art.quality);
      WriteDecodedBitmap(name + ".jpg", name + ".bmp");
    }
  }
  const PalettedIcon icon = SlotMachineIcon();
  WriteIconFile(out + "/drel.ico", icon, 1, 0, 0);
  for (std::size_t k = 0; k < drel::kHandSizes.size(); ++k) {
    const drel::HandDesign hand = drel::HandAt(k);
    WriteIconFile(out + "/" + drel::HandFileName(k), HandCursor(hand.size), 2, hand.hotX,
                  hand.hotY);
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    WritePng(out + "/drel-" + std::to_string(size) + ".png", Rasterise(DesktopIcon(size)));
  }
  WriteText(out + "/drel.svg", ToSvg(DesktopIcon(256)));
  std::vector<RgbaImage> fileIcon;
  for (int size : {16, 24, 48, 256}) fileIcon.push_back(Rasterise(DesktopIcon(size)));
  WriteFileIcon(out + "/drel-file.ico", icon, fileIcon);
  // The window's icon at the sizes above 32 pixels it is shown at, for Drel.exe.
  std::vector<RgbaImage> windowIcon;
  for (int size : drel::kHandSizes) {
    if (size != 32) windowIcon.push_back(Rasterise(DesktopIcon(size)));
  }
  WriteTrueColourIcon(out + "/drel-window.ico", windowIcon);
  return 0;
}
