// The machine's outline: four shapes in twips, converted to pixels and united into one region.
#pragma once

#include <array>
#include <cstdint>

#include "window/region.h"

namespace drel {

struct RoundRectShape {
  std::int32_t left, top, right, bottom, ellipseWidth, ellipseHeight;
  friend bool operator==(const RoundRectShape&, const RoundRectShape&) = default;
};
struct BoxShape {
  std::int32_t left, top, right, bottom;
  friend bool operator==(const BoxShape&, const BoxShape&) = default;
};

// The shapes in pixels, in the order they are built.
struct MachineOutline {
  RoundRectShape cabinet;
  BoxShape lowerBody;
  BoxShape armShaft;
  BoxShape knob;  // an ellipse filling these bounds
  friend bool operator==(const MachineOutline&, const MachineOutline&) = default;
};

// Throws TwipsError for a twips-per-pixel value that gives no pixels.
MachineOutline ComputeMachineOutline(float twipsPerPixelX, float twipsPerPixelY);

inline constexpr int kRgnOr = 2;    // RGN_OR
inline constexpr int kRgnCopy = 5;  // RGN_COPY

// Builds the outline through a region API with the Windows functions' names and arguments, so the
// same sequence runs on our own region layer and on the real functions. Api::Handle owns its
// region: a shape handle going out of scope is its DeleteObject, and the outline is returned.
template <class Api>
typename Api::Handle BuildMachineRegion(Api& api, const MachineOutline& o) {
  auto outline = api.CreateRectRgn(0, 0, 0, 0);
  {
    const auto& c = o.cabinet;
    auto cabinet =
        api.CreateRoundRectRgn(c.left, c.top, c.right, c.bottom, c.ellipseWidth, c.ellipseHeight);
    api.CombineRgn(outline, cabinet, cabinet, kRgnCopy);
  }
  {
    const auto& s = o.lowerBody;
    auto lowerBody = api.CreateRectRgn(s.left, s.top, s.right, s.bottom);
    api.CombineRgn(outline, outline, lowerBody, kRgnOr);
  }
  {
    const auto& s = o.armShaft;
    auto armShaft = api.CreateRectRgn(s.left, s.top, s.right, s.bottom);
    api.CombineRgn(outline, outline, armShaft, kRgnOr);
  }
  {
    const auto& s = o.knob;
    auto knob = api.CreateEllipticRgn(s.left, s.top, s.right, s.bottom);
    api.CombineRgn(outline, outline, knob, kRgnOr);
  }
  return outline;
}

// The region API on our own Region values.
struct PortableRegionApi {
  using Handle = Region;
  Region CreateRectRgn(int l, int t, int r, int b) { return Region::Rectangle(l, t, r, b); }
  Region CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Region::RoundRect(l, t, r, b, w, h);
  }
  Region CreateEllipticRgn(int l, int t, int r, int b) { return Region::Ellipse(l, t, r, b); }
  void CombineRgn(Region& destination, const Region& first, const Region& second, int mode) {
    destination = mode == kRgnCopy ? first : Union(first, second);
  }
};

// The outline at the screen's twips per pixel, on our own region layer.
Region MachineRegion(float twipsPerPixelX, float twipsPerPixelY);

}  // namespace drel
