// The outline's shape table, and its conversion to pixels.
#include "window/outline.h"

#include "controls/twips.h"

namespace drel {
namespace {

// In twips from the window's top-left corner. Every value is whole and exact as a float.
struct OutlineTable {
  float cabinet[6] = {900, 405, 3705, 3075, 2940, 4080};  // l, t, r, b, corner w, corner h
  float lowerBody[4] = {930, 1485, 3675, 3675};
  float armShaft[4] = {3660, 810, 3795, 2715};
  float knob[4] = {3555, 435, 3975, 855};
};

BoxShape ToPixels(const float (&box)[4], float x, float y) {
  return {TwipsToPixels(box[0], x), TwipsToPixels(box[1], y), TwipsToPixels(box[2], x),
          TwipsToPixels(box[3], y)};
}

}  // namespace

MachineOutline ComputeMachineOutline(float twipsPerPixelX, float twipsPerPixelY) {
  constexpr OutlineTable table;
  const auto& c = table.cabinet;
  const float x = twipsPerPixelX;
  const float y = twipsPerPixelY;
  return {{TwipsToPixels(c[0], x), TwipsToPixels(c[1], y), TwipsToPixels(c[2], x),
           TwipsToPixels(c[3], y), TwipsToPixels(c[4], x), TwipsToPixels(c[5], y)},
          ToPixels(table.lowerBody, x, y),
          ToPixels(table.armShaft, x, y),
          ToPixels(table.knob, x, y)};
}

Region MachineRegion(float twipsPerPixelX, float twipsPerPixelY) {
  PortableRegionApi api;
  return BuildMachineRegion(api, ComputeMachineOutline(twipsPerPixelX, twipsPerPixelY));
}

}  // namespace drel
