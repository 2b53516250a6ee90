// Placing a box clear of what the player must still see.
#include "window/box_place.h"

#include <algorithm>

namespace drel {
namespace {

// As much of the box as fits, from the screen's start: a box wider or taller than the screen
// shows its top-left part, where its text begins.
int KeptOn(int start, int size, int screenStart, int screenEnd) {
  return std::max(screenStart, std::min(start, screenEnd - size));
}

}  // namespace

MousePoint BoxCornerClearOf(const PixelRect& inSight, const PixelRect& window, int boxWidth,
                            int boxHeight, const PixelRect& screen) {
  // A hair of the window between, so that the box's frame does not touch what stays in sight.
  constexpr int kGap = 4;
  const int x =
      KeptOn(window.left + (window.Width() - boxWidth) / 2, boxWidth, screen.left, screen.right);
  const int below = inSight.bottom + kGap;
  const int above = inSight.top - kGap - boxHeight;
  int y = below;
  if (below + boxHeight > screen.bottom) y = above >= screen.top ? above : below;
  return {x, KeptOn(y, boxHeight, screen.top, screen.bottom)};
}

}  // namespace drel
