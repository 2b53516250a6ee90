// Region construction and union on banded spans.
#include "window/region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace drel {
namespace {

// An ellipse of ew x eh pixels on a lattice of doubled offsets from its centre, so that even and
// odd sizes share one description: pixel centres lie at X = |2x - (ew - 1)|, Y = |2y - (eh - 1)|,
// and the curve is F(X, Y) = B²X² + A²Y² - A²B² = 0 with A = ew - 1, B = eh - 1.
//
// The boundary is traced as the lattice points nearest the curve by |F|: along each row where the
// curve is steeper than 45 degrees (and the first row past that), along each column where it is
// still flatter half a pixel further out. Each row of pixels then
// reaches out to the outermost boundary point on it. This is the pixel set the Windows region
// functions produce for ellipses and rounded corners.
class LatticeEllipse {
 public:
  LatticeEllipse(std::int32_t ew, std::int32_t eh) : a_(ew - 1), b_(eh - 1) {
    reach_.assign(static_cast<std::size_t>(b_ + 1), -1);
    TraceSteepRows();
    TraceFlatColumns();
  }

  // The columns [first, last] that row y covers, or false for an empty row.
  bool Row(std::int32_t y, std::int32_t& first, std::int32_t& last) const {
    const std::int64_t reach =
        reach_[static_cast<std::size_t>(std::llabs(2 * std::int64_t{y} - b_))];
    if (reach < 0) return false;
    first = static_cast<std::int32_t>((a_ - reach) / 2);
    last = static_cast<std::int32_t>((a_ + reach) / 2);
    return true;
  }

 private:
  // |F| compared exactly in 64 bits while the terms fit, else in long double.
  long double Error(std::int64_t x, std::int64_t y) const {
    if (a_ < (1 << 15) && b_ < (1 << 15)) {
      const std::int64_t v = b_ * b_ * x * x + a_ * a_ * y * y - a_ * a_ * b_ * b_;
      return static_cast<long double>(v < 0 ? -v : v);
    }
    const long double a = static_cast<long double>(a_), b = static_cast<long double>(b_);
    const long double v = b * b * x * x + a * a * y * y - a * a * b * b;
    return v < 0 ? -v : v;
  }

  // The lattice value of the given parity in [parity, limit] nearest the curve, ties outward.
  template <class ErrorAt>
  static std::int64_t Nearest(double estimate, std::int64_t parity, std::int64_t limit,
                              ErrorAt error) {
    std::int64_t guess = static_cast<std::int64_t>(std::floor(estimate));
    if ((guess - parity) % 2 != 0) --guess;
    std::int64_t best = -1;
    long double bestError = 0;
    for (std::int64_t v = guess - 4; v <= guess + 4; v += 2) {
      if (v < parity || v > limit) continue;
      const long double e = error(v);
      if (best < 0 || e <= bestError) {
        best = v;
        bestError = e;
      }
    }
    return best;
  }

  // Where the curve crosses the line at `at` on the other axis, in doubled units: a first guess
  // that Nearest settles exactly.
  static double OnCurve(std::int64_t radius, std::int64_t otherRadius, std::int64_t at) {
    const double t = static_cast<double>(at) / static_cast<double>(otherRadius);
    return static_cast<double>(radius) * std::sqrt(std::max(0.0, 1.0 - t * t));
  }

  bool Steep(std::int64_t x, std::int64_t y) const {
    return static_cast<long double>(b_) * b_ * x >= static_cast<long double>(a_) * a_ * y;
  }

  // A column's point counts where the curve is still flat half a pixel further out.
  bool FlatTowardsNextColumn(std::int64_t x, std::int64_t y) const {
    return static_cast<long double>(b_) * b_ * (x + 1) < static_cast<long double>(a_) * a_ * y;
  }

  void Reach(std::int64_t y, std::int64_t x) {
    auto& r = reach_[static_cast<std::size_t>(y)];
    r = std::max<std::int64_t>(r, x);
  }

  // Rows are walked out from the middle; the first row where the curve has turned flat still
  // belongs to the steep part.
  void TraceSteepRows() {
    bool previousSteep = false;
    for (std::int64_t y = b_ % 2; y <= b_; y += 2) {
      const std::int64_t x =
          Nearest(OnCurve(a_, b_, y), a_ % 2, a_, [&](std::int64_t v) { return Error(v, y); });
      const bool steep = Steep(x, y);
      if (steep || previousSteep) Reach(y, x);
      previousSteep = steep;
    }
  }

  void TraceFlatColumns() {
    for (std::int64_t x = a_ % 2; x <= a_; x += 2) {
      const std::int64_t y =
          Nearest(OnCurve(b_, a_, x), b_ % 2, b_, [&](std::int64_t v) { return Error(x, v); });
      if (y >= 0 && FlatTowardsNextColumn(x, y)) Reach(y, x);
    }
  }

  std::int64_t a_, b_;
  std::vector<std::int64_t> reach_;  // by Y: the outermost X on that row, -1 for none
};

}  // namespace

Region Region::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Region region;
  if (left < right && top < bottom) region.AppendBand(top, bottom, {{left, right}});
  return region;
}

Region Region::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  return RoundRect(left, top, right, bottom, right - left, bottom - top);
}

Region Region::RoundRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t ellipseWidth,
                         std::int32_t ellipseHeight) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The rounded shapes leave out the right column and bottom row of their bounds.
  --right;
  --bottom;
  const std::int32_t width = right - left;
  const std::int32_t height = bottom - top;
  if (width <= 0 || height <= 0) return Region();
  const std::int32_t ew = std::min(std::abs(ellipseWidth), width);
  const std::int32_t eh = std::min(std::abs(ellipseHeight), height);
  if (ew < 2 || eh < 2) return Rectangle(left, top, right, bottom);

  const LatticeEllipse corners(ew, eh);
  Region region;
  for (std::int32_t row = 0; row < height; ++row) {
    // Rows within half a corner ellipse of the top or bottom take the ellipse's rows; the rest
    // are straight sides.
    std::int32_t ellipseRow = -1;
    if (2 * row < eh) ellipseRow = row;
    if (2 * (height - row) <= eh) ellipseRow = eh - (height - row);
    if (ellipseRow < 0) {
      region.AppendBand(top + row, top + row + 1, {{left, right}});
      continue;
    }
    std::int32_t first = 0;
    std::int32_t last = 0;
    if (!corners.Row(ellipseRow, first, last)) continue;
    region.AppendBand(top + row, top + row + 1, {{left + first, right - ew + last + 1}});
  }
  return region;
}

void Region::AppendBand(std::int32_t top, std::int32_t bottom, std::vector<Span> spans) {
  if (spans.empty() || top >= bottom) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back({top, bottom, std::move(spans)});
}

const std::vector<Region::Span>* Region::SpansAt(std::int32_t y) const {
  const auto it =
      std::upper_bound(bands_.begin(), bands_.end(), y,
                       [](std::int32_t value, const Band& band) { return value < band.bottom; });
  if (it == bands_.end() || y < it->top) return nullptr;
  return &it->spans;
}

Region Union(const Region& a, const Region& b) {
  std::vector<std::int32_t> edges;
  for (const Region* region : {&a, &b}) {
    for (const auto& band : region->bands_) {
      edges.push_back(band.top);
      edges.push_back(band.bottom);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Region result;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    std::vector<Region::Span> spans;
    for (const Region* region : {&a, &b}) {
      if (const auto* s = region->SpansAt(edges[k]))
        spans.insert(spans.end(), s->begin(), s->end());
    }
    std::sort(spans.begin(), spans.end(),
              [](const Region::Span& x, const Region::Span& y) { return x.left < y.left; });
    std::vector<Region::Span> merged;
    for (const auto& span : spans) {
      if (!merged.empty() && span.left <= merged.back().right) {
        merged.back().right = std::max(merged.back().right, span.right);
      } else {
        merged.push_back(span);
      }
    }
    result.AppendBand(edges[k], edges[k + 1], std::move(merged));
  }
  return result;
}

bool Region::Contains(std::int32_t x, std::int32_t y) const {
  const auto* spans = SpansAt(y);
  if (spans == nullptr) return false;
  return std::any_of(spans->begin(), spans->end(),
                     [x](const Span& s) { return s.left <= x && x < s.right; });
}

std::int64_t Region::Area() const {
  std::int64_t area = 0;
  for (const auto& band : bands_) {
    for (const auto& span : band.spans) {
      area += static_cast<std::int64_t>(span.right - span.left) * (band.bottom - band.top);
    }
  }
  return area;
}

Rect Region::Bounds() const {
  if (bands_.empty()) return {};
  Rect bounds{bands_.front().spans.front().left, bands_.front().top,
              bands_.front().spans.back().right, bands_.back().bottom};
  for (const auto& band : bands_) {
    bounds.left = std::min(bounds.left, band.spans.front().left);
    bounds.right = std::max(bounds.right, band.spans.back().right);
  }
  return bounds;
}

std::vector<Rect> Region::Rects() const {
  std::vector<Rect> rects;
  for (const auto& band : bands_) {
    for (const auto& span : band.spans)
      rects.push_back({span.left, band.top, span.right, band.bottom});
  }
  return rects;
}

}  // namespace drel
