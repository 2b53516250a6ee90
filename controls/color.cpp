// The classic Windows colour scheme: the system colours where a platform has none of its own.
#include "controls/color.h"

#include <array>

namespace drel {
namespace {

constexpr std::array<Rgb, 31> kClassicScheme = {{
    {192, 192, 192},  // 0 scroll bar
    {0, 128, 128},    // 1 desktop
    {0, 0, 128},      // 2 active caption
    {128, 128, 128},  // 3 inactive caption
    {192, 192, 192},  // 4 menu
    {255, 255, 255},  // 5 window
    {0, 0, 0},        // 6 window frame
    {0, 0, 0},        // 7 menu text
    {0, 0, 0},        // 8 window text
    {255, 255, 255},  // 9 caption text
    {192, 192, 192},  // 10 active border
    {192, 192, 192},  // 11 inactive border
    {128, 128, 128},  // 12 application workspace
    {0, 0, 128},      // 13 highlight
    {255, 255, 255},  // 14 highlight text
    {192, 192, 192},  // 15 button face
    {128, 128, 128},  // 16 button shadow
    {128, 128, 128},  // 17 grey text
    {0, 0, 0},        // 18 button text
    {192, 192, 192},  // 19 inactive caption text
    {255, 255, 255},  // 20 button highlight
    {0, 0, 0},        // 21 3-D dark shadow
    {192, 192, 192},  // 22 3-D light
    {0, 0, 0},        // 23 info text
    {255, 255, 225},  // 24 info background
    {180, 180, 180},  // 25 (unused in the classic scheme)
    {0, 0, 255},      // 26 hot light
    {16, 132, 208},   // 27 gradient active caption
    {181, 181, 181},  // 28 gradient inactive caption
    {0, 0, 128},      // 29 menu highlight
    {192, 192, 192},  // 30 menu bar
}};

}  // namespace

Rgb ClassicSystemColor(std::uint32_t index) {
  return index < kClassicScheme.size() ? kClassicScheme[index] : Rgb{};
}

Rgb ResolveColor(OleColor color) {
  if (IsSystemColor(color)) return ClassicSystemColor(SystemColorIndex(color));
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

}  // namespace drel
