// Twips to whole pixels, the one conversion the outline and the layout share.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace drel {

inline constexpr float kDefaultTwipsPerPixel = 15.0f;  // 96 dots per inch

// Thrown for a twips-per-pixel value that cannot give pixels: zero, negative, not finite, or so
// small that a result leaves the 32-bit range.
class TwipsError : public std::domain_error {
 public:
  using std::domain_error::domain_error;
};

// twips / twipsPerPixel in double, rounded half to even, as a signed 32-bit value.
std::int32_t TwipsToPixels(float twips, float twipsPerPixel);

// Whether a screen's twips per pixel can be used at all.
bool UsableTwipsPerPixel(float twipsPerPixel);

// The screen's twips per pixel, or the 96-dpi value when the screen reports nonsense.
float TwipsPerPixelOrDefault(float twipsPerPixel);

// A size in points (20 twips each) in pixels, unrounded: a font's em height.
double PointsToPixels(double points, float twipsPerPixel);

// 1440 / dots per inch, or the 96-dpi value for an unusable dpi.
float TwipsPerPixelFromDpi(double dotsPerInch);

}  // namespace drel
