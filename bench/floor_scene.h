// What the floors draw to stand for Drel's first frame: its texts in its three faces and sizes,
// at about their places in the 96-dpi window. The floors measure the toolkit's cost, not Drel's
// look, so the places are near enough.
#pragma once

#include "window/layout.h"

namespace drel::bench {

// The window's size at 96 dpi, 15 twips a pixel, where both of its sides are whole pixels.
static_assert(kForm.width % 15 == 0 && kForm.height % 15 == 0);
inline constexpr int kWindowWidth = kForm.width / 15;
inline constexpr int kWindowHeight = kForm.height / 15;

struct FloorText {
  const char* family;
  int weight;  // 700 bold, 900 black
  double points;
  int x, baseline;
  const char* text;
};

inline constexpr FloorText kFloorTexts[] = {
    {"Lato", 900, 26.25, 95, 62, "DREL"},
    {"Liberation Sans", 700, 48, 86, 152, "0"},
    {"Liberation Sans", 700, 48, 140, 152, "0"},
    {"Liberation Sans", 700, 48, 192, 152, "0"},
    {"DejaVu Sans", 700, 8.25, 86, 182, "Money:"},
    {"DejaVu Sans", 700, 8.25, 140, 182, "$ 100"},
    {"Liberation Sans", 700, 8.25, 96, 216, "New Game"},
    {"Liberation Sans", 700, 8.25, 187, 216, "Exit"},
};

}  // namespace drel::bench
