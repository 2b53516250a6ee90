// The small drawing interface every front end implements; the core paints only through it:
// rectangles, text and pictures. All coordinates are device pixels from the window's top-left
// corner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/color.h"
#include "controls/twips.h"

namespace drel {

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Font {
  std::string_view face;  // "Arial", "Arial Black", "MS Sans Serif"
  double points = 0;
  int weight = 700;
  friend bool operator==(const Font&, const Font&) = default;
};

// A font as the canvas draws it: the design's points as an em height in device pixels, at the
// density the layout uses (TextFontAt), so every front end sizes text alike.
struct TextFont {
  std::string_view face;
  double pixels = 0;
  int weight = 700;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

inline TextFont TextFontAt(const Font& font, float twipsPerPixelY) {
  return {font.face, PointsToPixels(font.points, twipsPerPixelY), font.weight};
}

// The pixels a pen of the given width covers along a vertical or horizontal line from (x0, y0)
// towards (x1, y1), the end point left out: width pixels across, from width / 2 before the line.
// Every line the program draws is one of these; a sloping line is not drawn this way.
constexpr PixelRect PenLine(int x0, int y0, int x1, int y1, int width) {
  const int before = width / 2;
  if (x0 == x1) {
    const int top = y1 < y0 ? y1 + 1 : y0;
    const int length = y1 < y0 ? y0 - y1 : y1 - y0;
    return {x0 - before, top, x0 - before + width, top + length};
  }
  const int left = x1 < x0 ? x1 + 1 : x0;
  const int length = x1 < x0 ? x0 - x1 : x1 - x0;
  return {left, y0 - before, left + length, y0 - before + width};
}

constexpr bool AxisAligned(int x0, int y0, int x1, int y1) {
  return x0 == x1 || y0 == y1;
}

enum class Alignment { Left, Center };

enum class Picture { Wood, KnobBall, ShaftRod };

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Also every line: PenLine gives its pixels.
  virtual void FillRect(const PixelRect& rect, Rgb color) = 0;
  // One line of text from the top edge of box, aligned in it and clipped to clip.
  virtual void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                        const TextFont& font, Rgb color, Alignment alignment) = 0;
  // Filling place, clipped to clip: as drawn where place is the size of one of its drawings,
  // else resampled (Resample in controls/resample.h) from the drawing the layout picks.
  virtual void DrawPicture(Picture picture, const PixelRect& place, const PixelRect& clip) = 0;
  // What a system colour's index shows on this platform: the user's colour scheme where the
  // platform has one, the classic Windows scheme elsewhere.
  virtual Rgb SystemColor(std::uint32_t index) const { return ClassicSystemColor(index); }

  // A colour of the program's encoding as this canvas shows it.
  Rgb Resolve(OleColor color) const {
    return IsSystemColor(color) ? SystemColor(SystemColorIndex(color)) : ResolveColor(color);
  }
};

}  // namespace drel
