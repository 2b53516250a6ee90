// The focus rectangle's dots.
#include "controls/focus_mark.h"

namespace drel {
namespace {

// Whether the ring's pixel at (x, y) is a dot: an even step from the top-left corner.
bool IsDot(const PixelRect& ring, int x, int y) {
  return ((x - ring.left) + (y - ring.top)) % 2 == 0;
}

void Dot(Canvas& canvas, int x, int y, Rgb color) {
  canvas.FillRect({x, y, x + 1, y + 1}, color);
}

}  // namespace

void PaintFocusRect(Canvas& canvas, const PixelRect& ring, Rgb color) {
  if (ring.Width() <= 0 || ring.Height() <= 0) return;
  const int right = ring.right - 1;
  const int bottom = ring.bottom - 1;
  for (int x = ring.left; x <= right; ++x) {
    if (IsDot(ring, x, ring.top)) Dot(canvas, x, ring.top, color);
    if (bottom != ring.top && IsDot(ring, x, bottom)) Dot(canvas, x, bottom, color);
  }
  for (int y = ring.top + 1; y < bottom; ++y) {
    if (IsDot(ring, ring.left, y)) Dot(canvas, ring.left, y, color);
    if (right != ring.left && IsDot(ring, right, y)) Dot(canvas, right, y, color);
  }
}

}  // namespace drel
