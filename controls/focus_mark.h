// The dotted rectangle that marks the control holding the keyboard focus.
#pragma once

#include "controls/canvas.h"
#include "controls/color.h"

namespace drel {

// A one-pixel ring just inside ring's edges, every second pixel of it drawn, counted from its
// top-left corner, as the system draws a focus rectangle. One dot is one FillRect, so every
// front end draws the same pixels.
void PaintFocusRect(Canvas& canvas, const PixelRect& ring, Rgb color);

}  // namespace drel
