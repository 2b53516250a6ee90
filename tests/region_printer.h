// Prints regions as their rectangles in test failures.
#pragma once

#include <ostream>

#include "window/region.h"

namespace drel {

inline void PrintTo(const Region& region, std::ostream* out) {
  *out << "{";
  for (const Rect& r : region.Rects()) {
    *out << " [" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
  }
  *out << " }";
}

}  // namespace drel
