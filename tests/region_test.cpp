// The region layer against shapes built by the Windows region functions, and its invariants.
#include "window/region.h"

#include <gtest/gtest.h>

#include "tests/region_printer.h"

#include <algorithm>

#include "tests/reference_shapes.h"

namespace drel {
namespace {

using testing::ReadReferenceShapes;
using testing::ReferenceShape;

// Read on the first call and then shared by the tests that use it.
const std::vector<ReferenceShape>& Reference() {
  static const auto shapes = ReadReferenceShapes(DREL_REFERENCE_DIR "/regions.txt");
  return shapes;
}

std::string Describe(const std::vector<Rect>& rects) {
  std::string text;
  for (const auto& r : rects) {
    text += std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
            " " + std::to_string(r.bottom) + "\n";
  }
  return text;
}

// A file that can't be opened reads as no shapes, and the comparison below would then pass without
// comparing anything. This test fails instead.
TEST(RegionReference, FileHoldsShapes) {
  ASSERT_GE(Reference().size(), 30u);
}

TEST(RegionReference, EveryShapeGivesExactlyTheWindowsRectangles) {
  for (const auto& shape : Reference()) {
    const Region built = shape.Build();
    const Region expected = FromRects(shape.rects);
    EXPECT_EQ(built, expected) << shape.Name() << "\nbuilt:\n"
                               << Describe(built.Rects()) << "expected:\n"
                               << Describe(expected.Rects());
  }
}

struct Size {
  int width, height;
};
// Single pixels, one-pixel strips and both odd and even sides, where rounding in an ellipse
// differs.
const Size kSizes[] = {{1, 1},   {2, 2},   {3, 3},  {4, 7},  {7, 4},   {10, 8},    {27, 27},
                       {28, 28}, {33, 30}, {1, 50}, {50, 1}, {90, 11}, {186, 177}, {12, 84}};

TEST(RegionRectangle, CoversWidthTimesHeightPixels) {
  for (const auto& s : kSizes) {
    // The top is negative so that coordinates below zero are covered too. For 4 by 7 the rectangle
    // runs from 5 to 9 and from -3 to 4, 28 pixels.
    const Region r = Region::Rectangle(5, -3, 5 + s.width, -3 + s.height);
    EXPECT_EQ(r.Area(), static_cast<std::int64_t>(s.width) * s.height);
    EXPECT_TRUE(r.Contains(5, -3));
    EXPECT_FALSE(r.Contains(5 + s.width, -3)) << "right column is excluded";
    EXPECT_FALSE(r.Contains(5, -3 + s.height)) << "bottom row is excluded";
  }
}

TEST(RegionRectangle, SwappedCornersAndEmptyRectangles) {
  // Corners given in the wrong order are sorted, not taken as empty; only a side of zero length
  // empties the rectangle.
  EXPECT_EQ(Region::Rectangle(10, 20, 0, 5), Region::Rectangle(0, 5, 10, 20));
  EXPECT_TRUE(Region::Rectangle(3, 3, 3, 7).Empty());
  EXPECT_TRUE(Region::Rectangle(0, 0, 0, 0).Empty());
}

// Compares each pixel within the bounds with its mirror images. Bounds without pixels give true,
// so an empty region counts as symmetric.
bool SymmetricAboutBothAxes(const Region& region) {
  const Rect b = region.Bounds();
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      const bool in = region.Contains(x, y);
      // Right is exclusive, hence the -1: with bounds 0 to 9, column 0 mirrors to 8 and column 4
      // to itself.
      if (in != region.Contains(b.left + b.right - 1 - x, y)) return false;
      if (in != region.Contains(x, b.top + b.bottom - 1 - y)) return false;
    }
  }
  return true;
}

TEST(RegionEllipse, IsSymmetricAboutBothAxesAndStaysInItsBounds) {
  for (const auto& s : kSizes) {
    const Region e = Region::Ellipse(-7, 11, -7 + s.width, 11 + s.height);
    EXPECT_TRUE(SymmetricAboutBothAxes(e)) << s.width << "x" << s.height;
    // At a width of 1 the limits below would ask for left >= -7 and right <= -7, which leaves no
    // pixel, so an empty result has to be let through here.
    if (e.Empty()) continue;
    const Rect b = e.Bounds();
    EXPECT_GE(b.left, -7);
    EXPECT_GE(b.top, 11);
    // At a width of 27 the box ends at 20, and the ellipse may reach 19 at most.
    EXPECT_LE(b.right, -7 + s.width - 1) << "leaves out the right column";
    EXPECT_LE(b.bottom, 11 + s.height - 1) << "leaves out the bottom row";
  }
}

TEST(RegionRoundRect, CornerEllipseLargerThanTheRectangleGivesTheEllipse) {
  // The box is 187 by 178, so a corner of 196 by 272 is too large both ways and has to be cut down
  // to the box.
  EXPECT_EQ(Region::RoundRect(60, 27, 247, 205, 196, 272), Region::Ellipse(60, 27, 247, 205));
  // With no corner a plain rectangle remains, but still without the last column and row: 9 by 7
  // pixels from a 10 by 8 box.
  EXPECT_EQ(Region::RoundRect(0, 0, 10, 8, 0, 0), Region::Rectangle(0, 0, 9, 7));
}

TEST(RegionUnion, IsCommutativeIdempotentAndKeepsEveryPixel) {
  // Overlapping shapes, an empty region and a lone pixel far from the others, so the pairs include
  // unions that add nothing and unions that leave a gap.
  const Region shapes[] = {Region::Ellipse(0, 0, 30, 20), Region::Rectangle(10, 5, 50, 12),
                           Region::RoundRect(-5, 8, 25, 40, 12, 9), Region(),
                           Region::Rectangle(100, 100, 101, 101)};
  for (const auto& a : shapes) {
    EXPECT_EQ(Union(a, a), a);
    for (const auto& b : shapes) {
      const Region u = Union(a, b);
      EXPECT_EQ(u, Union(b, a));
      // The sum is reached only when the two share no pixel: the bar of 280 and the lone pixel
      // give 281.
      EXPECT_GE(u.Area(), std::max(a.Area(), b.Area()));
      EXPECT_LE(u.Area(), a.Area() + b.Area());
      // Samples one corner pixel per rectangle, the first for a and the last for b. The loops meet
      // each pair both ways round, so each shape has both corners tried.
      for (const auto& r : a.Rects()) EXPECT_TRUE(u.Contains(r.left, r.top));
      for (const auto& r : b.Rects()) EXPECT_TRUE(u.Contains(r.right - 1, r.bottom - 1));
    }
  }
}

TEST(RegionUnion, MergesTouchingPiecesIntoOneRectangle) {
  // The first ends at row 5, exclusive, where the second starts: they touch without overlapping,
  // and must still come out as one band.
  const Region u = Union(Region::Rectangle(0, 0, 10, 5), Region::Rectangle(0, 5, 10, 9));
  EXPECT_EQ(u.Rects(), (std::vector<Rect>{{0, 0, 10, 9}}));
  const Region side = Union(Region::Rectangle(0, 0, 5, 5), Region::Rectangle(5, 0, 9, 5));
  EXPECT_EQ(side.Rects(), (std::vector<Rect>{{0, 0, 9, 5}}));
}

// Regions compare by their pixels: the same pixels built in another order or from other pieces
// give the same bands.
TEST(RegionEquality, DependsOnThePixelsNotOnHowTheRegionWasBuilt) {
  const Region ellipse = Region::Ellipse(0, 0, 40, 30);
  const Region bar = Region::Rectangle(10, 20, 60, 40);
  EXPECT_EQ(Union(ellipse, bar), Union(bar, ellipse));
  EXPECT_EQ(Union(Union(ellipse, bar), ellipse), Union(ellipse, bar));
  // The same 60 by 10 bar cut at 30, then cut at 15 and 45 with the middle added last. Seams left
  // in the bands would make the two differ.
  const Region halves = Union(Region::Rectangle(0, 0, 30, 10), Region::Rectangle(30, 0, 60, 10));
  const Region quarters =
      Union(Union(Region::Rectangle(0, 0, 15, 10), Region::Rectangle(45, 0, 60, 10)),
            Region::Rectangle(15, 0, 45, 10));
  EXPECT_EQ(halves, quarters);
  EXPECT_EQ(halves, Region::Rectangle(0, 0, 60, 10));
  EXPECT_NE(halves, Region::Rectangle(0, 0, 60, 11));
}

}  // namespace
}  // namespace drel
