// Where a box goes that must leave part of the window in sight.
#pragma once

#include "controls/canvas.h"
#include "controls/mouse.h"

namespace drel {

// The top-left corner, on the screen, for a box of this size that must not cover `inSight`
// (on the screen, as `window` is): just below it, centred across the window, or just above it
// where the screen has no room below; kept on the screen either way. Where neither fits, the
// box lies at the screen's bottom, over it.
MousePoint BoxCornerClearOf(const PixelRect& inSight, const PixelRect& window, int boxWidth,
                            int boxHeight, const PixelRect& screen);

}  // namespace drel
