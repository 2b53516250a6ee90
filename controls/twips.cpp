// Twips conversion with explicit rounding, so no platform's rounding mode can change a pixel.
#include "controls/twips.h"

#include <cmath>
#include <limits>
#include <string>

namespace drel {
namespace {

double RoundHalfToEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}

}  // namespace

bool UsableTwipsPerPixel(float twipsPerPixel) {
  return std::isfinite(twipsPerPixel) && twipsPerPixel > 0;
}

std::int32_t TwipsToPixels(float twips, float twipsPerPixel) {
  if (!UsableTwipsPerPixel(twipsPerPixel)) {
    throw TwipsError("twips per pixel must be a positive finite number, got " +
                     std::to_string(twipsPerPixel));
  }
  const double pixels =
      RoundHalfToEven(static_cast<double>(twips) / static_cast<double>(twipsPerPixel));
  // Checked before the conversion: a double outside the int32 range converts to undefined.
  if (!(pixels >= std::numeric_limits<std::int32_t>::min() &&
        pixels <= std::numeric_limits<std::int32_t>::max())) {
    throw TwipsError("twips per pixel " + std::to_string(twipsPerPixel) +
                     " puts a pixel value out of range");
  }
  return static_cast<std::int32_t>(pixels);
}

float TwipsPerPixelOrDefault(float twipsPerPixel) {
  // The largest layout value must still fit in pixels; ordinary screens are far from the edge.
  constexpr float kSmallest = 1e-3f;
  return UsableTwipsPerPixel(twipsPerPixel) && twipsPerPixel >= kSmallest ? twipsPerPixel
                                                                          : kDefaultTwipsPerPixel;
}

double PointsToPixels(double points, float twipsPerPixel) {
  if (!UsableTwipsPerPixel(twipsPerPixel)) {
    throw TwipsError("twips per pixel must be a positive finite number, got " +
                     std::to_string(twipsPerPixel));
  }
  return points * 20.0 / static_cast<double>(twipsPerPixel);
}

float TwipsPerPixelFromDpi(double dotsPerInch) {
  if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0) return kDefaultTwipsPerPixel;
  return TwipsPerPixelOrDefault(static_cast<float>(1440.0 / dotsPerInch));
}

}  // namespace drel
