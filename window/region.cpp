// Region construction and union on banded spans.
#include "window/region.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace drel {
namespace {

// Sign of I²B² + J²A² − A²B²: where the point (I, J) lies against the ellipse with semi-axes A
// and B, all in doubled pixel units. Exact in 64 bits for every ellipse a screen can hold; larger
// ones fall back to long double.
int EllipseSide(std::int64_t i, std::int64_t j, std::int64_t a, std::int64_t b) {
  if (a < (1 << 15) && b < (1 << 15)) {
    const std::int64_t v = i * i * b * b + j * j * a * a - a * a * b * b;
    return (v > 0) - (v < 0);
  }
  const long double v = static_cast<long double>(i) * i * b * b +
                        static_cast<long double>(j) * j * a * a -
                        static_cast<long double>(a) * a * b * b;
  return (v > 0) - (v < 0);
}

// Whether pixel (x, y) of an ellipse of ew × eh pixels belongs to it. Offsets from the centre are
// in doubled units so that even and odd sizes share one lattice. Where the curve is flatter than
// 45° the pixel's column decides (is the boundary above the midpoint between it and the next row
// out?); where it is steeper, its row decides. That is a midpoint ellipse, drawn both ways.
bool EllipseHasPixel(std::int32_t x, std::int32_t y, std::int32_t ew, std::int32_t eh) {
  const std::int64_t a = ew - 1;
  const std::int64_t b = eh - 1;
  const std::int64_t i = std::llabs(2 * static_cast<std::int64_t>(x) - a);
  const std::int64_t j = std::llabs(2 * static_cast<std::int64_t>(y) - b);
  const bool flat = i * b * b < j * a * a;
  if (flat) return EllipseSide(i, std::max<std::int64_t>(j - 1, 0), a, b) <= 0;
  return EllipseSide(std::max<std::int64_t>(i - 1, 0), j, a, b) <= 0;
}

// The columns [first, last] that row y of an ew × eh ellipse covers, or nothing.
bool EllipseRow(std::int32_t y, std::int32_t ew, std::int32_t eh, std::int32_t& first,
                std::int32_t& last) {
  for (std::int32_t x = 0; 2 * x < ew; ++x) {
    if (EllipseHasPixel(x, y, ew, eh)) {
      first = x;
      last = ew - 1 - x;
      return true;
    }
  }
  return false;
}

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
    if (!EllipseRow(ellipseRow, ew, eh, first, last)) continue;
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
  const auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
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
      if (const auto* s = region->SpansAt(edges[k])) spans.insert(spans.end(), s->begin(), s->end());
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
    for (const auto& span : band.spans) rects.push_back({span.left, band.top, span.right, band.bottom});
  }
  return rects;
}

}  // namespace drel
