// Vector pictures for the desktop icons: filled shapes with flat or graded paint, rasterised with
// coverage anti-aliasing at any size, or written out as SVG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
  double x = 0, y = 0;
};

// Flat paint when `to` equals `from`; otherwise a linear grade from `start` to `end`, or, when
// `radial`, a radial grade centred on `start` that reaches `to` at the distance of `end`.
struct Paint {
  Rgba from, to;
  Point start, end;
  bool radial = false;
};

Paint Flat(Rgba colour);
Paint Linear(Rgba from, Point start, Rgba to, Point end);
Paint Radial(Rgba centreColour, Point centre, Rgba rimColour, double radius);

// A closed outline in picture units: a rounded rectangle, an ellipse, a dome (a rectangle whose
// top is the upper half of an ellipse spanning its width) or a polygon.
struct Shape {
  enum class Kind { RoundRect, Ellipse, Dome, Polygon } kind = Kind::Polygon;
  double left = 0, top = 0, right = 0, bottom = 0;
  double radius = 0;          // RoundRect: corner radius; Dome: the height of the domed top
  std::vector<Point> points;  // Polygon only
  Paint paint;
};

Shape RoundRect(double left, double top, double right, double bottom, double radius, Paint paint);
Shape Ellipse(double left, double top, double right, double bottom, Paint paint);
Shape Dome(double left, double top, double right, double bottom, double domeHeight, Paint paint);
Shape Polygon(std::vector<Point> points, Paint paint);

// Shapes painted in order, back first, on a transparent square of `size` units.
struct Picture {
  double size = 0;
  std::vector<Shape> shapes;
};

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // row-major, top row first, straight alpha
};

// One pixel per picture unit. Each pixel's coverage of a shape is measured exactly across the
// row and over 16 lines down the pixel, and scales the paint's opacity there.
RgbaImage Rasterise(const Picture& picture);

std::string ToSvg(const Picture& picture);

}  // namespace artgen
