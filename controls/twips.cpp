// Twips conversion with explicit rounding, so no platform's rounding mode can change a pixel.
#include "controls/twips.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>

namespace drel {
namespace {

// Turns twips and points into pixels and settles which density a display setting yields. The
// conversions throw TwipsError for a divisor that is not positive and finite, while the density
// functions replace one outside the accepted range with the default. DensityFromDpi and
// DensityFromSetting return a notice with that replacement, and ReportDensityNotices prints it;
// TwipsPerPixelOrDefault replaces silently.
double RoundHalfToEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3, which
  // is odd, so the result is -2.
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
}

// NaN fails both comparisons.
bool RealDesktopDpi(double dpi) {
  return dpi >= kLowestDpi && dpi <= kHighestDpi;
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
    // The negated range test also brings NaN here, since NaN fails both comparisons.
    throw TwipsError("twips per pixel " + std::to_string(twipsPerPixel) +
                     " puts a pixel value out of range");
  }
  return static_cast<std::int32_t>(pixels);
}

float TwipsPerPixelOrDefault(float twipsPerPixel) {
  // The test is made in dpi: 15 twips per pixel is 1440 / 15 = 96 and is kept. Zero divides to
  // infinity and a negative value stays negative, so both fall to the default.
  return RealDesktopDpi(1440.0 / static_cast<double>(twipsPerPixel)) ? twipsPerPixel
                                                                     : kDefaultTwipsPerPixel;
}

double PointsToPixels(double points, float twipsPerPixel) {
  if (!UsableTwipsPerPixel(twipsPerPixel)) {
    throw TwipsError("twips per pixel must be a positive finite number, got " +
                     std::to_string(twipsPerPixel));
  }
  // For example, 12 points at 15 twips per pixel are 240 / 15 = 16 pixels.
  return points * 20.0 / static_cast<double>(twipsPerPixel);
}

namespace {

std::string Notice(std::string_view source, std::string_view read) {
  return "drel: " + std::string(source) + " " + std::string(read) + " is not a density from " +
         std::to_string(static_cast<int>(kLowestDpi)) + " to " +
         std::to_string(static_cast<int>(kHighestDpi)) + " dpi; using " +
         std::to_string(static_cast<int>(kDefaultDpi)) + " dpi";
}

}  // namespace

AxisDensity DensityFromDpi(double dotsPerInch, std::string_view source) {
  if (RealDesktopDpi(dotsPerInch)) return {static_cast<float>(1440.0 / dotsPerInch), {}};
  char text[32];
  // to_chars writes no terminating null, so the view must end at the returned pointer.
  const auto end = std::to_chars(std::begin(text), std::end(text), dotsPerInch).ptr;
  return {kDefaultTwipsPerPixel, Notice(source, std::string_view(text, end))};
}

AxisDensity DensityFromSetting(std::string_view text, std::string_view source) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  // The whole text must be consumed, so "96dpi" is refused although 96 was parsed. The range test
  // then refuses "nan" and "inf", which from_chars accepts.
  if (error == std::errc() && end == text.data() + text.size() && RealDesktopDpi(dpi)) {
    return {static_cast<float>(1440.0 / dpi), {}};
  }
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return {kDefaultTwipsPerPixel, Notice(source, quoted)};
}

void ReportDensityNotices(const AxisDensity& x, const AxisDensity& y) {
  if (!x.notice.empty()) std::fprintf(stderr, "%s\n", x.notice.c_str());
  // Notices match when both axes had the same source and the same rejected value.
  if (!y.notice.empty() && y.notice != x.notice) std::fprintf(stderr, "%s\n", y.notice.c_str());
}

}  // namespace drel
