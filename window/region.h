// A pixel region as a value: the semantics of the Windows region functions, on any platform.
//
// A region is kept in the canonical banded form those functions produce: horizontal bands sorted
// from top to bottom, each holding sorted, disjoint, non-touching spans, with vertically adjacent
// bands of equal spans merged. Two equal pixel sets therefore always compare equal.
#pragma once

#include <cstdint>
#include <vector>

namespace drel {

// Right and bottom are exclusive, as in the Windows region functions.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Region {
 public:
  Region() = default;  // empty

  // CreateRectRgn: columns left..right-1 and rows top..bottom-1 (corners in any order).
  static Region Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom);
  // CreateEllipticRgn: the ellipse fitted to those bounds.
  static Region Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom);
  // CreateRoundRectRgn: corner ellipse limited to the rectangle's width and height.
  static Region RoundRect(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t ellipseWidth,
                          std::int32_t ellipseHeight);

  // CombineRgn with RGN_OR.
  friend Region Union(const Region& a, const Region& b);

  bool Empty() const { return bands_.empty(); }
  bool Contains(std::int32_t x, std::int32_t y) const;
  std::int64_t Area() const;
  Rect Bounds() const;
  // The region as rectangles, in the order the Windows functions list them.
  std::vector<Rect> Rects() const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  struct Span {
    std::int32_t left;
    std::int32_t right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    std::int32_t top;
    std::int32_t bottom;
    std::vector<Span> spans;
    friend bool operator==(const Band&, const Band&) = default;
  };

  // Appends a band, merging it into the previous one when they touch and have equal spans.
  void AppendBand(std::int32_t top, std::int32_t bottom, std::vector<Span> spans);
  const std::vector<Span>* SpansAt(std::int32_t y) const;

  std::vector<Band> bands_;
};

}  // namespace drel
