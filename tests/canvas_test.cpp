// What the core hands every canvas: a pen's line as the pixels it covers, a font in pixels.
#include "controls/canvas.h"

#include <gtest/gtest.h>

#include <limits>

namespace drel {
namespace {

// Checks the conversions made before anything is drawn: a pen's line to the rectangle it covers, a
// font's points to pixels, and a screen's density to usable twips per pixel.
struct PenCase {
  const char* name;
  int x0, y0, x1, y1, width;
  PixelRect covered;
};

// A line of width w starts w / 2 pixels, rounded down, before its axis: three pixels on row 4
// cover rows 3 to 5. Going left from 9 to 1 fills columns 9 down to 2.
TEST(PenLine, CoversWidthPixelsFromHalfBeforeTheLineAndLeavesTheEndPointOut) {
  const PenCase cases[] = {
      {"down, one pixel", 5, 2, 5, 6, 1, {5, 2, 6, 6}},
      {"up, one pixel: the start is drawn, the end is not", 5, 6, 5, 2, 1, {5, 3, 6, 7}},
      {"right, two pixels", 1, 4, 9, 4, 2, {1, 3, 9, 5}},
      {"left, three pixels", 9, 4, 1, 4, 3, {2, 3, 10, 6}},
      {"down, four pixels", 0, 0, 0, 3, 4, {-2, 0, 2, 3}},
      {"no length", 3, 3, 3, 3, 1, {3, 3, 4, 3}},
  };
  for (const PenCase& c : cases) {
    EXPECT_EQ(PenLine(c.x0, c.y0, c.x1, c.y1, c.width), c.covered) << c.name;
  }
}

// A point is 20 twips, so 8.25 points are 165 twips: 165 / 15 = 11 pixels and 165 / 12 = 13.75.
TEST(TextFontAt, GivesTheEmHeightInPixelsAtTheLayoutsDensity) {
  const Font small{"MS Sans Serif", 8.25, 700};
  EXPECT_EQ(TextFontAt(small, 15), (TextFont{"MS Sans Serif", 11, 700})) << "96 dpi";
  EXPECT_EQ(TextFontAt(small, 12).pixels, 13.75) << "120 dpi keeps the fraction";
  EXPECT_EQ(TextFontAt(small, 10).pixels, 16.5) << "144 dpi";
  EXPECT_EQ(TextFontAt({"Arial", 48, 700}, 15).pixels, 64);
  EXPECT_THROW(TextFontAt(small, 0), TwipsError);
}

TEST(Density, KeepsAUsableScreenAndPutsTheDefaultForOneThatGivesNoPixels) {
  const Density screen(12, 10);
  EXPECT_EQ(screen.X(), 12);
  EXPECT_EQ(screen.Y(), 10);
  EXPECT_EQ(screen.PixelsX(4095), 341);
  EXPECT_EQ(screen.PixelsY(4080), 408);
  for (float bad : {0.0f, -15.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity(), 1e-9f}) {
    // The value 1e-9 is positive and finite, yet it is refused like the others.
    const Density d(bad, bad);
    EXPECT_EQ(d.X(), kDefaultTwipsPerPixel) << bad;
    EXPECT_EQ(d.Y(), kDefaultTwipsPerPixel) << bad;
  }
}

}  // namespace
}  // namespace drel
