// Twips to whole pixels, the one conversion the outline and the layout share.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The densities real desktops use. A display setting outside them draws windows of a few pixels
// or of gigabytes, so it is taken for 96 dpi on its axis.
inline constexpr double kLowestDpi = 48;
inline constexpr double kHighestDpi = 480;
inline constexpr double kDefaultDpi = 96;

// The screen's twips per pixel when it lies in the range above (3 to 30), else the 96-dpi value.
float TwipsPerPixelOrDefault(float twipsPerPixel);

// A size in points (20 twips each) in pixels, unrounded: a font's em height.
double PointsToPixels(double points, float twipsPerPixel);

// One axis's density taken from the display settings.
struct AxisDensity {
  float twipsPerPixel = kDefaultTwipsPerPixel;
  // Empty, or one line for standard error naming the value read and the value used instead.
  std::string notice;
};

// From a dpi the platform reports; source names the setting in the notice ("LOGPIXELSX").
AxisDensity DensityFromDpi(double dotsPerInch, std::string_view source);
// From a dpi given as text (the X resource Xft.dpi), which may not be a number at all.
AxisDensity DensityFromSetting(std::string_view text, std::string_view source);
// Writes the screen's notices to standard error, a line each: once where both axes were read
// from one setting and share it.
void ReportDensityNotices(const AxisDensity& x, const AxisDensity& y);

// A screen's density as the layout is drawn at: twips per pixel on each axis, each one usable,
// with the 96-dpi value standing in for one that is not. Checked once, where it is made.
class Density {
 public:
  Density() = default;  // 96 dpi
  Density(float twipsPerPixelX, float twipsPerPixelY)
      : x_(TwipsPerPixelOrDefault(twipsPerPixelX)), y_(TwipsPerPixelOrDefault(twipsPerPixelY)) {}

  float X() const { return x_; }
  float Y() const { return y_; }
  std::int32_t PixelsX(int twips) const { return TwipsToPixels(static_cast<float>(twips), x_); }
  std::int32_t PixelsY(int twips) const { return TwipsToPixels(static_cast<float>(twips), y_); }

 private:
  float x_ = kDefaultTwipsPerPixel;
  float y_ = kDefaultTwipsPerPixel;
};

}  // namespace drel
