// Pictures resampled to another size with a cubic filter, the same on every platform: a front
// end shows a picture at a density it was not drawn for through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drel {

// 24-bit pixels in rows; the three bytes of a pixel are filtered alike, so any order holds.
struct PixelRows {
  const std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
};

// A row's bytes padded to a multiple of four, as bitmaps and the toolkits keep them.
constexpr std::ptrdiff_t PaddedStride(int width) {
  return (static_cast<std::ptrdiff_t>(width) * 3 + 3) / 4 * 4;
}

// The picture at toWidth x toHeight (each at least 1), rows PaddedStride(toWidth) apart: each
// axis filtered apart with the Catmull-Rom cubic, widened by the ratio when the picture shrinks
// so every source pixel counts; the edges extend their own pixels. Sizes equal give a copy.
std::vector<std::uint8_t> Resample(const PixelRows& from, int toWidth, int toHeight);

}  // namespace drel
