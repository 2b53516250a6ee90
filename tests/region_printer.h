// Regions in tests: printed as their rectangles in failures, and built from listed rectangles.
#pragma once

#include <ostream>
#include <vector>

#include "window/region.h"

namespace drel {

inline void PrintTo(const Region& region, std::ostream* out) {
  *out << "{";
  for (const Rect& r : region.Rects()) {
    *out << " [" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
  }
  *out << " }";
}

// The Windows functions list a fresh ellipse row by row; after a union the rows are coalesced into
// bands. Pixel sets are what must agree, so listed rectangles are brought into our form.
inline Region FromRects(const std::vector<Rect>& rects) {
  Region region;
  for (const Rect& r : rects) {
    region = Union(region, Region::Rectangle(r.left, r.top, r.right, r.bottom));
  }
  return region;
}

}  // namespace drel
