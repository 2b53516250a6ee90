// Colours in the program's encoding: 0x00BBGGRR direct colours, or 0x800000nn system colours.
#pragma once

#include <cstdint>

namespace drel {

using OleColor = std::uint32_t;

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace syscolor {
inline constexpr OleColor kCaptionText = 0x80000009;      // COLOR_CAPTIONTEXT
inline constexpr OleColor kHighlightText = 0x8000000E;    // COLOR_HIGHLIGHTTEXT
inline constexpr OleColor kButtonFace = 0x8000000F;       // COLOR_BTNFACE
inline constexpr OleColor kButtonShadow = 0x80000010;     // COLOR_BTNSHADOW
inline constexpr OleColor kButtonHighlight = 0x80000014;  // COLOR_BTNHIGHLIGHT
inline constexpr OleColor k3dDarkShadow = 0x80000015;     // COLOR_3DDKSHADOW
inline constexpr OleColor k3dLight = 0x80000016;          // COLOR_3DLIGHT
}  // namespace syscolor

constexpr bool IsSystemColor(OleColor color) {
  return (color & 0x80000000u) != 0;
}
constexpr std::uint32_t SystemColorIndex(OleColor color) {
  return color & 0xFFu;
}

// A system colour by its index in the classic Windows scheme: what the program shows where the
// platform has no system colours of its own (Linux). Black for an index the scheme lacks.
Rgb ClassicSystemColor(std::uint32_t index);

// Direct colours as they are; system colours from the classic Windows scheme.
Rgb ResolveColor(OleColor color);

}  // namespace drel
