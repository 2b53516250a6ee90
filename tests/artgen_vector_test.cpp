// The artwork generator's rasteriser: coverage is the area a shape covers of each pixel, and
// graded paint is evaluated at pixel centres.
#include <gtest/gtest.h>

#include <numbers>

#include "tools/artgen/vector.h"

namespace {

using namespace artgen;

// Checks the rasteriser by measuring the images it returns, and the SVG writer by searching its
// text for exact elements. Shapes are painted white where only alpha matters, so that coverage can
// be read straight from the pixels. Expected areas come from geometry and expected colours from
// the gradient's value at each pixel's centre.
constexpr Rgba kWhite{255, 255, 255, 255};

// Sums alpha as a fraction of a pixel. The picture is size units wide and size pixels wide, so the
// sum is in square units. It holds for a single opaque shape; translucent paint would lower it.
double CoveredArea(const Shape& shape, int size) {
  const RgbaImage image = Rasterise({static_cast<double>(size), {shape}});
  double area = 0;
  for (const Rgba& p : image.pixels) area += p.a / 255.0;
  return area;
}

TEST(Rasteriser, CoverageAddsUpToTheShapesArea) {
  constexpr double kPi = std::numbers::pi;
  struct Case {
    const char* name;
    Shape shape;
    double area;
  };
  // The rounded corners of radius 2 take (4 - pi) * 4, about 3.4, from 32. The dome is a 10 by 6
  // block under half an ellipse with radii 5 and 4. Of the clipped square only the 4 by 4 quarter
  // inside the picture counts.
  const Case cases[] = {
      {"rectangle off the grid", RoundRect(1.25, 1.5, 9.75, 5.5, 0, Flat(kWhite)), 8.5 * 4},
      {"rounded rectangle", RoundRect(1, 1, 9, 5, 2, Flat(kWhite)), 32 - (4 - kPi) * 4},
      {"ellipse", Ellipse(0, 2, 10, 8, Flat(kWhite)), kPi * 5 * 3},
      {"dome", Dome(0, 0, 10, 10, 4, Flat(kWhite)), 10 * 6 + kPi * 5 * 4 / 2},
      {"triangle", Polygon({{0, 0}, {8, 0}, {0, 8}}, Flat(kWhite)), 32},
      {"clipped at the picture's edge", RoundRect(-4, -4, 4, 4, 0, Flat(kWhite)), 16},
  };
  for (const Case& c : cases) {
    // One per cent plus a little, as curves are approximated and each alpha is rounded to a step
    // of 1/255.
    EXPECT_NEAR(CoveredArea(c.shape, 12), c.area, c.area * 0.01 + 0.1) << c.name;
  }
}

TEST(Rasteriser, PartlyCoveredPixelsAreHalfOpaqueAndInnerOnesFull) {
  // From 0.5 to 2.5 the shape covers half of column 0, all of column 1 and half of column 2. Half
  // of 255 is 127.5, expected as 128.
  const RgbaImage image = Rasterise({4, {RoundRect(0.5, 0, 2.5, 4, 0, Flat(kWhite))}});
  for (int y = 0; y < 4; ++y) {
    const Rgba* row = &image.pixels[static_cast<std::size_t>(y * 4)];
    EXPECT_EQ(row[0].a, 128) << y;
    EXPECT_EQ(row[1].a, 255) << y;
    EXPECT_EQ(row[2].a, 128) << y;
    EXPECT_EQ(row[3].a, 0) << y;
    EXPECT_EQ(row[0].r, 255) << "straight alpha keeps the colour";
  }
}

TEST(Rasteriser, LaterShapesCoverEarlierOnesAndGradesRunAcrossTheShape) {
  const Paint grey = Linear({0, 0, 0, 255}, {0, 0}, {255, 255, 255, 255}, {10, 0});
  const RgbaImage image = Rasterise(
      {10, {RoundRect(0, 0, 10, 10, 0, Flat({255, 0, 0, 255})), RoundRect(0, 5, 10, 10, 0, grey)}});
  EXPECT_EQ(image.pixels[0].r, 255);
  EXPECT_EQ(image.pixels[0].g, 0);
  for (int x = 0; x < 10; ++x) {
    // Index 70 starts row 7, inside the lower shape. Its grey runs from 0.5 / 10 * 255 = 12.75 at
    // x = 0 to 242.25 at x = 9.
    const Rgba& p = image.pixels[static_cast<std::size_t>(70 + x)];
    EXPECT_NEAR(p.g, (x + 0.5) / 10 * 255, 1) << x;
    EXPECT_EQ(p.a, 255);
  }
}

TEST(Svg, WritesEachShapeWithItsGradient) {
  // The ellipse's box 2,4 to 12,8 becomes centre 7,6 with radii 5 and 2, and alpha 128 becomes 128
  // / 255 = 0.501961. Flat paint is written as a plain colour without a gradient.
  const Picture picture{
      64,
      {Ellipse(2, 4, 12, 8, Radial({255, 255, 255, 255}, {7, 6}, {0, 0, 0, 128}, 5)),
       RoundRect(1, 2, 11, 12, 3, Flat({16, 32, 48, 255}))}};
  const std::string svg = ToSvg(picture);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<radialGradient id=\"g1\" gradientUnits=\"userSpaceOnUse\" cx=\"7\" cy=\"6\" "
                     "r=\"5\">"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("stop-color=\"#000000\" stop-opacity=\"0.501961\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<ellipse cx=\"7\" cy=\"6\" rx=\"5\" ry=\"2\" fill=\"url(#g1)\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(
      svg.find("<rect x=\"1\" y=\"2\" width=\"10\" height=\"10\" rx=\"3\" fill=\"#102030\"/>"),
      std::string::npos)
      << svg;
  EXPECT_LT(svg.find("<ellipse"), svg.find("<rect")) << "painted in order";
}

}  // namespace
