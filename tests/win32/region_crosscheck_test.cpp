// Our region layer against the real Windows region functions, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "frontend/win32/gdi.h"
#include "tests/region_printer.h"
#include "window/outline.h"

namespace drel::win32 {
namespace {

struct Shape {
  enum Kind { Ellipse, RoundRect } kind;
  int left, top, right, bottom, ellipseWidth = 0, ellipseHeight = 0;
  std::string Name() const {
    std::ostringstream out;
    out << (kind == Ellipse ? "E " : "RR ") << left << ' ' << top << ' ' << right << ' ' << bottom;
    if (kind == RoundRect) out << ' ' << ellipseWidth << ' ' << ellipseHeight;
    return out.str();
  }
};

std::vector<Rect> RectsOf(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<char> buffer(size);
  std::vector<Rect> out;
  if (size < sizeof(RGNDATAHEADER)) return out;
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  GetRegionData(region, size, data);
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD k = 0; k < data->rdh.nCount; ++k) {
    out.push_back({rects[k].left, rects[k].top, rects[k].right, rects[k].bottom});
  }
  return out;
}

// Wine leaves rows of some very tall, narrow ellipses uninitialised; what it returns for them is
// no valid region at all: empty rectangles, or rectangles outside the shape's bounds. Such an
// answer says nothing about the shape and is skipped, by this test alone.
bool WineLeftRowsUninitialised(const std::vector<Rect>& rects, const Shape& s) {
  for (const Rect& r : rects) {
    if (r.left >= r.right || r.top >= r.bottom) return true;
    if (r.left < std::min(s.left, s.right) || r.right > std::max(s.left, s.right) ||
        r.top < std::min(s.top, s.bottom) || r.bottom > std::max(s.top, s.bottom)) {
      return true;
    }
  }
  return false;
}

GdiObject<HRGN> Real(const Shape& s) {
  return GdiObject<HRGN>(
      s.kind == Shape::Ellipse
          ? CreateEllipticRgn(s.left, s.top, s.right, s.bottom)
          : CreateRoundRectRgn(s.left, s.top, s.right, s.bottom, s.ellipseWidth, s.ellipseHeight));
}

Region Ours(const Shape& s) {
  return s.kind == Shape::Ellipse
             ? Region::Ellipse(s.left, s.top, s.right, s.bottom)
             : Region::RoundRect(s.left, s.top, s.right, s.bottom, s.ellipseWidth, s.ellipseHeight);
}

// Random shapes whose corner ellipse is at least 8 pixels across either way and at most four
// times as long as it is wide: every shape the outline can ask for at any density, and then some.
std::vector<Shape> RandomShapes(int count, unsigned seed) {
  std::mt19937 random(seed);
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Shape> shapes;
  while (static_cast<int>(shapes.size()) < count) {
    Shape s{};
    s.kind = shapes.size() % 2 == 0 ? Shape::Ellipse : Shape::RoundRect;
    s.left = between(-50, 50);
    s.top = between(-50, 50);
    s.right = s.left + between(9, 420);
    s.bottom = s.top + between(9, 420);
    int ew = s.right - s.left - 1, eh = s.bottom - s.top - 1;
    if (s.kind == Shape::RoundRect) {
      s.ellipseWidth = between(8, ew + 40);
      s.ellipseHeight = between(8, eh + 40);
      ew = std::min(ew, s.ellipseWidth);
      eh = std::min(eh, s.ellipseHeight);
    }
    if (std::max(ew, eh) > 4 * std::min(ew, eh)) continue;
    shapes.push_back(s);
  }
  return shapes;
}

TEST(RegionCrossCheck, RandomEllipsesAndRoundRectsMatchTheRealFunctions) {
  int compared = 0, skipped = 0;
  for (const Shape& s : RandomShapes(600, 20261222)) {
    auto real = Real(s);
    const auto rects = RectsOf(real.get());
    if (WineLeftRowsUninitialised(rects, s)) {
      ++skipped;
      continue;
    }
    ++compared;
    EXPECT_EQ(Ours(s), FromRects(rects)) << s.Name();
  }
  std::printf("compared %d shapes, skipped %d that Wine left uninitialised\n", compared, skipped);
  EXPECT_GE(compared, 550);
}

TEST(RegionCrossCheck, TheOutlineMatchesAtEveryDensity) {
  const std::pair<float, float> densities[] = {{15, 15},
                                               {12, 12},
                                               {10, 10},
                                               {15, 12},
                                               {12, 15},
                                               {1440.0f / 108, 1440.0f / 108},
                                               {1440.0f / 168, 1440.0f / 168},
                                               {1440.0f / 200, 15}};
  for (const auto& [x, y] : densities) {
    const MachineOutline shapes = ComputeMachineOutline(x, y);
    GdiRegionApi gdi;
    auto real = BuildMachineRegion(gdi, shapes);
    PortableRegionApi portable;
    EXPECT_EQ(BuildMachineRegion(portable, shapes), FromRects(RectsOf(real.get())))
        << x << " x " << y << " twips per pixel";
  }
}

}  // namespace
}  // namespace drel::win32
