// The small drawing interface every front end implements; the core paints only through it.
// All coordinates are device pixels from the window's top-left corner.
#pragma once

#include <string>
#include <string_view>

#include "controls/color.h"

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

enum class Alignment { Left, Center };

enum class Picture { Wood, KnobBall, ShaftRod };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void FillRect(const PixelRect& rect, Rgb color) = 0;
  // From (x0, y0) towards (x1, y1), the end point left out, as a pen of the given width draws it.
  virtual void DrawLine(int x0, int y0, int x1, int y1, int width, Rgb color) = 0;
  // One line of text from the top edge of box, aligned in it and clipped to clip.
  virtual void DrawText(const PixelRect& box, const PixelRect& clip, std::string_view text,
                        const Font& font, Rgb color, Alignment alignment) = 0;
  // Unscaled, its top-left corner at (x, y), clipped to clip.
  virtual void DrawPicture(Picture picture, int x, int y, const PixelRect& clip) = 0;
};

}  // namespace drel
