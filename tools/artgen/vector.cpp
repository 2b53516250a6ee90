// Flattening, the coverage rasteriser and the SVG writer of the vector pictures.
#include "tools/artgen/vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace artgen {

// Turns a Picture into pixels or SVG text. Rasterise takes the shapes back to front, flattens each
// to a polygon with Outline, measures the pixels it covers with Coverage, asks PaintAt for the
// colour and blends it onto a canvas. ToSvg walks the same list but writes native elements through
// SvgElement, with graded paints gathered into a defs block. Outline and SvgElement therefore
// state the same geometry twice, and a change to one has to be matched in the other.
Paint Flat(Rgba colour) {
  return {colour, colour, {}, {}, false};
}
Paint Linear(Rgba from, Point start, Rgba to, Point end) {
  return {from, to, start, end, false};
}
// Only the distance from start to end counts here, so the end is put `radius` to the right of the
// centre; PaintAt and SvgGradient recover it with hypot.
Paint Radial(Rgba centreColour, Point centre, Rgba rimColour, double radius) {
  return {centreColour, rimColour, centre, {centre.x + radius, centre.y}, true};
}

Shape RoundRect(double left, double top, double right, double bottom, double radius, Paint paint) {
  return {Shape::Kind::RoundRect, left, top, right, bottom, radius, {}, paint};
}
Shape Ellipse(double left, double top, double right, double bottom, Paint paint) {
  return {Shape::Kind::Ellipse, left, top, right, bottom, 0, {}, paint};
}
Shape Dome(double left, double top, double right, double bottom, double domeHeight, Paint paint) {
  return {Shape::Kind::Dome, left, top, right, bottom, domeHeight, {}, paint};
}
Shape Polygon(std::vector<Point> points, Paint paint) {
  return {Shape::Kind::Polygon, 0, 0, 0, 0, 0, std::move(points), paint};
}

namespace {

constexpr double kPi = std::numbers::pi;

// Appends the arc of the ellipse around (cx, cy) from angle `from` to `to` (radians, y down).
void AddArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double from,
            double to) {
  constexpr int kSteps = 48;
  for (int k = 0; k <= kSteps; ++k) {
    const double a = from + (to - from) * k / kSteps;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

std::vector<Point> Outline(const Shape& s) {
  std::vector<Point> out;
  const double w = s.right - s.left, h = s.bottom - s.top;
  switch (s.kind) {
    case Shape::Kind::Polygon:
      return s.points;
    case Shape::Kind::Ellipse:
      AddArc(out, s.left + w / 2, s.top + h / 2, w / 2, h / 2, 0, 2 * kPi);
      break;
    case Shape::Kind::Dome:
      out.push_back({s.left, s.bottom});
      // The sine is negative from pi to 2 pi, so the arc runs left to right over the top. With top
      // 10 and radius 20 it starts at y = 30 and peaks at y = 10.
      AddArc(out, s.left + w / 2, s.top + s.radius, w / 2, s.radius, kPi, 2 * kPi);
      out.push_back({s.right, s.bottom});
      break;
    case Shape::Kind::RoundRect: {
      // The radius is held to half the shorter side: a 40 x 10 box with radius 8 gets 5. Larger
      // arcs would overlap and the outline would cross itself.
      const double r = std::min({s.radius, w / 2, h / 2});
      AddArc(out, s.right - r, s.top + r, r, r, -kPi / 2, 0);
      AddArc(out, s.right - r, s.bottom - r, r, r, 0, kPi / 2);
      AddArc(out, s.left + r, s.bottom - r, r, r, kPi / 2, kPi);
      AddArc(out, s.left + r, s.top + r, r, r, kPi, 3 * kPi / 2);
      break;
    }
  }
  return out;
}

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;  // straight, 0 to 1
};

Colour FromRgba(Rgba c) {
  return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0};
}

Colour PaintAt(const Paint& paint, double x, double y) {
  const double dx = paint.end.x - paint.start.x, dy = paint.end.y - paint.start.y;
  double t = 0;
  if (paint.radial) {
    t = std::hypot(x - paint.start.x, y - paint.start.y) / std::hypot(dx, dy);
  } else if (dx != 0 || dy != 0) {
    // Projects the point onto the line from start to end: from (0, 0) to (10, 0), the point (2.5,
    // 7) gives 25 / 100 = 0.25. Flat paint has equal points, so it skips this division and keeps t
    // at 0.
    t = ((x - paint.start.x) * dx + (y - paint.start.y) * dy) / (dx * dx + dy * dy);
  }
  // Beyond either end the end colour continues, which is also what SVG gradients do by default.
  t = std::clamp(t, 0.0, 1.0);
  const Colour a = FromRgba(paint.from), b = FromRgba(paint.to);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Adds `weight` times the part of each pixel of `row` that lies between x = from and x = to.
void AddSpan(std::vector<double>& row, double from, double to, double weight) {
  const double width = static_cast<double>(row.size());
  from = std::clamp(from, 0.0, width);
  to = std::clamp(to, 0.0, width);
  if (to <= from) return;
  const auto first = static_cast<std::size_t>(from);
  const auto last = static_cast<std::size_t>(to);
  if (first == last) {
    row[first] += (to - from) * weight;
    return;
  }
  // A span from 1.25 to 3.5 adds 0.75 to pixel 1, a full 1 to pixel 2 and 0.5 to pixel 3, each
  // times the weight.
  row[first] += (static_cast<double>(first + 1) - from) * weight;
  for (std::size_t x = first + 1; x < last; ++x) row[x] += weight;
  // A span that ends at the right border has `last` equal to the row's size, one past the final
  // pixel, and nothing left to add.
  if (last < row.size()) row[last] += (to - static_cast<double>(last)) * weight;
}

// The coverage of every pixel of `height` rows by the polygon, even-odd.
std::vector<double> Coverage(const std::vector<Point>& polygon, int width, int height) {
  constexpr int kLines = 16;
  std::vector<double> coverage(static_cast<std::size_t>(width * height), 0.0);
  std::vector<double> row(static_cast<std::size_t>(width));
  std::vector<double> crossings;
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0.0);
    for (int line = 0; line < kLines; ++line) {
      const double sy = y + (line + 0.5) / kLines;
      crossings.clear();
      for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point& a = polygon[k];
        const Point& b = polygon[(k + 1) % polygon.size()];
        // The half-open test counts a vertex on the line once where the outline passes through it,
        // and never takes a horizontal edge, so the division below can't be by zero.
        if ((a.y <= sy) != (b.y <= sy)) {
          crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      // In a closed polygon the crossings come in pairs; once sorted, the inside lies between the
      // first and second, the third and fourth, and so on.
      for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        AddSpan(row, crossings[k], crossings[k + 1], 1.0 / kLines);
      }
    }
    std::copy(row.begin(), row.end(), coverage.begin() + static_cast<std::ptrdiff_t>(y * width));
  }
  return coverage;
}

std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", std::abs(v) < 1e-9 ? 0.0 : v);
  return text;
}

std::string Hex(Rgba c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Returns nothing for an opaque colour, since SVG's default opacity is 1; an alpha of 128 becomes
// 0.501961.
std::string Opacity(const char* attribute, Rgba c) {
  return c.a == 255 ? "" : std::string(" ") + attribute + "=\"" + Number(c.a / 255.0) + "\"";
}

std::string SvgGradient(const Paint& p, const std::string& id) {
  std::string out;
  if (p.radial) {
    out = "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
          Number(p.start.x) + "\" cy=\"" + Number(p.start.y) + "\" r=\"" +
          Number(std::hypot(p.end.x - p.start.x, p.end.y - p.start.y)) + "\">";
  } else {
    out = "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
          Number(p.start.x) + "\" y1=\"" + Number(p.start.y) + "\" x2=\"" + Number(p.end.x) +
          "\" y2=\"" + Number(p.end.y) + "\">";
  }
  out += "<stop offset=\"0\" stop-color=\"" + Hex(p.from) + "\"" + Opacity("stop-opacity", p.from) +
         "/><stop offset=\"1\" stop-color=\"" + Hex(p.to) + "\"" + Opacity("stop-opacity", p.to) +
         "/>";
  out += p.radial ? "</radialGradient>" : "</linearGradient>";
  return out;
}

std::string SvgElement(const Shape& s, const std::string& fill) {
  const double w = s.right - s.left, h = s.bottom - s.top;
  switch (s.kind) {
    case Shape::Kind::RoundRect:
      // The radius is limited as in Outline. SVG would limit rx and ry separately, turning the
      // corners of a 40 x 10 box with radius 8 into ellipses of 8 x 5.
      return "<rect x=\"" + Number(s.left) + "\" y=\"" + Number(s.top) + "\" width=\"" + Number(w) +
             "\" height=\"" + Number(h) + "\" rx=\"" + Number(std::min({s.radius, w / 2, h / 2})) +
             "\"" + fill + "/>";
    case Shape::Kind::Ellipse:
      return "<ellipse cx=\"" + Number(s.left + w / 2) + "\" cy=\"" + Number(s.top + h / 2) +
             "\" rx=\"" + Number(w / 2) + "\" ry=\"" + Number(h / 2) + "\"" + fill + "/>";
    case Shape::Kind::Dome:
      // The sweep flag 1 draws the arc clockwise on screen, over the top; with 0 it would sag into
      // the body.
      return "<path d=\"M" + Number(s.left) + " " + Number(s.bottom) + "V" +
             Number(s.top + s.radius) + "A" + Number(w / 2) + " " + Number(s.radius) + " 0 0 1 " +
             Number(s.right) + " " + Number(s.top + s.radius) + "V" + Number(s.bottom) + "Z\"" +
             fill + "/>";
    case Shape::Kind::Polygon: {
      std::string points;
      for (const Point& p : s.points) {
        if (!points.empty()) points += ' ';
        points += Number(p.x);
        points += ',';
        points += Number(p.y);
      }
      return "<polygon points=\"" + points + "\"" + fill + "/>";
    }
  }
  return {};
}

}  // namespace

RgbaImage Rasterise(const Picture& picture) {
  // Shape coordinates aren't scaled, so the picture has to be built at the pixel size wanted.
  const int size = static_cast<int>(std::lround(picture.size));
  std::vector<Colour> canvas(static_cast<std::size_t>(size * size));
  for (const Shape& shape : picture.shapes) {
    const std::vector<double> coverage = Coverage(Outline(shape), size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const auto at = static_cast<std::size_t>(y * size + x);
        const double c = std::min(coverage[at], 1.0);
        if (c <= 0) continue;
        const Colour s = PaintAt(shape.paint, x + 0.5, y + 0.5);
        Colour& d = canvas[at];
        // Source-over blending with straight alpha: coverage scales the paint's alpha, and the
        // colours are weighted by alpha, then divided by the combined alpha. Half-opaque red fully
        // covering opaque blue gives a = 1, r = 0.5, b = 0.5.
        const double sa = s.a * c;
        const double a = sa + d.a * (1 - sa);
        // Clear paint on a still empty pixel would otherwise divide zero by zero.
        if (a <= 0) continue;
        d = {(s.r * sa + d.r * d.a * (1 - sa)) / a, (s.g * sa + d.g * d.a * (1 - sa)) / a,
             (s.b * sa + d.b * d.a * (1 - sa)) / a, a};
      }
    }
  }
  RgbaImage image{size, size, {}};
  image.pixels.reserve(canvas.size());
  // Rounding to bytes waits until all shapes are blended, so errors don't build up from layer to
  // layer.
  for (const Colour& c : canvas) {
    image.pixels.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
  }
  return image;
}

std::string ToSvg(const Picture& picture) {
  const std::string size = Number(picture.size);
  std::string defs, body;
  int gradients = 0;
  for (const Shape& shape : picture.shapes) {
    const Paint& p = shape.paint;
    std::string fill;
    // A radial paint gets a gradient even with equal colours; a linear one with equal colours is
    // written as a plain fill.
    const bool flat = p.from.r == p.to.r && p.from.g == p.to.g && p.from.b == p.to.b &&
                      p.from.a == p.to.a && !p.radial;
    if (flat) {
      fill = " fill=\"" + Hex(p.from) + "\"" + Opacity("fill-opacity", p.from);
    } else {
      std::string id = "g";
      id += std::to_string(++gradients);
      defs += "  " + SvgGradient(p, id) + "\n";
      fill = " fill=\"url(#" + id + ")\"";
    }
    body += "  " + SvgElement(shape, fill) + "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n" +
         (defs.empty() ? "" : "<defs>\n" + defs + "</defs>\n") + body + "</svg>\n";
}

}  // namespace artgen
